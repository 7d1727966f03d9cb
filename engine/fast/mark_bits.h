// Where the boundary marks of a short signature stand, as one number: bit k for byte k. The
// keyword matcher walks a short signature from mark to mark by these bits. With SSE2 the bytes
// are compared sixteen at a time; elsewhere the portable path alone runs.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstddef>
#include <cstdint>

namespace quellin {

// The longest text whose marks one number holds.
inline constexpr std::size_t kMarkBitsLongest = 64;

// The portable path, one byte at a time; the block path must find the same.
inline std::uint64_t MarkBitsScalar(const char* text, std::size_t size, char mark) {
  std::uint64_t bits = 0;
  for (std::size_t k = 0; k < size; ++k) bits |= std::uint64_t{text[k] == mark} << k;
  return bits;
}

#if defined(__SSE2__)
// The text (at most kMarkBitsLongest bytes) must be followed by sixteen readable bytes. Each
// block is read within those bounds: the last blocks are moved back to end at the text's end, so
// that a short text takes as few blocks as a shorter one, and none reads past its padding.
inline std::uint64_t MarkBitsBlocks(const char* text, std::size_t size, char mark) {
  const __m128i marks = _mm_set1_epi8(mark);
  auto block = [&](std::size_t at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
    return static_cast<std::uint64_t>(
               static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, marks))))
           << at;
  };
  const std::size_t last = size > 16 ? size - 16 : 0;
  std::uint64_t bits = block(0) | block(last < 16 ? last : 16);
  if (size > 32) bits |= block(last < 32 ? last : 32) | block(last < 48 ? last : 48);
  return size >= 64 ? bits : bits & ((std::uint64_t{1} << size) - 1);
}
#endif

inline std::uint64_t MarkBits(const char* text, std::size_t size, char mark) {
#if defined(__SSE2__)
  return MarkBitsBlocks(text, size, mark);
#else
  return MarkBitsScalar(text, size, mark);
#endif
}

}  // namespace quellin
