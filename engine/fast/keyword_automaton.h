// Finds which of a set of entries a text holds, one table step per byte of the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quellin {

// An automaton over all entries at once (Aho-Corasick), so that a line costs one table
// step per byte however many entries the lists hold.
class KeywordAutomaton {
 public:
  // At most 64 entries. An empty entry is never held. Throws std::length_error for entries too
  // long to be held in the table.
  explicit KeywordAutomaton(const std::vector<std::string>& entries);

  // Bit i is set when entries[i] occurs in text.
  std::uint64_t Find(std::string_view text) const {
    // The tables in locals: the compiler cannot know that nothing in the loop moves them, and
    // would load them again for every byte.
    const std::uint8_t* const byte_class = byte_class_.data();
    const std::uint8_t* const stays_at_start = stays_at_start_.data();
    const std::uint16_t* const steps = steps_.data();
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = at + text.size();
    std::uint64_t held = 0;
    std::uint32_t row = 0;
    while (at != end) {
      // Most bytes start no entry: in the start state they are passed over without a step.
      if (row == 0) {
        while (at != end && stays_at_start[*at]) ++at;
        if (at == end) break;
      }
      const std::uint16_t step = steps[row + byte_class[*at++]];
      row = step & kRowMask;
      if (step & kFoundFlag) held |= found_[row / classes_];
    }
    return held;
  }

 private:
  // A step holds the offset of the next state's row, and a flag when entries end at that
  // state. Two bytes a step keep the table small enough to stay in the fastest cache.
  static constexpr std::uint16_t kFoundFlag = 0x8000;
  static constexpr std::uint16_t kRowMask = 0x7FFF;

  std::vector<std::uint8_t> byte_class_;      // 256 entries; class 0 is any byte no entry holds
  std::vector<std::uint8_t> stays_at_start_;  // 256 entries, 1 for a byte that starts nothing
  std::uint32_t classes_ = 1;
  std::vector<std::uint16_t> steps_;  // row of a state + class of a byte -> step
  std::vector<std::uint64_t> found_;  // per state: the entries that end there
};

}  // namespace quellin
