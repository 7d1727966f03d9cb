// Small helpers shared by the engine tests: building documents and showing bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quellin::testing {

// The lines, each followed by eol.
std::string JoinLines(const std::vector<std::string>& lines, std::string_view eol = "\r\n");

// Text written with ³ (UTF-8 in this source) for the boundary mark, as the engine's bytes:
// every ³ becomes the single byte 0xB3.
std::string Marked(std::string_view text);

// The bytes as a C string literal: printable ASCII as is, everything else escaped.
std::string CLiteral(std::string_view bytes);

}  // namespace quellin::testing
