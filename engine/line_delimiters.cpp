#include "line_delimiters.h"

#include "delimiter_bits.h"

namespace quellin {

// A delimiter "%" before the one at `at` is plain text: the count becomes a list.
void LineDelimiters::ListFrom(std::size_t at) {
  ListCounted();
  listed_.push_back({line_.data() + at, 1, '%'});
}

bool LineDelimiters::NoneLeftOver() {
  if (NextDelimiterPercent(line_, next_from_) != line_.size()) ListCounted();
  return counting_;
}

void LineDelimiters::ListCounted() {
  listed_.reserve(expected_);
  std::size_t from = 0;
  for (std::size_t k = 0; k < counted_; ++k) {
    const std::size_t at = NextDelimiterPercent(line_, from);
    listed_.push_back({line_.data() + at, 1, '%'});
    from = at + 1;
  }
  counting_ = false;
}

}  // namespace quellin
