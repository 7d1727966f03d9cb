// Copying a few bytes without a library call: most pieces of a line are shorter than a
// block, and a call with its dispatch on the length costs more than the copy. The copy reads
// and writes only the bytes asked for: overlapping loads of a fixed size cover every length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quellin {

namespace short_copy_detail {

// Copies n bytes, width <= n <= 2 * width, as two loads of width bytes that may overlap.
template <typename Word>
inline void CopyTwoWords(char* to, const char* from, std::size_t n) {
  Word first;
  Word last;
  std::memcpy(&first, from, sizeof(Word));
  std::memcpy(&last, from + n - sizeof(Word), sizeof(Word));
  std::memcpy(to, &first, sizeof(Word));
  std::memcpy(to + n - sizeof(Word), &last, sizeof(Word));
}

struct Block {
  std::uint64_t half[2];
};

}  // namespace short_copy_detail

// Copies n bytes from `from` to `to`; the two do not overlap.
inline void CopyShort(char* to, const char* from, std::size_t n) {
  using namespace short_copy_detail;
  if (n >= 16) {
    if (n > 32) {
      std::memcpy(to, from, n);
    } else {
      CopyTwoWords<Block>(to, from, n);
    }
  } else if (n >= 8) {
    CopyTwoWords<std::uint64_t>(to, from, n);
  } else if (n >= 4) {
    CopyTwoWords<std::uint32_t>(to, from, n);
  } else if (n > 0) {
    // One, two or three bytes: the first, the middle and the last cover them.
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

}  // namespace quellin
