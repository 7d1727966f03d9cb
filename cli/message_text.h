// How messages and lists name a file: control characters escaped (a name holding an
// escape sequence or a line break must not steer the terminal or split a line), and in
// messages in single quotes, as the system's tools do.
#pragma once

#include <string>
#include <string_view>

namespace quellin::cli {

// "\e", "\n", "\t", "\r", "\\" and "\xHH" for the other control bytes.
inline std::string PrintableName(std::string_view name) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string printable;
  printable.reserve(name.size());
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F && c != '\\') {
      printable += c;
      continue;
    }
    printable += '\\';
    switch (c) {
      case '\\': printable += '\\'; break;
      case '\x1B': printable += 'e'; break;
      case '\n': printable += 'n'; break;
      case '\t': printable += 't'; break;
      case '\r': printable += 'r'; break;
      default:
        printable += 'x';
        printable += kHex[byte >> 4];
        printable += kHex[byte & 0xF];
    }
  }
  return printable;
}

inline std::string Quoted(std::string_view path) {
  return '\'' + PrintableName(path) + '\'';
}

}  // namespace quellin::cli
