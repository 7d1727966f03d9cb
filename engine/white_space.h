// Step 1 of the run: output expressions shielded, every line trimmed, and outside string
// literals every run of blanks and TABs made one blank and every run of boundary marks one
// mark. Quoting runs across lines, as the whole document is one text.
#pragma once

#include <string>
#include <string_view>

#include "beautify.h"
#include "byte_scan.h"
#include "line_sink.h"
#include "output_shields.h"

namespace quellin {

// Bytes up to the blank are trimmed from line ends; the shield byte is text.
inline bool IsTrimmed(char c) {
  return static_cast<unsigned char>(c) <= ' ' && c != kShield;
}

inline std::string_view Trim(std::string_view line) {
  while (!line.empty() && IsTrimmed(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsTrimmed(line.back())) line.remove_suffix(1);
  return line;
}

class EvenOut {
 public:
  EvenOut(ShieldPlanner& shields, Encoding encoding, LineSink& next);

  void Line(std::string_view line);

 private:
  std::size_t Special(std::string_view line, std::size_t at);
  std::size_t CollapseBlanks(std::string_view line, std::size_t at);
  std::size_t CollapseMarks(std::string_view line, std::size_t at, std::string_view mark);

  ShieldPlanner& shields_;
  Encoding encoding_;
  LineSink& next_;
  const ByteMarks<5, 1, 2>& special_;
  bool quoted_ = false;
  std::string line_;
};

}  // namespace quellin
