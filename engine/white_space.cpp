#include "white_space.h"

#include "byte_scan.h"
#include "text_primitives.h"

namespace quellin {

namespace {

constexpr std::string_view kUtf8Boundary = "\xC2\xB3";

// Where something may happen: quotes, TABs, a blank before more white space, and boundary
// marks.
constexpr ByteMarks<3, 1, 2> SpecialBytes(char boundary_lead) {
  return ByteMarks<3, 1, 2>({'"', '\t', boundary_lead}, {' '}, {' ', '\t'});
}

constexpr ByteMarks<3, 1, 2> kSpecial1252 = SpecialBytes('\xB3');
constexpr ByteMarks<3, 1, 2> kSpecialUtf8 = SpecialBytes('\xC2');

}  // namespace

EvenOut::EvenOut(Encoding encoding, LineSink& next)
    : encoding_(encoding),
      next_(next),
      special_(encoding == Encoding::Utf8 ? kSpecialUtf8 : kSpecial1252) {}

void EvenOut::Line(std::string_view line) {
  line = Trim(line);
  std::size_t plain = special_.NextIn(line, 0);
  if (plain == line.size()) {
    next_.Line(line);  // nothing to change
    return;
  }
  line_.reserve(line.size());
  line_.assign(line, 0, plain);
  bool quoted = false;
  while (plain < line.size()) {
    std::size_t at = Special(line, plain, quoted);
    plain = special_.NextIn(line, at);
    line_.append(line, at, plain - at);
  }
  next_.Line(line_);
}

// Handles the special byte at line[at]; returns where plain copying goes on.
std::size_t EvenOut::Special(std::string_view line, std::size_t at, bool& quoted) {
  const char c = line[at];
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
  line_ += c;
  return at + 1;
}

// A run of blanks and TABs becomes one blank.
std::size_t EvenOut::CollapseBlanks(std::string_view line, std::size_t at) {
  line_ += ' ';
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  return at;
}

// A run of boundary marks becomes one mark.
std::size_t EvenOut::CollapseMarks(std::string_view line, std::size_t at, std::string_view mark) {
  line_ += mark;
  while (line.substr(at).starts_with(mark)) at += mark.size();
  return at;
}

}  // namespace quellin
