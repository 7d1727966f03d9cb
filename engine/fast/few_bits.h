// Counting the set bits of a number that holds few of them.
#pragma once

#include <cstdint>

namespace quellin {

// One step a bit costs less than a count of all, and x86-64 has no instruction for the count
// at its baseline: std::popcount becomes a library call there.
inline int CountFewBits(std::uint64_t bits) {
  int count = 0;
  for (; bits != 0; bits &= bits - 1) ++count;
  return count;
}

}  // namespace quellin
