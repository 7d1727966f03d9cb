#include "output_shields.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "delimiter_bits.h"
#include "few_bits.h"

namespace quellin {

namespace {

// Bit k for a NUL at text[block + k], for the bytes before `end` (end - block <= 16).
std::uint32_t NulBits(std::string_view text, std::size_t block, std::size_t end) {
  const std::uint32_t before_end = (std::uint32_t{1} << (end - block)) - 1;
#if defined(__SSE2__)
  if (block + kDelimiterBlock <= text.size()) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + block));
    const auto nuls = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
    return static_cast<std::uint32_t>(nuls) & before_end;
  }
#endif
  std::uint32_t bits = 0;
  for (std::size_t at = block; at < end; ++at) {
    if (text[at] == '\0') bits |= std::uint32_t{1} << (at - block);
  }
  return bits;
}

// The last "%" or NUL before `end`, or text.size() when there is none. With SSE2 four blocks
// at a time, since most of a page is stretches without either.
std::size_t LastPercentOrNul(std::string_view text, std::size_t end) {
  const char* const data = text.data();
#if defined(__SSE2__)
  const auto hits = [data](std::size_t at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    return _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('%')),
                        _mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
  };
  while (end >= 4 * kDelimiterBlock) {
    const __m128i any = _mm_or_si128(_mm_or_si128(hits(end - 16), hits(end - 32)),
                                     _mm_or_si128(hits(end - 48), hits(end - 64)));
    if (_mm_movemask_epi8(any) != 0) break;
    end -= 4 * kDelimiterBlock;
  }
  for (; end >= kDelimiterBlock; end -= kDelimiterBlock) {
    const auto found = static_cast<std::uint32_t>(_mm_movemask_epi8(hits(end - kDelimiterBlock)));
    if (found != 0)
      return end - kDelimiterBlock + static_cast<std::size_t>(std::bit_width(found)) - 1;
  }
  for (; end > 0; --end) {
    if (data[end - 1] == '%' || data[end - 1] == '\0') return end - 1;
  }
  return text.size();
#else
  // Two searches by the library: the last "%", then the last NUL after it.
  const void* const percent = end == 0 ? nullptr : memrchr(data, '%', end);
  const std::size_t after = percent ? static_cast<const char*>(percent) - data + 1 : 0;
  const void* const nul = end == after ? nullptr : memrchr(data + after, '\0', end - after);
  if (nul != nullptr) return static_cast<const char*>(nul) - data;
  return percent != nullptr ? after - 1 : text.size();
#endif
}

// Where the block before `end` ends: at `end` when a "%" or NUL stands just before it (within
// a run of them the search would cost more than the block), else just after the last "%" or
// NUL before it, or 0 when there is none.
std::size_t PreviousBlockEnd(std::string_view text, std::size_t end) {
  if (end == 0 || text[end - 1] == '%' || text[end - 1] == '\0') return end;
  const std::size_t last = LastPercentOrNul(text, end);
  return last == text.size() ? 0 : last + 1;
}

}  // namespace

// Backward, a block at a time: at each "<%=" the count of free "%>" after it decides. The
// decisions are gathered sixty-four to a word before the word is stored. A NUL ends the text:
// what was planned after it is dropped.
ShieldPlanner::ShieldPlanner(std::string_view text) : text_length_(text.size()) {
  std::size_t free_closings = 0;
  std::size_t openings = 0;
  bool holds_opening = false;
  std::uint64_t word = 0;
  for (std::size_t end = PreviousBlockEnd(text, text.size()); end > 0;) {
    const std::size_t block = end > kDelimiterBlock ? end - kDelimiterBlock : 0;
    // A block at the text's start may reach past the bytes not yet looked at.
    std::uint32_t before_end = (std::uint32_t{1} << (end - block)) - 1;
    if (const std::uint32_t nuls = NulBits(text, block, end); nuls != 0) {
      const int first = std::countr_zero(nuls);
      text_length_ = block + static_cast<std::size_t>(first);
      before_end = (std::uint32_t{1} << first) - 1;
      free_closings = openings = 0;
      holds_opening = false;
      word = 0;
      shielded_.clear();
    }
    const DelimiterBits bits = DelimiterBitsAt(text, block);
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
