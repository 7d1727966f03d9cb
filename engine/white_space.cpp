#include "white_space.h"

#include "byte_scan.h"
#include "text_primitives.h"

namespace quellin {

namespace {

constexpr std::string_view kUtf8Boundary = "\xC2\xB3";

// Where something may happen: quotes, TABs, a blank before more white space, boundary marks,
// and, on a line with a "%", the bytes a shield or delimiter starts with.
constexpr ByteMarks<5, 1, 2> SpecialBytes(char boundary_lead, bool percent) {
  const char opening = percent ? '<' : '"';
  const char closing = percent ? '%' : '"';
  return ByteMarks<5, 1, 2>({'"', '\t', boundary_lead, opening, closing}, {' '}, {' ', '\t'});
}

// By encoding, then by whether the line holds a "%".
constexpr ByteMarks<5, 1, 2> kSpecial[2][2] = {
    {SpecialBytes('\xB3', false), SpecialBytes('\xB3', true)},
    {SpecialBytes('\xC2', false), SpecialBytes('\xC2', true)},
};

}  // namespace

EvenOut::EvenOut(Encoding encoding, const LinePieces& pieces, std::vector<bool>& shield_kinds,
                 LineSink& next)
    : encoding_(encoding),
      pieces_(pieces),
      shield_kinds_(shield_kinds),
      next_(next),
      special_(kSpecial[encoding == Encoding::Utf8]) {}

void EvenOut::Line(std::string_view line) {
  line = Trim(line);  // a piece starts with "<" or "%", which stay
  const ByteMarks<5, 1, 2>& special = special_[pieces_.holds_percent];
  std::size_t plain = special.NextIn(line, 0);
  if (plain == line.size()) {
    next_.Line(line);  // nothing to change
    return;
  }
  changed_ = false;
  bool quoted = false;
  next_piece_ = pieces_.pieces.begin();
  while (plain < line.size()) {
    std::size_t at = Special(line, plain, quoted);
    plain = special.NextIn(line, at);
    Keep(line, at, plain - at);
  }
  next_.Line(changed_ ? std::string_view(line_) : line);
}

// Until the first change, the line is its own result and nothing is copied.
void EvenOut::Keep(std::string_view line, std::size_t at, std::size_t length) {
  if (changed_) line_.append(line, at, length);
}

// Writes text for what stands at line[at]: from here on the result differs from the line.
void EvenOut::Put(std::string_view line, std::size_t at, std::string_view text) {
  if (!changed_) {
    line_.reserve(line.size());
    line_.assign(line, 0, at);
    changed_ = true;
  }
  line_ += text;
}

// Handles the special byte at line[at]; returns where plain copying goes on.
std::size_t EvenOut::Special(std::string_view line, std::size_t at, bool& quoted) {
  if (next_piece_ != pieces_.pieces.end() && next_piece_->at == line.data() + at) {
    const StandInPiece& piece = *next_piece_++;
    if (piece.stand_in == kShield) {
      Put(line, at, std::string_view(&kShield, 1));
      shield_kinds_.push_back(piece.closing);
    } else {
      Keep(line, at, piece.length);  // the "%" of a delimiter that opens or closes script
    }
    return at + piece.length;
  }
  const char c = line[at];
  if (c == '%' &&
      ((at > 0 && line[at - 1] == '<') || (at + 1 < line.size() && line[at + 1] == '>'))) {
    // A delimiter that neither opens nor closes script.
    Put(line, at, std::string_view(&kPlainPercent, 1));
    return at + 1;
  }
  if (c == '"') {
    quoted = !quoted;
  } else if (!quoted) {
    if (c == ' ' || c == '\t') return CollapseBlanks(line, at);
    if (encoding_ == Encoding::Windows1252 && c == kBoundary) {
      return CollapseMarks(line, at, std::string_view(&kBoundary, 1));
    }
    if (encoding_ == Encoding::Utf8 && line.substr(at).starts_with(kUtf8Boundary)) {
      return CollapseMarks(line, at, kUtf8Boundary);
    }
  }
  Keep(line, at, 1);
  return at + 1;
}

// A run of blanks and TABs becomes one blank. Only a TAB or a blank before more white space
// gets here, so the line always changes.
std::size_t EvenOut::CollapseBlanks(std::string_view line, std::size_t at) {
  Put(line, at, " ");
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  return at;
}

// A run of boundary marks becomes one mark.
std::size_t EvenOut::CollapseMarks(std::string_view line, std::size_t at, std::string_view mark) {
  std::size_t end = at;
  while (line.substr(end).starts_with(mark)) end += mark.size();
  if (end - at == mark.size()) {
    Keep(line, at, mark.size());
  } else {
    Put(line, at, mark);
  }
  return end;
}

}  // namespace quellin
