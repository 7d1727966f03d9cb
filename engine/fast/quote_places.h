// Where a line's last double quote and last single quote stand: what the page scan asks of
// every HTML line to know whether it needs reading at all. A line of up
// to two blocks, as most are, is looked at in two loads (with SSE2); a longer one block after
// block; elsewhere one byte at a time.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "readable_bytes.h"

namespace quellin {

struct QuotePlaces {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t last_double = kNone;
  std::size_t last_single = kNone;

  bool operator==(const QuotePlaces&) const = default;
};

// The portable path; the block path must find the same.
inline QuotePlaces QuotePlacesScalar(std::string_view line) {
  QuotePlaces places;
  for (std::size_t at = 0; at < line.size(); ++at) {
    const char c = line[at];
    if (c == '"') places.last_double = at;
    if (c == '\'') places.last_single = at;
  }
  return places;
}

#if defined(__SSE2__)
namespace quote_places {

constexpr std::size_t kBlock = 16;

inline std::uint32_t Bits(__m128i low, __m128i high, char c) {
  const __m128i wanted = _mm_set1_epi8(c);
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, wanted))) |
         (static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, wanted))) << kBlock);
}

// The last set bit of a pair of blocks from `base`, if any, kept as a place of the line.
inline void KeepLast(std::uint32_t bits, std::size_t base, std::size_t& last) {
  if (bits != 0) last = base + 31 - static_cast<std::size_t>(std::countl_zero(bits));
}

// The places of the pair of blocks at `bytes`, which stand at `base` in the line, kept where
// in_line has their bits.
inline void PairPlaces(const char* bytes, std::size_t base, std::uint32_t in_line,
                       QuotePlaces& places) {
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + kBlock));
  KeepLast(Bits(low, high, '"') & in_line, base, places.last_double);
  KeepLast(Bits(low, high, '\'') & in_line, base, places.last_single);
}

// A line of more than two blocks: pairs within the line, the last one moved back to end with
// it, whose places before those already looked at are found again, which changes nothing.
[[gnu::noinline]] inline QuotePlaces LongLinePlaces(std::string_view line) {
  QuotePlaces places;
  std::size_t at = 0;
  for (; at + 2 * kBlock <= line.size(); at += 2 * kBlock) {
    PairPlaces(line.data() + at, at, ~0u, places);
  }
  if (at < line.size()) {
    const std::size_t base = line.size() - 2 * kBlock;
    PairPlaces(line.data() + base, base, ~0u, places);
  }
  return places;
}

}  // namespace quote_places

// The line lies in a text that ends at readable_end: a short line's blocks may read past the
// line's end up to there.
inline QuotePlaces QuotePlacesInLanes(std::string_view line, const char* readable_end) {
  using namespace quote_places;
  if (line.size() > 2 * kBlock) return LongLinePlaces(line);
  QuotePlaces places;
  std::array<char, 2 * kBlock> copy;
  const char* const bytes = ReadableBytes(line.data(), readable_end, copy);
  PairPlaces(bytes, 0, static_cast<std::uint32_t>((std::uint64_t{1} << line.size()) - 1), places);
  return places;
}
#endif

inline QuotePlaces QuotePlacesOf(std::string_view line, [[maybe_unused]] const char* readable_end) {
#if defined(__SSE2__)
  return QuotePlacesInLanes(line, readable_end);
#else
  return QuotePlacesScalar(line);
#endif
}

}  // namespace quellin
