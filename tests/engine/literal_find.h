// What a keyword matcher must find: each entry searched for literally.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quellin::testing {

// Bit i set when entries[i] occurs in text; an empty entry never does.
inline std::uint64_t LiteralFind(const std::vector<std::string>& entries, std::string_view text) {
  std::uint64_t held = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].empty() && text.find(entries[i]) != std::string_view::npos) {
      held |= std::uint64_t{1} << i;
    }
  }
  return held;
}

}  // namespace quellin::testing
