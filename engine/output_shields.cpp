#include "output_shields.h"

#include <cstring>

namespace quellin {

namespace {

// The first "%" at or after `from` that `next` follows (or, with `before`, that `before`
// precedes), short of `end`; nullptr when there is none.
const char* PercentBeside(const char* from, const char* begin, const char* end, char before,
                          char next) {
  for (const char* p = from; p < end; ++p) {
    p = static_cast<const char*>(std::memchr(p, '%', static_cast<std::size_t>(end - p)));
    if (p == nullptr) return nullptr;
    if (before != '\0' ? p > begin && p[-1] == before : p + 1 < end && p[1] == next) return p;
  }
  return nullptr;
}

bool HoldsNul(const char* from, const char* to) {
  return std::memchr(from, '\0', static_cast<std::size_t>(to - from)) != nullptr;
}

}  // namespace

bool ShieldPlanner::HoldsOpening() const {
  const char* const begin = text_.data();
  const char* const opening = PercentBeside(begin, begin, begin + text_.size(), '<', '\0');
  return opening != nullptr && !HoldsNul(begin, opening);
}

// Most "<%=" are closed a few bytes on; the readings of two shields never overlap, and once a
// reading met the end, every later "<%=" is known to close nowhere.
bool ShieldPlanner::TakeOpening(const char* percent) {
  if (closed_nowhere_from_ != nullptr && percent >= closed_nowhere_from_) return false;
  const char* const closing =
      PercentBeside(percent + 1, text_.data(), text_.data() + text_.size(), '\0', '>');
  open_ = closing != nullptr && !HoldsNul(percent, closing);
  if (!open_) closed_nowhere_from_ = percent;
  return open_;
}

}  // namespace quellin
