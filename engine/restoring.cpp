#include "restoring.h"

#include "byte_scan.h"
#include "stand_ins.h"
#include "text_primitives.h"

namespace quellin {

namespace {

// Stand-ins, and an "e" that may start "endif". Quotes matter only where an "endif" stands,
// so they are counted there instead of stopping the copy at each one.
constexpr ByteMarks<2, 2, 2> kSpecial({kShield, kPlainPercent}, {'e', 'E'}, {'n', 'N'});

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
  // Room for the whole line at once: a long line would otherwise grow the result step by step.
  out_.reserve(out_.size() + prefix.size() + line.size() + 2);
  out_ += prefix;
  quoted_ = false;
  quotes_counted_ = 0;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t plain = kSpecial.NextIn(line, at);
    out_.append(line, at, plain - at);
    if (plain == line.size()) break;
    at = Special(line, plain);
  }
  out_ += "\r\n";
  LineDone();
}

// A verbatim line holds no stand-ins: it leaves as it came.
void Restoring::VerbatimLine(std::string_view line) {
  out_ += line;
  out_ += "\r\n";
  LineDone();
}

void Restoring::LineDone() {
  if (sink_ && out_.size() >= piece_size_) {
    (*sink_)(out_);
    out_.clear();
  }
}

std::size_t Restoring::Special(std::string_view line, std::size_t at) {
  const char c = line[at];
  if (c == kPlainPercent) {
    out_ += '%';
  } else if (c == kShield) {
    out_ += shield_kinds_[next_shield_++] ? "%>" : "<%=";
  } else if (IsEndifAt(line, at) && !InQuotes(line, at)) {
    out_ += "end if";
    return at + 5;
  } else {
    out_ += c;
  }
  return at + 1;
}

// Whether line[at] stands inside a string literal: after an odd number of quotes. The count
// goes on from the place asked last, so a line is counted once however many places it asks.
bool Restoring::InQuotes(std::string_view line, std::size_t at) {
  for (std::size_t i = quotes_counted_; i < at; ++i) quoted_ ^= line[i] == '"';
  quotes_counted_ = at;
  return quoted_;
}

}  // namespace quellin
