#include "line_scan.h"

#include <bit>
#include <cstring>

namespace quellin {

// The last stretch of a text is read from a copy padded with NUL: the first NUL of the padding
// ends the text where it ends.
void LineScan::LoadPadded(std::size_t stretch) {
  stretch_ = stretch;
  char padded[kLineStretch] = {};
  if (stretch < text_.size()) std::memcpy(padded, text_.data() + stretch, text_.size() - stretch);
  masks_ = LineMasksOf(padded);
  EndAtNul();
}

// The text ends at the stretch's first NUL: nothing from there on is read.
void LineScan::EndAtNul() {
  const int first = std::countr_zero(masks_.nuls);
  text_ = text_.substr(0, stretch_ + static_cast<std::size_t>(first));
  const std::uint64_t before = (std::uint64_t{1} << first) - 1;
  masks_.breaks &= before;
  masks_.percents &= before;
  masks_.nuls = 0;
}

}  // namespace quellin
