#include "restoring.h"

#include <algorithm>

#include "comment_start.h"
#include "copy_to_mark.h"
#include "restoring_marks.h"
#include "short_copy.h"
#include "stand_ins.h"
#include "text_primitives.h"

namespace quellin {

namespace {

constexpr RestoringMarks kMarks;
constexpr std::size_t kEndifLength = 5;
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

// The restoring's rule for an "endif" at `at`, whose letters are there.
bool EndifToRestore(std::string_view line, std::size_t at, bool in_quotes) {
  return IsWordAt(line, at, kEndifLength) && !in_quotes;
}

}  // namespace

bool WithEndIfsRestored(std::string_view line, std::string_view end_if, std::string& out) {
  bool quoted = false;
  std::size_t copied = 0;
  const std::size_t comment = CommentStart(line);
  for (std::size_t at = 0; at < comment; ++at) {
    if (!RestoringMarks::IsEndifAt(line, at) || !EndifToRestore(line, at, quoted)) {
      quoted ^= line[at] == '"';
      continue;
    }
    if (copied == 0) out.clear();
    out.append(line.substr(copied, at - copied)) += end_if;
    at += kEndifLength - 1;
    copied = at + 1;
  }
  if (copied == 0) return false;
  out.append(line.substr(copied));
  return true;
}

// Most lines hold nothing to restore: such a line is written with its prefix and line break
// in one go, where it goes in the result, and found to hold nothing while it is copied. Most
// lines are short, too, and the result has room for them: for such a line that holds nothing
// to restore the way calls nothing, and saves no registers first.
void Restoring::Line(std::string_view prefix, std::string_view line) {
  if (prefix.size() > kShortPrefix || line.size() > kShortToMark ||
      out_.size() - written_ < prefix.size() + line.size() + 2) {
    AnyLine(prefix, line);
    return;
  }
  char* const start = out_.data() + written_;
  char* const copy = start + prefix.size();
  CopyShort(start, prefix.data(), prefix.size());
  const std::size_t first = CopyShortToMark(copy, line);
  if (first == line.size()) {
    EndPlainLine(copy + line.size(), prefix.size() + line.size() + 2);
    return;
  }
  RestoreLine(prefix.size(), line, first);
}

void Restoring::AnyLine(std::string_view prefix, std::string_view line) {
  const std::size_t length = prefix.size() + line.size() + 2;
  char* const start = Room(length);
  char* const copy = start + prefix.size();
  CopyShort(start, prefix.data(), prefix.size());
  const std::size_t first = CopyToMark(copy, line);
  if (first == line.size()) {
    EndPlainLine(copy + line.size(), length);
    return;
  }
  RestoreLine(prefix.size(), line, first);
}

// The line's prefix and its bytes before `first` are written.
void Restoring::RestoreLine(std::size_t prefix_size, std::string_view line, std::size_t first) {
  written_ += prefix_size + first;
  Restore(line, first);
  Put("\r\n", 2);
  LineDone();
}

// Most such lines hold nothing to restore either, and their parts are copied where they go.
// One that does is put together and restored whole: the restoring counts quotes from the
// line's start.
void Restoring::Line(std::string_view prefix, std::string_view head, std::string_view tail) {
  const std::size_t length = prefix.size() + head.size() + tail.size() + 2;
  char* const start = Room(length);
  char* const copy = start + prefix.size();
  CopyShort(start, prefix.data(), prefix.size());
  if (CopyToMark(copy, head) == head.size() &&
      CopyToMark(copy + head.size(), tail) == tail.size()) {
    EndPlainLine(copy + head.size() + tail.size(), length);
    return;
  }
  joined_.assign(head);
  joined_ += tail;
  Line(prefix, joined_);
}

void Restoring::GrowResult(std::size_t length) {
  out_.resize(std::max(written_ + length, out_.size() + kGrowthStep));
}

void Restoring::GrowThenDelimiterLine(std::string_view prefix, bool opening) {
  char* const start = Room(prefix.size() + 4);
  if (!prefix.empty()) std::memcpy(start, prefix.data(), prefix.size());
  std::memcpy(start + prefix.size(), opening ? "<%\r\n" : "%>\r\n", 4);
  written_ += prefix.size() + 4;
  LineDone();
}

// Writes the rest of the line with its stand-ins and "endif"s restored, from the first place
// to restore but for plain delimiters; what stands before it is written.
void Restoring::Restore(std::string_view line, std::size_t first) {
  quoted_ = false;
  quotes_counted_ = 0;
  comment_ = kNotFound;
  bool percent = false;
  for (std::size_t at = Special(line, first);;) {
    const std::size_t place = kMarks.NextIn(line, at, percent);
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
  } else if (EndifToRestore(line, at, InQuotes(line, at)) && !InKeptComment(line, at)) {
    Put(end_if_.data(), end_if_.size());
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

// Whether line[at] stands in the comment of a line whose comment keeps its bytes. The
// appended " end if" stands before the comment, and holds no quote or comment start.
bool Restoring::InKeptComment(std::string_view line, std::size_t at) {
  if (!keeps_comment_) return false;
  if (comment_ == kNotFound) comment_ = CommentStart(line);
  return at >= comment_;
}

}  // namespace quellin
