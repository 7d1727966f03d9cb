#include "output_shields.h"

#include "delimiter_bits.h"

namespace quellin {

// Backward: at each "<%=" the count of free "%>" after it decides.
ShieldPlanner::ShieldPlanner(std::string_view text) {
  std::size_t free_closings = 0;
  for (std::size_t at = LastDelimiterPercent(text, text.size()); at < text.size();
       at = LastDelimiterPercent(text, at)) {
    const bool opening = at > 0 && text[at - 1] == '<';
    const char after = at + 1 < text.size() ? text[at + 1] : '\0';
    holds_opening_ |= opening;
    if (after == '>') {
      ++free_closings;
    } else if (opening && after == '=') {
      PushOpening(free_closings > 0);
      if (free_closings > 0) --free_closings;
    }
  }
}

void ShieldPlanner::PushOpening(bool shielded) {
  if (openings_left_ % 64 == 0) shielded_.push_back(0);
  shielded_.back() |= std::uint64_t{shielded} << (openings_left_ % 64);
  ++openings_left_;
}

}  // namespace quellin
