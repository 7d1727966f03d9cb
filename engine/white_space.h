// Evening out white space: every line trimmed, and outside string literals every run of
// blanks and TABs made one blank and every run of boundary marks one mark. Quotes are
// counted from the start of each piece that the delimiter split will cut the line into, so
// that each piece is evened out as the line it becomes: no string literal runs over a line
// end, nor over a delimiter the line is cut at. The bytes the page scan keeps (single-quoted
// literals of HTML and <script> bodies) stay as they are and their quotes count for nothing;
// so do the bytes of a comment on a line wholly in script, from its apostrophe or REM on.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "beautify.h"
#include "delimiter_split.h"
#include "line_sink.h"
#include "stand_ins.h"
#include "white_space_marks.h"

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
class EvenOut final : public LineSink {
 public:
  // The lines lie in a text that ends at readable_end.
  EvenOut(Encoding encoding, const char* readable_end, const LinePieces& pieces,
          std::vector<bool>& shield_kinds, DelimiterSplit& next);

  void Line(std::string_view line) override;
  void VerbatimLine(std::string_view line, bool script_follows) override {
    next_.VerbatimLine(line, script_follows);
  }

  // Whether the line holds no white space to even out: no TAB, no blank before a blank and no
  // run of boundary marks, wherever its literals stand.
  bool LeavesBlanksAsTheyAre(std::string_view line) const {
    return marks_.LeavesAsItIs(line, readable_end_, false, 0);
  }

 private:
  void LineOfDelimiters(std::string_view line);
  void HandOnResult() {
    next_.Line(written_ ? std::string_view(room_.get(), written_ - room_.get()) : line_);
  }
  void PiecesOnly();
  void Search();
  template <class Pieces, bool Kept = false>
  void SearchAmong(Pieces pieces);
  std::size_t KeepComment(std::size_t from, std::size_t end, std::size_t at);
  std::size_t Piece(const StandInPiece& piece);
  bool CutsTheLine(const StandInPiece& piece) const;
  // A changed line's result is handed on in parts of about this size (see HandOver). A line
  // with a block held in a literal goes on whole: the split knows the held brackets as the
  // line's last and first delimiters.
  static constexpr std::size_t kPartSize = std::size_t{1} << 13;
  void HandOverBefore(const StandInPiece& piece) {
    if (written_ != nullptr && piece.stand_in == '%' &&
        static_cast<std::size_t>(written_ - room_.get()) >= kPartSize &&
        !pieces_.opening_in_literal && !pieces_.closing_in_literal) {
      HandOver(piece);
    }
  }
  void HandOver(const StandInPiece& piece);
  std::size_t Act(std::size_t at);
  std::size_t CollapseBlanks(std::size_t at);
  std::size_t CollapseMarks(std::size_t at);
  // Until the first change, the line is its own result and nothing is copied.
  void Keep(std::size_t at, std::size_t length) {
    if (written_ != nullptr) Copy(at, length);
  }
  void Copy(std::size_t at, std::size_t length);
  void Put(std::size_t at, char c);
  void Put(std::size_t at, std::string_view text);
  void StartWriting(std::size_t at);

  std::string_view mark_;
  WhiteSpaceMarks marks_;
  const char* readable_end_;
  const LinePieces& pieces_;
  std::vector<bool>& shield_kinds_;
  DelimiterSplit& next_;
  std::string_view line_;  // the line being evened out
  // The line's result, once it differs from the line: written from the start of room_, which
  // is longer than the line (the result is never longer) and keeps its size from line to
  // line. Its bytes are never cleared: each line writes what it reads, and a long line's
  // room would otherwise cost a pass of its own.
  std::unique_ptr<char[]> room_;
  std::size_t room_size_ = 0;
  char* written_ = nullptr;  // the end of the result in room_; null while the line is unchanged
};

}  // namespace quellin
