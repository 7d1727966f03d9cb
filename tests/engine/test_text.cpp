#include "test_text.h"

#include <cctype>
#include <cstdio>

namespace quellin::testing {

std::string JoinLines(const std::vector<std::string>& lines, std::string_view eol) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append(eol);
  return text;
}

std::string Marked(std::string_view text) {
  constexpr std::string_view kWritten = "\xC2\xB3";
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, kWritten.size()) == kWritten) {
      bytes += '\xB3';
      ++i;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

std::string CLiteral(std::string_view bytes) {
  std::string out = "\"";
  bool after_hex = false;  // a hex escape swallows following hex digits, so break the literal
  for (char c : bytes) {
    auto u = static_cast<unsigned char>(c);
    bool hex_digit = std::isxdigit(u) != 0;
    if (after_hex && hex_digit) out += "\" \"";
    after_hex = false;
    switch (c) {
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        if (u >= 32 && u < 127) {
          out += c;
        } else {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02X", u);
          out += hex;
          after_hex = true;
        }
    }
  }
  return out + "\"";
}

}  // namespace quellin::testing
