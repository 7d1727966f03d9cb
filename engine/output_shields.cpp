#include "output_shields.h"

#include <bit>

#include "delimiter_bits.h"
#include "few_bits.h"

namespace quellin {

namespace {

// Where the block before `end` ends: at `end` when a "%" stands just before it (within a run
// of them the search would cost more than the block), else just after the last "%" before it,
// or 0 when there is none.
std::size_t PreviousBlockEnd(std::string_view text, std::size_t end) {
  if (end == 0 || text[end - 1] == '%') return end;
  const std::size_t last = LastPercent(text, end);
  return last == text.size() ? 0 : last + 1;
}

}  // namespace

// Backward, a block at a time: at each "<%=" the count of free "%>" after it decides. The
// decisions are gathered sixty-four to a word before the word is stored.
ShieldPlanner::ShieldPlanner(std::string_view text) {
  std::size_t free_closings = 0;
  std::size_t openings = 0;
  bool holds_opening = false;
  std::uint64_t word = 0;
  for (std::size_t end = PreviousBlockEnd(text, text.size()); end > 0;) {
    const std::size_t block = end > kDelimiterBlock ? end - kDelimiterBlock : 0;
    const DelimiterBits bits = DelimiterBitsAt(text, block);
    // A block at the text's start may reach past the bytes not yet looked at.
    const std::uint32_t before_end = (std::uint32_t{1} << (end - block)) - 1;
    holds_opening |= (bits.openings & before_end) != 0;
    if ((bits.openings & bits.equals & before_end) == 0) {
      // Without a "<%=" the block's closings only add to the count, in whatever order.
      free_closings += static_cast<std::size_t>(CountFewBits(bits.closings & before_end));
    } else {
      for (std::uint32_t found = (bits.openings | bits.closings) & before_end; found != 0;) {
        const std::uint32_t bit = std::uint32_t{1} << (std::bit_width(found) - 1);
        found ^= bit;
        if (bits.closings & bit) {
          ++free_closings;
        } else if (bits.equals & bit) {
          word |= std::uint64_t{free_closings > 0} << (openings % 64);
          if (free_closings > 0) --free_closings;
          if (++openings % 64 == 0) {
            shielded_.push_back(word);
            word = 0;
          }
        }
      }
    }
    end = PreviousBlockEnd(text, block);
  }
  if (openings % 64 != 0) shielded_.push_back(word);
  openings_left_ = openings;
  holds_opening_ = holds_opening;
}

}  // namespace quellin
