// Script delimiters on lines of their own: every "<%" that does not start "<%=" or "<%@" and
// every "%>" is split off its line, but for a block held in an attribute value or a string,
// whose brackets stay in it (the code inside is split off them); then lines are trimmed
// and empty ones dropped, the first line of the document too: a result never begins with an
// empty line. Delimiters that are plain text carry no "%" here and stay. Where blank lines
// are kept, each run of blank input lines between two lines that are not becomes one empty
// line; the empty pieces the split leaves never count. Where one-line blocks are kept, a line
// that is one script block ("<% If a Then %>") goes on whole, as its code, and a directive
// closed on its line ("<%@ Language=VBScript %>") is not split at its "%>".
#pragma once

#include <string_view>

#include "indentation.h"
#include "line_sink.h"
#include "stand_ins.h"

namespace quellin {

class DelimiterSplit final : public LineSink {
 public:
  // With script_throughout, delimiters are plain text and no line is split. pieces tells
  // whether the line holds a "%" at all.
  DelimiterSplit(bool script_throughout, BlankLines blank_lines, OneLineBlocks one_line_blocks,
                 const LinePieces& pieces, IndentationPass& next)
      : script_throughout_(script_throughout),
        keep_blank_lines_(blank_lines == BlankLines::Keep),
        keep_one_line_blocks_(one_line_blocks == OneLineBlocks::Keep),
        pieces_(pieces),
        next_(next) {}

  void Line(std::string_view line) override;
  void VerbatimLine(std::string_view line, bool script_follows) override;

 private:
  void Split(std::string_view line, std::size_t delimiters);
  static std::string_view CodeOfOneLineBlock(std::string_view line);
  void Emit(std::string_view piece);
  void EmitTrimmed(std::string_view piece) {
    if (piece.empty()) return;
    BeforeEmitting();
    next_.Line(piece);
  }
  void EmitDelimiter(bool opening) {
    BeforeEmitting();
    next_.DelimiterLine(opening);
  }
  // A blank run waits for the next line: the document never ends with one.
  void BeforeEmitting() {
    if (!keep_blank_lines_) return;
    if (blank_run_) next_.BlankLine();
    blank_run_ = false;
    emitted_ = true;
  }

  bool script_throughout_;
  bool keep_blank_lines_;
  bool keep_one_line_blocks_;
  const LinePieces& pieces_;
  IndentationPass& next_;
  bool emitted_ = false;    // a line went on: a blank run after it may be kept
  bool blank_run_ = false;  // blank input lines came since the last line that went on
  bool directive_in_piece_ = false;  // the piece being split off holds a kept directive
};

}  // namespace quellin
