#include "restoring.h"

#include "byte_scan.h"
#include "stand_ins.h"
#include "text_primitives.h"

namespace quellin {

namespace {

// Quotes, stand-ins, and an "e" that may start "endif".
constexpr ByteMarks<3, 2, 2> kSpecial({'"', kShield, kPlainPercent}, {'e', 'E'}, {'n', 'N'});
constexpr ByteMarks<2, 0, 0> kStandIns({kShield, kPlainPercent}, {}, {});

// "endif" in any case, as a word of its own. Lines are whole words' boundaries: a line
// stands between a line break or indentation and a line break or " end if".
bool IsEndifAt(std::string_view line, std::size_t at) {
  constexpr std::string_view kEndif = "ENDIF";
  if (at + kEndif.size() > line.size()) return false;
  for (std::size_t k = 0; k < kEndif.size(); ++k) {
    if (UpperByte(static_cast<unsigned char>(line[at + k])) != kEndif[k]) return false;
  }
  const bool word_before = at > 0 && IsWordByte(static_cast<unsigned char>(line[at - 1]));
  const std::size_t after = at + kEndif.size();
  const bool word_after =
      after < line.size() && IsWordByte(static_cast<unsigned char>(line[after]));
  return !word_before && !word_after;
}

}  // namespace

void Restoring::Line(std::string_view prefix, std::string_view line) {
  out_ += prefix;
  bool quoted = false;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t plain = kSpecial.NextIn(line, at);
    out_.append(line, at, plain - at);
    if (plain == line.size()) break;
    at = Special(line, plain, quoted);
  }
  out_ += "\r\n";
}

// Only the stand-ins change: the line leaves as it came.
void Restoring::VerbatimLine(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t plain = kStandIns.NextIn(line, at);
    out_.append(line, at, plain - at);
    if (plain == line.size()) break;
    PutBack(line[plain]);
    at = plain + 1;
  }
  out_ += "\r\n";
}

void Restoring::PutBack(char stand_in) {
  if (stand_in == kPlainPercent) {
    out_ += '%';
  } else {
    out_ += shield_kinds_[next_shield_++] ? "%>" : "<%=";
  }
}

std::size_t Restoring::Special(std::string_view line, std::size_t at, bool& quoted) {
  const char c = line[at];
  if (IsStandIn(c)) {
    PutBack(c);
  } else if (c == '"') {
    quoted = !quoted;
    out_ += c;
  } else if (!quoted && IsEndifAt(line, at)) {
    out_ += "end if";
    return at + 5;
  } else {
    out_ += c;
  }
  return at + 1;
}

}  // namespace quellin
