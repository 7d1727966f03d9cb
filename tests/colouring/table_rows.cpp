#include "table_rows.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace quellin::testing {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') return (c | 0x20) - 'a' + 10;
  return -1;
}

// The literal whose opening quote is at `at`; `at` ends past its closing quote.
std::string Literal(std::string_view source, std::size_t& at) {
  std::string value;
  for (++at; at < source.size() && source[at] != '"'; ++at) {
    if (source[at] != '\\' || at + 1 == source.size()) {
      value += source[at];
      continue;
    }
    const char escaped = source[++at];
    if (escaped == 'n') {
      value += '\n';
    } else if (escaped == 'r') {
      value += '\r';
    } else if (escaped == 't') {
      value += '\t';
    } else if (escaped == '0') {
      value += '\0';
    } else if (escaped == 'x') {
      int byte = 0;
      while (at + 1 < source.size() && HexValue(source[at + 1]) >= 0) {
        byte = byte * 16 + HexValue(source[++at]);
      }
      value += static_cast<char>(byte);
    } else {
      value += escaped;  // \\, \" and \'
    }
  }
  ++at;
  return value;
}

std::string JoinedByCrLf(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += line + "\r\n";
  return joined;
}

}  // namespace

std::vector<std::string> TableRowDocuments(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error(path + ": cannot be read");
  std::stringstream content;
  content << file.rdbuf();
  const std::string source = content.str();

  std::vector<std::string> documents;
  std::vector<std::vector<std::string>> groups(1);
  for (std::size_t at = 0; at < source.size();) {
    const char c = source[at];
    if (c == '/' && source.compare(at, 2, "//") == 0) {
      at = source.find('\n', at);
    } else if (c == '\'') {
      at = source.find('\'', at + (source.compare(at, 2, "'\\") == 0 ? 3 : 2)) + 1;
    } else if (c == '"') {
      groups.back().push_back(Literal(source, at));
    } else {
      if (c == '{') groups.emplace_back();
      if (c == '}' && groups.size() > 1) {
        if (!groups.back().empty()) documents.push_back(JoinedByCrLf(groups.back()));
        groups.pop_back();
      }
      ++at;
    }
    if (at == std::string::npos || at == 0) break;
  }
  return documents;
}

}  // namespace quellin::testing
