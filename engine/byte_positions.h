// Where one byte stands in a text, sixteen places at a time: a caller walks the text block by
// block and visits only the places found. With SSE2 a block is compared at once; elsewhere the
// portable path alone runs.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstddef>
#include <cstring>
#include <string_view>

namespace quellin {

// Bit k is set when text[at + k] is c, for the places from at that the text holds, at most 16.
// The portable path, one byte at a time; the block path must find the same.
inline unsigned PlacesOfScalar(std::string_view text, std::size_t at, char c) {
  unsigned hits = 0;
  for (std::size_t k = 0; k < 16 && at + k < text.size(); ++k) {
    if (text[at + k] == c) hits |= 1u << k;
  }
  return hits;
}

#if defined(__SSE2__)
// The last bytes are compared in one more block: the block that ends with the text, less the
// bytes before `at`, or a copy of a text shorter than a block. Short texts are the common case
// (the signature of a line), where a byte-by-byte tail would cost more than the block.
inline unsigned PlacesOfBlocks(std::string_view text, std::size_t at, char c) {
  const __m128i wanted = _mm_set1_epi8(c);
  auto hits_in = [&](const char* block) {
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block)), wanted)));
  };
  if (at + 16 <= text.size()) return hits_in(text.data() + at);
  if (at >= text.size()) return 0;
  const std::size_t left = text.size() - at;
  if (text.size() >= 16) return hits_in(text.data() + text.size() - 16) >> (16 - left);
  char copy[16] = {};
  std::memcpy(copy, text.data() + at, left);
  return hits_in(copy) & ((1u << left) - 1);
}
#endif

inline unsigned PlacesOf(std::string_view text, std::size_t at, char c) {
#if defined(__SSE2__)
  return PlacesOfBlocks(text, at, c);
#else
  return PlacesOfScalar(text, at, c);
#endif
}

}  // namespace quellin
