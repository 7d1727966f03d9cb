// Where one byte stands in a text, sixteen places at a time, and which of those places are
// followed by a byte of a range: a caller walks a padded text block by block and visits only
// the places found. With SSE2 a block is compared at once; elsewhere the portable path alone
// runs.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif


namespace quellin {

// Where c stands in the sixteen bytes at block, and which of those places are followed by a
// byte from lo to hi: the block and the byte after it must be readable.
struct PlacesBefore {
  unsigned all;
  unsigned before_range;
};

// The portable path, one byte at a time; the block path must find the same.
inline PlacesBefore PlacesBeforeRangeScalar(const char* block, char c, unsigned char lo,
                                            unsigned char hi) {
  PlacesBefore places{0, 0};
  for (int k = 0; k < 16; ++k) {
    if (block[k] != c) continue;
    places.all |= 1u << k;
    const auto next = static_cast<unsigned char>(block[k + 1]);
    if (next >= lo && next <= hi) places.before_range |= 1u << k;
  }
  return places;
}

#if defined(__SSE2__)
inline PlacesBefore PlacesBeforeRangeBlocks(const char* block, char c, unsigned char lo,
                                            unsigned char hi) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
  const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 1));
  const __m128i hits = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c));
  // next - lo, unsigned and wrapping, is at most hi - lo exactly for the bytes in the range.
  const __m128i above = _mm_subs_epu8(_mm_sub_epi8(next, _mm_set1_epi8(static_cast<char>(lo))),
                                      _mm_set1_epi8(static_cast<char>(hi - lo)));
  const __m128i in_range = _mm_cmpeq_epi8(above, _mm_setzero_si128());
  return {static_cast<unsigned>(_mm_movemask_epi8(hits)),
          static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(hits, in_range)))};
}
#endif

inline PlacesBefore PlacesBeforeRange(const char* block, char c, unsigned char lo,
                                      unsigned char hi) {
#if defined(__SSE2__)
  return PlacesBeforeRangeBlocks(block, c, lo, hi);
#else
  return PlacesBeforeRangeScalar(block, c, lo, hi);
#endif
}

}  // namespace quellin
