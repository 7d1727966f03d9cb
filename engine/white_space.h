// Evening out white space: every line trimmed, and outside string literals every run of
// blanks and TABs made one blank and every run of boundary marks one mark. Quotes are
// counted from the start of each line: no string literal runs over a line end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "beautify.h"
#include "byte_scan.h"
#include "line_sink.h"
#include "stand_ins.h"

namespace quellin {

// Bytes up to the blank are trimmed from line ends; the stand-ins are text.
inline bool IsTrimmed(char c) {
  return static_cast<unsigned char>(c) <= ' ' && !IsStandIn(c);
}

inline std::string_view Trim(std::string_view line) {
  while (!line.empty() && IsTrimmed(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsTrimmed(line.back())) line.remove_suffix(1);
  return line;
}

// Also puts the stand-ins in place of the line's shields and plain delimiters, and notes each
// shield's kind (true for a closing bracket) for the restoring at the end.
class EvenOut : public LineSink {
 public:
  EvenOut(Encoding encoding, const LinePieces& pieces, std::vector<bool>& shield_kinds,
          LineSink& next);

  void Line(std::string_view line) override;
  void VerbatimLine(std::string_view line, bool script_follows) override {
    next_.VerbatimLine(line, script_follows);
  }

 private:
  void Keep(std::string_view line, std::size_t at, std::size_t length);
  void Put(std::string_view line, std::size_t at, std::string_view text);
  std::size_t Special(std::string_view line, std::size_t at, bool& quoted);
  std::size_t CollapseBlanks(std::string_view line, std::size_t at);
  std::size_t CollapseMarks(std::string_view line, std::size_t at, std::string_view mark);

  Encoding encoding_;
  const LinePieces& pieces_;
  std::vector<bool>& shield_kinds_;
  LineSink& next_;
  const ByteMarks<5, 1, 2> (&special_)[2];
  std::vector<StandInPiece>::const_iterator next_piece_;
  std::string line_;  // the line's result, once it differs from the line
  bool changed_ = false;
};

}  // namespace quellin
