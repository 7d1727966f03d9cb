#include "text_positions.h"

#include <algorithm>

namespace quellin::cli {

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A four-byte sequence is a surrogate pair: two units.
std::size_t UnitsOfLead(char c) { return static_cast<unsigned char>(c) >= 0xF0 ? 2 : 1; }

}  // namespace

std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (const char c : utf8) {
    if (!IsContinuationByte(c)) units += UnitsOfLead(c);
  }
  return units;
}

TextPositions::TextPositions(std::string_view text) : text_(text), starts_{0} {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    if (text[at] == '\r' || text[at] == '\n') starts_.push_back(at + 1);
  }
}

std::string_view TextPositions::LineText(std::size_t line) const {
  if (line >= starts_.size()) return {};
  const std::size_t begin = starts_[line];
  std::size_t end = line + 1 < starts_.size() ? starts_[line + 1] : text_.size();
  while (end > begin && (text_[end - 1] == '\n' || text_[end - 1] == '\r')) --end;
  return text_.substr(begin, end - begin);
}

std::size_t TextPositions::OffsetOf(std::size_t line, std::size_t character) const {
  if (line >= starts_.size()) return text_.size();
  const std::string_view text = LineText(line);
  std::size_t units = 0;
  std::size_t at = 0;
  while (at < text.size() && units < character) {
    units += UnitsOfLead(text[at]);
    ++at;
    while (at < text.size() && IsContinuationByte(text[at])) ++at;
  }
  return starts_[line] + at;
}

std::size_t TextPositions::CharacterOf(std::size_t line, std::size_t byte_column) const {
  const std::string_view text = LineText(line);
  return Utf16Length(text.substr(0, std::min(byte_column, text.size())));
}

}  // namespace quellin::cli
