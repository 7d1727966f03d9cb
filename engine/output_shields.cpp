#include "output_shields.h"

#include <cstring>

namespace quellin {

ShieldPlanner::ShieldPlanner(std::string_view text) {
  std::size_t free_closings = 0;
  const char* const begin = text.data();
  std::size_t end = text.size();
  while (end > 0) {
    // Where "%" stand close together, the byte before the last one found is often the next.
    const void* found = begin[end - 1] == '%' ? begin + end - 1 : memrchr(begin, '%', end);
    if (found == nullptr) break;
    const std::size_t at = static_cast<const char*>(found) - begin;
    const char before = at > 0 ? text[at - 1] : '\0';
    const char after = at + 1 < text.size() ? text[at + 1] : '\0';
    holds_opening_ |= before == '<';
    if (after == '>') {
      ++free_closings;
    } else if (before == '<' && after == '=') {
      const bool shielded = free_closings > 0;
      if (shielded) --free_closings;
      opening_shielded_.push_back(shielded);
    }
    end = at;
  }
}

}  // namespace quellin
