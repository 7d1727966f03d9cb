// Finds which of a set of entries a signature holds, in one pass over the signature.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quellin {

// An automaton over all entries at once (Aho-Corasick), so that a line costs one table
// step per byte however many entries the lists hold.
class KeywordMatcher {
 public:
  static constexpr std::size_t kMaxEntries = 64;

  // Throws std::length_error for more than kMaxEntries entries. An empty entry is never held.
  explicit KeywordMatcher(const std::vector<std::string>& entries);

  // Bit i is set when entries[i] occurs in text.
  std::uint64_t Find(std::string_view text) const {
    std::uint64_t held = 0;
    std::uint32_t row = 0;
    for (const char c : text) {
      const std::uint32_t step = steps_[row + byte_class_[static_cast<unsigned char>(c)]];
      row = step & kRowMask;
      if (step > kRowMask) held |= found_[step >> kRowBits];
    }
    return held;
  }

 private:
  // A step holds the offset of the next state's row and, above it, the index of the
  // entries found on arriving there (0: none).
  static constexpr unsigned kRowBits = 20;
  static constexpr std::uint32_t kRowMask = (std::uint32_t{1} << kRowBits) - 1;

  std::vector<std::uint8_t> byte_class_;  // 256 entries; class 0 is any byte no entry holds
  std::vector<std::uint32_t> steps_;      // row of a state + class of a byte -> step
  std::vector<std::uint64_t> found_;      // distinct sets of entries found, [0] empty
};

}  // namespace quellin
