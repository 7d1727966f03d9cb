// Where a result is saved beside its input.
#pragma once

#include <string>
#include <string_view>

namespace quellin {

// The input's folder part (everything up to and including the last "/"), then
// "beautified ", then its name part.
std::string OutputPathOf(std::string_view input_path);

}  // namespace quellin
