#include "output_shields.h"

#include "delimiter_bits.h"

namespace quellin {

// Backward: at each "<%=" the count of free "%>" after it decides. The decisions are
// gathered sixty-four to a word before the word is stored.
ShieldPlanner::ShieldPlanner(std::string_view text) {
  std::size_t free_closings = 0;
  std::uint64_t word = 0;
  for (std::size_t at = LastDelimiterPercent(text, text.size()); at < text.size();
       at = LastDelimiterPercent(text, at)) {
    const bool opening = at > 0 && text[at - 1] == '<';
    const char after = at + 1 < text.size() ? text[at + 1] : '\0';
    holds_opening_ |= opening;
    if (after == '>') {
      ++free_closings;
    } else if (opening && after == '=') {
      word |= std::uint64_t{free_closings > 0} << (openings_left_ % 64);
      if (free_closings > 0) --free_closings;
      if (++openings_left_ % 64 == 0) {
        shielded_.push_back(word);
        word = 0;
      }
    }
  }
  if (openings_left_ % 64 != 0) shielded_.push_back(word);
}

}  // namespace quellin
