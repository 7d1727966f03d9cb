// The documents of the engine's table tests, read from that test's source, so that the
// colouring meets every row the engine is checked on.
#pragma once

#include <string>
#include <vector>

namespace quellin::testing {

// Each brace group of string literals in the C++ source at path, its literals joined by
// CR LF as the rows' lines are. Throws std::runtime_error naming the file when it cannot be
// read.
std::vector<std::string> TableRowDocuments(const std::string& path);

}  // namespace quellin::testing
