#include "delimiter_split.h"

#include "byte_scan.h"
#include "white_space.h"

namespace quellin {

// Each rule of the step only ever splits the line it stands in, so the step goes line by
// line. An opening splits off whatever follows it (a blank after it goes with the trim);
// "<%=" and "<%@" keep what follows; every closing is split off, and the "%" of a "<%>" is
// the opening's.
void DelimiterSplit::Line(std::string_view line) {
  if (script_throughout_ || !pieces_.holds_percent) {
    Emit(line);
    return;
  }
  std::size_t from = 0;
  for (std::size_t at = NextByte(line, 0, '%'); at < line.size();) {
    const char next = at + 1 < line.size() ? line[at + 1] : '\0';
    std::size_t after = at + 1;
    if (at > from && line[at - 1] == '<') {
      if (next != '=' && next != '@') {
        Emit(line.substr(from, at - 1 - from));
        Emit("<%");
        from = after;
      }
    } else if (next == '>') {
      Emit(line.substr(from, at - from));
      Emit("%>");
      from = ++after;
    }
    at = NextByte(line, after, '%');
  }
  Emit(line.substr(from));
}

void DelimiterSplit::VerbatimLine(std::string_view line, bool script_follows) {
  first_ = false;
  next_.VerbatimLine(line, script_follows);
}

void DelimiterSplit::Emit(std::string_view piece) {
  piece = Trim(piece);
  if (piece.empty() && !first_) return;
  first_ = false;
  next_.Line(piece);
}

}  // namespace quellin
