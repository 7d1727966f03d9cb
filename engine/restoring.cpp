#include "restoring.h"

#include "restoring_marks.h"
#include "stand_ins.h"
#include "text_primitives.h"

namespace quellin {

namespace {

constexpr RestoringMarks kMarks;
constexpr std::size_t kEndifLength = 5;

// Whether the bytes at..at+length stand as a word of their own. Lines are whole words'
// boundaries: a line stands between a line break or indentation and a line break or
// " end if".
bool IsWordAt(std::string_view line, std::size_t at, std::size_t length) {
  const bool word_before = at > 0 && IsWordByte(static_cast<unsigned char>(line[at - 1]));
  const std::size_t after = at + length;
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
    const std::size_t plain = kMarks.NextIn(line, at);
    out_.append(line.data() + at, plain - at);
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
  } else if (IsWordAt(line, at, kEndifLength) && !InQuotes(line, at)) {
    out_ += "end if";
    return at + kEndifLength;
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
