// A block of up to sixteen bytes, the rest zero, put together in registers. Copying a short
// text into a padded buffer and loading the buffer as one block makes the load wait: it needs
// bytes of several writes still on their way to the cache. Loads within the text, shifted into
// place, cost a few steps instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quellin {

// Up to eight bytes from `at` as one number, the first lowest, the rest zero.
inline std::uint64_t LoadUpTo8(const char* at, std::size_t count) {
  if (count >= 4) {
    std::uint32_t low;
    std::uint32_t high;
    std::memcpy(&low, at, 4);
    std::memcpy(&high, at + count - 4, 4);
    // The last four bytes, moved down to stand right after the first four.
    return low | ((std::uint64_t{high} >> (8 * (8 - count))) << 32);
  }
  std::uint64_t bytes = 0;
  for (std::size_t k = 0; k < count; ++k) {
    bytes |= std::uint64_t{static_cast<unsigned char>(at[k])} << (8 * k);
  }
  return bytes;
}

#if defined(__SSE2__)
// Up to sixteen bytes from `at`, the rest of the block zero.
inline __m128i LoadUpTo16(const char* at, std::size_t count) {
  if (count >= 16) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  if (count <= 8) return _mm_set_epi64x(0, static_cast<long long>(LoadUpTo8(at, count)));
  std::uint64_t low;
  std::uint64_t high;
  std::memcpy(&low, at, 8);
  std::memcpy(&high, at + count - 8, 8);
  high >>= 8 * (16 - count);
  return _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
}
#endif

}  // namespace quellin
