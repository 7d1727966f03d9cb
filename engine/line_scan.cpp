#include "line_scan.h"

#include <cstring>

namespace quellin {

// The last stretch of a text is read from a copy padded with NUL.
void LineScan::Load(std::size_t stretch) {
  stretch_ = stretch;
  if (stretch + kLineStretch <= text_.size()) {
    masks_ = LineMasksOf(text_.data() + stretch);
    return;
  }
  char padded[kLineStretch] = {};
  if (stretch < text_.size()) std::memcpy(padded, text_.data() + stretch, text_.size() - stretch);
  masks_ = LineMasksOf(padded);
}

}  // namespace quellin
