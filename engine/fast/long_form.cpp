#include "long_form.h"

#include <algorithm>
#include <cstring>

#include "form_writing.h"
#include "text_primitives.h"

namespace quellin {

namespace {

// Room a piece's form may need in the window: two bytes a byte of code, and the blocks the
// form writing stores whole past its end.
constexpr std::size_t PieceRoom(std::size_t piece_of_code) {
  return 2 * piece_of_code + 64;
}

// Most long code holds few quotes or none: the library's search passes over a stretch without
// one faster than counting goes through it byte by byte.
std::size_t QuotesIn(std::string_view code) {
  const void* const first = std::memchr(code.data(), '"', code.size());
  if (first == nullptr) return 0;
  const auto from = static_cast<const char*>(first);
  return static_cast<std::size_t>(std::count(from, code.data() + code.size(), '"'));
}

}  // namespace

void LongFormReader::Grow(std::size_t keep) {
  const std::size_t room = keep + PieceRoom(piece_of_code_) + KeywordMatcher::kPadding;
  if (room_ >= room) return;
  window_.reset(new char[room]);
  room_ = room;
}

// The form of a window is matched, and its last `keep` bytes go to the start of the next
// window, where an entry that the two share is found.
void LongFormReader::Flush(const KeywordMatcher& matcher, std::size_t keep) {
  if (head_size_ == 0) {
    head_size_ = std::min(filled_, kHeadBytes);
    std::memcpy(head_, window_.get(), head_size_);
  }
  std::memset(window_.get() + filled_, 0, KeywordMatcher::kPadding);
  held_ |= matcher.Find(std::string_view(window_.get(), filled_));
  std::memmove(window_.get(), window_.get() + filled_ - keep, keep);
  filled_ = keep;
}

// Each piece is cut after a literal's closing quote, never inside it, so that the piece's form
// is the form of those bytes in the whole code. A literal that no quote closes begins at the
// segment's last quote: the segment is written up to it, and where it stands is returned;
// std::string_view::npos when every quote is paired.
std::size_t LongFormReader::WriteSegment(std::string_view segment, const KeywordMatcher& matcher,
                                         std::size_t keep) {
  std::size_t unpaired = std::string_view::npos;
  for (std::size_t at = 0; at < segment.size();) {
    // A window holds the bytes kept from the one before it and the form of one piece.
    if (filled_ > keep) Flush(matcher, keep);
    std::size_t end = std::min(at + piece_of_code_, segment.size());
    if (QuotesIn(segment.substr(at, end - at)) % 2 != 0) {
      const std::size_t close = segment.find('"', end);
      if (close == std::string_view::npos) {
        unpaired = segment.rfind('"', end - 1);
        end = unpaired;
      } else {
        end = close + 1;
      }
    }
    char* const start = window_.get() + filled_;
    const std::size_t written =
        static_cast<std::size_t>(WriteForm(segment.substr(at, end - at), true, start) - start);
    filled_ += written;
    total_ += written;
    if (end == unpaired) return unpaired;
    at = end;
  }
  return unpaired;
}

// An unpaired quote is the code's last quote: the form writing drops it and writes the form
// of the code before it twice, which the segments do too.
LongFormEnds LongFormReader::Read(std::string_view code, const KeywordMatcher& matcher,
                                  std::size_t keep) {
  Grow(keep);
  window_[0] = kBoundary;
  filled_ = total_ = 1;
  held_ = 0;
  head_size_ = 0;
  if (const std::size_t unpaired = WriteSegment(code, matcher, keep);
      unpaired != std::string_view::npos) {
    WriteSegment(code.substr(0, unpaired), matcher, keep);
    WriteSegment(code.substr(unpaired + 1), matcher, keep);
  }
  const bool whole = total_ == filled_;
  if (!whole) Flush(matcher, keep);
  if (whole) {
    head_size_ = std::min(filled_, kHeadBytes);
    std::memcpy(head_, window_.get(), head_size_);
  }
  const std::size_t end_size = std::min(filled_, whole ? filled_ : keep);
  return {held_, total_, std::string_view(head_, head_size_),
          std::string_view(window_.get() + filled_ - end_size, end_size), whole};
}

}  // namespace quellin
