#include "line_scan.h"

#include <cstring>

namespace quellin {

// The last stretch of a text is read from a copy padded with NUL.
void LineScan::LoadPadded(std::size_t stretch) {
  stretch_ = stretch;
  char padded[kLineStretch] = {};
  if (stretch < text_.size()) std::memcpy(padded, text_.data() + stretch, text_.size() - stretch);
  masks_ = LineMasksOf(padded);
}

}  // namespace quellin
