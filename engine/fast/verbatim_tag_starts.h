// Where a line may name <pre>, <textarea> or <script>, or close them: a "<" followed by "pr",
// "te" or "sc", or by "/" and one of those, in either case. Most HTML lines hold several tags
// and none of these; sixteen places are looked at together (with SSE2; one at a time
// elsewhere), and only the few places found are read as tags.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <cstddef>
#include <cstdint>

#include "readable_bytes.h"

namespace quellin {

inline constexpr std::size_t kTagStartBlock = 16;
// A place is told by its byte and the three after it.
inline constexpr std::size_t kTagStartBytes = kTagStartBlock + 3;

// Bit k is set when bytes[k] may start such a tag. Reads kTagStartBytes bytes.
// The portable path; the block path must give the same.
inline std::uint32_t VerbatimTagStartsScalar(const char* bytes) {
  const auto lower = [bytes](std::size_t k) { return static_cast<char>(bytes[k] | 0x20); };
  const auto name_starts = [&](std::size_t k) {
    return (lower(k) == 'p' && lower(k + 1) == 'r') || (lower(k) == 't' && lower(k + 1) == 'e') ||
           (lower(k) == 's' && lower(k + 1) == 'c');
  };
  std::uint32_t starts = 0;
  for (std::size_t k = 0; k < kTagStartBlock; ++k) {
    if (bytes[k] != '<') continue;
    if (name_starts(k + 1) || (bytes[k + 1] == '/' && name_starts(k + 2))) {
      starts |= std::uint32_t{1} << k;
    }
  }
  return starts;
}

#if defined(__SSE2__)
inline std::uint32_t VerbatimTagStartsInLanes(const char* bytes) {
  const auto load = [bytes](std::size_t k) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + k));
  };
  const auto is = [](__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
  const __m128i case_bit = _mm_set1_epi8(0x20);
  const __m128i first = _mm_or_si128(load(1), case_bit);
  const __m128i second = _mm_or_si128(load(2), case_bit);
  const __m128i third = _mm_or_si128(load(3), case_bit);
  // A name that starts "pr", "te" or "sc" one byte or two bytes after the "<".
  const auto name_starts = [&](__m128i a, __m128i b) {
    return _mm_or_si128(_mm_or_si128(_mm_and_si128(is(a, 'p'), is(b, 'r')),
                                     _mm_and_si128(is(a, 't'), is(b, 'e'))),
                        _mm_and_si128(is(a, 's'), is(b, 'c')));
  };
  const __m128i after_slash = _mm_and_si128(is(load(1), '/'), name_starts(second, third));
  const __m128i starts =
      _mm_and_si128(is(load(0), '<'), _mm_or_si128(name_starts(first, second), after_slash));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(starts));
}
#endif

// The places of the block at `at` in a text that ends at readable_end.
inline std::uint32_t VerbatimTagStarts(const char* at, const char* readable_end) {
  std::array<char, kTagStartBytes> copy;
  const char* const bytes = ReadableBytes(at, readable_end, copy);
#if defined(__SSE2__)
  return VerbatimTagStartsInLanes(bytes);
#else
  return VerbatimTagStartsScalar(bytes);
#endif
}

}  // namespace quellin
