#include "white_space.h"

#include <algorithm>
#include <cstring>

#include "comment_start.h"
#include "byte_scan.h"
#include "delimiter_bits.h"
#include "text_primitives.h"

namespace quellin {

namespace {

constexpr std::string_view kUtf8Boundary = "\xC2\xB3";
constexpr std::size_t kSlack = 16;

std::string_view BoundaryMark(Encoding encoding) {
  return encoding == Encoding::Utf8 ? kUtf8Boundary : std::string_view(&kBoundary, 1);
}

// A run of marks starts with the mark's first two bytes: the mark twice when it is one byte.
WhiteSpaceMarks MarksFor(std::string_view mark) {
  return WhiteSpaceMarks(mark[0], mark.size() > 1 ? mark[1] : mark[0]);
}

// The pieces the page scan listed, in line order; null after the last.
struct ListedPieces {
  const StandInPiece* next;
  const StandInPiece* end;

  const StandInPiece* Next() { return next == end ? nullptr : next++; }
};

// A delimiter at every delimiter "%" of the line.
struct EveryDelimiterPercent {
  std::string_view line;
  std::size_t from = 0;
  StandInPiece piece{};

  const StandInPiece* Next() {
    const std::size_t at = NextDelimiterPercent(line, from);
    if (at == line.size()) return nullptr;
    from = at + 1;
    piece = {line.data() + at, 1, '%'};
    return &piece;
  }
};

}  // namespace

EvenOut::EvenOut(Encoding encoding, const char* readable_end, const LinePieces& pieces,
                 std::vector<bool>& shield_kinds, DelimiterSplit& next)
    : mark_(BoundaryMark(encoding)),
      marks_(MarksFor(mark_)),
      readable_end_(readable_end),
      pieces_(pieces),
      shield_kinds_(shield_kinds),
      next_(next) {}

void EvenOut::Line(std::string_view line) {
  const std::size_t listed = pieces_.pieces.size();
  const bool pieces_only = marks_.LeavesAsItIs(line, readable_end_, pieces_.holds_percent, listed);
  if (pieces_only && listed == 0) {
    next_.Line(line);  // most lines
    return;
  }
  if (pieces_.Unlisted()) {
    LineOfDelimiters(line);
    return;
  }
  line_ = line;
  written_ = nullptr;
  if (pieces_only) {
    PiecesOnly();
  } else {
    Search();
  }
  HandOnResult();
}

// A long line whose pieces are its delimiters, unlisted. Their "%" stay, so a line that needs
// nothing but them stays as it is.
void EvenOut::LineOfDelimiters(std::string_view line) {
  if (marks_.LeavesAsItIs(line, readable_end_, pieces_.holds_percent, pieces_.delimiters)) {
    next_.Line(line);
    return;
  }
  line_ = line;
  written_ = nullptr;
  if (pieces_.kept.empty()) {
    SearchAmong(EveryDelimiterPercent{line});
  } else {
    SearchAmong<EveryDelimiterPercent, true>(EveryDelimiterPercent{line});
  }
  HandOnResult();
}

// A line that needs nothing but its pieces: the shields' brackets become stand-ins.
void EvenOut::PiecesOnly() {
  std::size_t at = 0;
  for (const StandInPiece& piece : pieces_.pieces) {
    const std::size_t end = static_cast<std::size_t>(piece.at - line_.data());
    Keep(at, end - at);
    HandOverBefore(piece);
    at = Piece(piece);
  }
  Keep(at, line_.size() - at);
}

// The line's pieces are met in line order among the places the search finds. No byte before
// a piece needs the piece's first byte ("<" or "%") to be acted on, and pieces hold no quotes.
// The page scan hands on lines already trimmed.
void EvenOut::Search() {
  const ListedPieces pieces{pieces_.pieces.data(), pieces_.pieces.data() + pieces_.pieces.size()};
  if (pieces_.kept.empty()) {
    SearchAmong(pieces);
  } else {
    SearchAmong<ListedPieces, true>(pieces);
  }
}

// The comment of a line wholly in script is passed over by the search: from its start on,
// only a plain delimiter's "%" changes.
template <class Pieces, bool Kept>
void EvenOut::SearchAmong(Pieces pieces) {
  WhiteSpaceSearch<Kept> search(marks_, line_, pieces_.kept);
  const std::size_t comment = pieces_.wholly_script ? CommentStart(line_) : line_.size();
  std::size_t at = 0;
  while (true) {
    const StandInPiece* const piece = pieces.Next();
    const std::size_t end =
        piece ? static_cast<std::size_t>(piece->at - line_.data()) : line_.size();
    const std::size_t searched = end < comment ? end : comment;
    for (std::size_t act = search.Next(at, searched); act < searched;
         act = search.Next(at, searched)) {
      Keep(at, act - at);
      at = Act(act);
    }
    if (end > searched) at = KeepComment(at < searched ? searched : at, end, at);
    Keep(at, end - at);
    if (!piece) break;
    HandOverBefore(*piece);
    at = Piece(*piece);
    if (CutsTheLine(*piece)) search.RestartQuotes();
  }
}

// The bytes of a kept comment from `from` up to `end`, the line written up to `at`: only the
// "%" of a plain delimiter changes. Returns how far the line is written.
std::size_t EvenOut::KeepComment(std::size_t from, std::size_t end, std::size_t at) {
  for (std::size_t percent = NextByte(line_, from, '%'); percent < end;
       percent = NextByte(line_, percent + 1, '%')) {
    const bool after_opening = percent > 0 && line_[percent - 1] == '<';
    const bool before_closing = percent + 1 < line_.size() && line_[percent + 1] == '>';
    if (!after_opening && !before_closing) continue;
    Keep(at, percent - at);
    at = Act(percent);
  }
  return at;
}

// Whether the delimiter split cuts the line at the piece: at a delimiter that opens or closes
// script, but for "<%=" and "<%@", which keep what follows them on their line. The "%" of a
// "<%>" is the opening's.
bool EvenOut::CutsTheLine(const StandInPiece& piece) const {
  if (piece.stand_in != '%') return false;
  const std::size_t at = piece.at - line_.data();
  if (at == 0 || line_[at - 1] != '<') return true;
  const char next = at + 1 < line_.size() ? line_[at + 1] : '\0';
  return next != '=' && next != '@';
}

// A shield's bracket becomes its stand-in, and its kind is noted; the "%" of a delimiter
// that opens or closes script stays. Returns where the line goes on.
std::size_t EvenOut::Piece(const StandInPiece& piece) {
  const std::size_t at = piece.at - line_.data();
  if (piece.stand_in == kShield) {
    Put(at, kShield);
    shield_kinds_.push_back(piece.closing);
  } else {
    Keep(at, piece.length);
  }
  return at + piece.length;
}

// Once the result written is long, it is handed on up to just before a delimiter that the
// next stage splits the line at: the parts become the same lines as the whole result would,
// and the room is written over from its start again, so that it stays in the cache rather
// than growing into fresh memory as long as the line. The delimiters it leaves whole ("<%="
// and "<%@") keep what follows them on their line, so no part ends there.
void EvenOut::HandOver(const StandInPiece& piece) {
  const std::size_t at = piece.at - line_.data();
  const bool opening = at > 0 && line_[at - 1] == '<';
  const char next = at + 1 < line_.size() ? line_[at + 1] : '\0';
  if (opening && (next == '=' || next == '@')) return;
  char* const cut = written_ - (opening ? 1 : 0);  // an opening's "<" is written already
  next_.Line(std::string_view(room_.get(), static_cast<std::size_t>(cut - room_.get())));
  const std::size_t kept = static_cast<std::size_t>(written_ - cut);
  std::memmove(room_.get(), cut, kept);
  written_ = room_.get() + kept;
}

// Acts on the byte the search stopped at; returns where the search goes on.
std::size_t EvenOut::Act(std::size_t at) {
  const char c = line_[at];
  if (c == '%') {
    // A delimiter that neither opens nor closes script.
    Put(at, kPlainPercent);
    return at + 1;
  }
  if (c == ' ' || c == '\t') return CollapseBlanks(at);
  return CollapseMarks(at);
}

// A run of blanks and TABs becomes one blank. Only a TAB or a blank before more white space
// gets here, so the line always changes.
std::size_t EvenOut::CollapseBlanks(std::size_t at) {
  Put(at, ' ');
  return BlankRunEnd(line_, at);
}

// A run of boundary marks becomes one mark.
std::size_t EvenOut::CollapseMarks(std::size_t at) {
  std::size_t end = at;
  while (line_.substr(end).starts_with(mark_)) end += mark_.size();
  if (end - at == mark_.size()) {
    Keep(at, mark_.size());
  } else {
    Put(at, mark_);
  }
  return end;
}

// A short stretch is copied as a whole block of kSlack bytes where the line has them: the
// room has kSlack bytes beyond the line's length for it, and a fixed-size copy needs no
// library call.
void EvenOut::Copy(std::size_t at, std::size_t length) {
  if (length <= kSlack && at + kSlack <= line_.size()) {
    std::memcpy(written_, line_.data() + at, kSlack);
  } else {
    std::memcpy(written_, line_.data() + at, length);
  }
  written_ += length;
}

// Writes c for what stands at line_[at]: from here on the result differs from the line.
void EvenOut::Put(std::size_t at, char c) {
  if (written_ == nullptr) StartWriting(at);
  *written_++ = c;
}

// Writes text for what stands at line_[at], which is at least as long.
void EvenOut::Put(std::size_t at, std::string_view text) {
  if (written_ == nullptr) StartWriting(at);
  for (const char c : text) *written_++ = c;
}

// The line's first change is at line_[at]: the bytes before it are the result so far.
void EvenOut::StartWriting(std::size_t at) {
  const std::size_t room = line_.size() + kSlack;
  if (room_size_ < room) {
    room_size_ = std::max(room, 2 * room_size_);
    room_ = std::make_unique_for_overwrite<char[]>(room_size_);
  }
  std::memcpy(room_.get(), line_.data(), at);
  written_ = room_.get() + at;
}

}  // namespace quellin
