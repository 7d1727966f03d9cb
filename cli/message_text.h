// How messages name a file: in single quotes, as the system's tools do.
#pragma once

#include <string>
#include <string_view>

namespace quellin::cli {

inline std::string Quoted(std::string_view path) {
  std::string quoted;
  quoted.reserve(path.size() + 2);
  quoted += '\'';
  quoted += path;
  quoted += '\'';
  return quoted;
}

}  // namespace quellin::cli
