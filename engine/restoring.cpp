#include "restoring.h"

#include <algorithm>

#include "restoring_marks.h"
#include "short_copy.h"
#include "stand_ins.h"
#include "text_primitives.h"

namespace quellin {

namespace {

constexpr RestoringMarks kMarks;
constexpr std::size_t kEndifLength = 5;
// Up to this length a line is put together before it is searched (see Restoring::Line).
constexpr std::size_t kShortLine = 256;
// The result grows by this much when its room runs out: large enough that clearing it costs
// little per line, small enough to stay in the cache until the lines are written over it.
constexpr std::size_t kGrowthStep = std::size_t{64} << 10;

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

// Most lines are short and hold nothing to restore. Such a line is put together with its
// prefix and line break where it goes in the result, with room after it where the search may
// read past its end and so loads whole blocks. A line that holds something to restore is
// restored from a padded copy of its own: its restored text, longer than the line, would
// overwrite the bytes still to be read.
void Restoring::Line(std::string_view prefix, std::string_view line) {
  if (line.size() > kShortLine) {
    WriteLongLine(prefix, line);
    LineDone();
    return;
  }
  const std::size_t length = prefix.size() + line.size() + 2;
  char* const start = Room(length + RestoringMarks::kPadding);
  char* const copy = start + prefix.size();
  CopyShort(start, prefix.data(), prefix.size());
  CopyShort(copy, line.data(), line.size());
  copy[line.size()] = '\r';
  copy[line.size() + 1] = '\n';
  bool percent = false;
  const std::size_t first = kMarks.NextInPadded({copy, line.size()}, percent);
  if (percent) std::replace(copy, copy + first, kPlainPercent, '%');
  if (first == line.size()) {
    written_ += length;
  } else {
    written_ += prefix.size() + first;
    RestoreShortLine(line, first);
  }
  LineDone();
}

void Restoring::RestoreShortLine(std::string_view line, std::size_t first) {
  if (room_.size() < line.size() + RestoringMarks::kPadding) GrowRoom(line.size());
  CopyShort(room_.data(), line.data(), line.size());
  Restore(line, first, room_.data());
  Put("\r\n", 2);
}

void Restoring::GrowRoom(std::size_t length) {
  room_.resize(std::max(length + RestoringMarks::kPadding, 2 * room_.size()));
}

void Restoring::GrowResult(std::size_t length) {
  out_.resize(std::max(written_ + length, out_.size() + kGrowthStep));
}

// A long line is searched where it stands, so that no room is cleared for it first.
void Restoring::WriteLongLine(std::string_view prefix, std::string_view line) {
  bool percent = false;
  const std::size_t first = kMarks.NextIn(line, 0, percent);
  Put(prefix.data(), prefix.size());
  Copy(line.substr(0, first), percent);
  if (first < line.size()) Restore(line, first, nullptr);
  Put("\r\n", 2);
}

// Writes the rest of the line with its stand-ins and "endif"s restored, from the first place
// to restore but for plain delimiters; what stands before it is written. A short line is
// searched in its padded copy, a long one where it stands.
void Restoring::Restore(std::string_view line, std::size_t first, const char* padded_copy) {
  quoted_ = false;
  quotes_counted_ = 0;
  bool percent = false;
  for (std::size_t at = Special(line, first);;) {
    const std::size_t place =
        padded_copy ? at + kMarks.NextInPadded({padded_copy + at, line.size() - at}, percent)
                    : kMarks.NextIn(line, at, percent);
    Copy(line.substr(at, place - at), percent);
    if (place == line.size()) return;
    at = Special(line, place);
  }
}

// Gives the plain delimiters among the last `length` bytes written their "%" back.
void Restoring::PutBackPercents(std::size_t length) {
  char* const end = out_.data() + written_;
  std::replace(end - length, end, kPlainPercent, '%');
}

// A verbatim line holds no stand-ins: it leaves as it came.
void Restoring::VerbatimLine(std::string_view line) {
  Put(line.data(), line.size());
  Put("\r\n", 2);
  LineDone();
}

// The room after the piece stays: the next piece is written over it.
void Restoring::HandPiece() {
  (*sink_)({out_.data(), written_});
  written_ = 0;
}

// A shield's bracket, or an "e" that may start "endif"; returns where the copy goes on.
std::size_t Restoring::Special(std::string_view line, std::size_t at) {
  const char c = line[at];
  if (c == kShield) {
    if (shield_kinds_[next_shield_++]) {
      Put("%>", 2);
    } else {
      Put("<%=", 3);
    }
  } else if (IsWordAt(line, at, kEndifLength) && !InQuotes(line, at)) {
    Put("end if", 6);
    return at + kEndifLength;
  } else {
    Put(&c, 1);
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
