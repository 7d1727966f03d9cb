#include "delimiter_split.h"

#include "white_space.h"

namespace quellin {

// Each replacement of the step only ever splits the line it stands in, so the step can go
// line by line: the rules, in their order, turn one line into several.
void DelimiterSplit::Line(std::string_view line) {
  if (line.find('%') == std::string_view::npos) {
    Emit(line);
    return;
  }
  std::size_t at = 0;
  for (std::size_t open; (open = line.find("<% ", at)) != std::string_view::npos; at = open + 3) {
    PeelOpenings(line.substr(at, open - at), &DelimiterSplit::SplitClosings);
    PeelOpenings("<% ", &DelimiterSplit::SplitClosings);
  }
  PeelOpenings(line.substr(at), &DelimiterSplit::SplitClosings);
}

// "<%" before a line break moves to a line "<% " of its own; the bytes before it may end in
// "<%" again, which then moves too.
void DelimiterSplit::PeelOpenings(std::string_view piece, Stage next) {
  int peeled = 0;
  while (piece.ends_with("<%")) {
    piece.remove_suffix(2);
    ++peeled;
  }
  (this->*next)(piece);
  for (int i = 0; i < peeled; ++i) (this->*next)("<% ");
}

// A line split at its closing delimiters may end in "<%" again: that moves on as above.
void DelimiterSplit::SplitClosings(std::string_view piece) {
  std::size_t at = 0;
  for (std::size_t close; (close = piece.find("%>", at)) != std::string_view::npos;
       at = close + 2) {
    PeelOpenings(piece.substr(at, close - at), &DelimiterSplit::Emit);
    Emit("%>");
  }
  PeelOpenings(piece.substr(at), &DelimiterSplit::Emit);
}

void DelimiterSplit::Emit(std::string_view piece) {
  piece = Trim(piece);
  if (piece.empty() && !first_) return;
  first_ = false;
  next_.Line(piece);
}

}  // namespace quellin
