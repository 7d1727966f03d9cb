// A statement continued over lines with "_". Its lines are held until its last one comes: the
// prefix of its first line and the levels after it are those of the whole statement written
// on one line, and what that closes may stand on a later line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "script_line_facts.h"

namespace quellin {

class ContinuedStatement {
 public:
  // A line of the statement as it is to be written (see ScriptLineFacts), and where its input
  // line begins in the text.
  struct HeldLine {
    std::string code;
    std::size_t code_end;
    std::string appended;
    const char* input_line;
    bool keeps_comment;  // the line lay wholly in script (see LinePieces)
  };

  bool Open() const { return held_ != 0; }

  // The next line of the statement, which ends with the first line that does not continue;
  // a one-line If among them is written closed when `close_one_line_ifs`, else as it came.
  void Add(const ScriptLineFacts& facts, bool close_one_line_ifs, const char* input_line,
           bool keeps_comment);

  // The statement written on one line: each line's code, as closed where it is a one-line If,
  // without its "_", joined by one blank.
  std::string_view OnOneLine() const { return on_one_line_; }

  // The lines held, in order; Clear starts a new statement.
  const HeldLine* begin() const { return lines_.data(); }
  const HeldLine* end() const { return lines_.data() + held_; }
  void Clear() {
    held_ = 0;
    on_one_line_.clear();
  }

 private:
  // Kept from statement to statement, so that their strings keep their memory.
  std::vector<HeldLine> lines_;
  std::size_t held_ = 0;
  std::string on_one_line_;
};

}  // namespace quellin
