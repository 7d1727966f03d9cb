// Places in a UTF-8 text as the Language Server Protocol names them: a line and a count of
// UTF-16 code units in it. The engine counts bytes; editors count what JavaScript strings
// count, so a character outside the Basic Multilingual Plane is two units and "é" one.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace quellin::cli {

// The UTF-16 code units UTF-8 text takes.
std::size_t Utf16Length(std::string_view utf8);

class TextPositions {
 public:
  explicit TextPositions(std::string_view text);

  // Lines as the protocol counts them: one more than there are line breaks.
  std::size_t LineCount() const { return starts_.size(); }

  // The offset of a place; a line past the end is the end of the text, a character past the
  // end of its line is the end of the line.
  std::size_t OffsetOf(std::size_t line, std::size_t character) const;

  // The UTF-16 units before a byte of a line.
  std::size_t CharacterOf(std::size_t line, std::size_t byte_column) const;

  // The line without its break.
  std::string_view LineText(std::size_t line) const;

 private:
  std::string_view text_;
  std::vector<std::size_t> starts_;
};

}  // namespace quellin::cli
