#include "character_set.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quellin {

namespace {

// Length of the well-formed UTF-8 sequence at bytes[i] (not ASCII), or 0 if it is not one.
// Overlong forms, surrogates and code points above U+10FFFF are rejected.
std::size_t SequenceLength(std::string_view bytes, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char lead = at(i);
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() - i < length) return 0;
  if (at(i + 1) < low || at(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if ((at(i + k) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// Whether the `Words` * 8 bytes from `at` are all ASCII.
template <std::size_t Words>
bool AllAscii(const char* at) {
  std::uint64_t any = 0;
  for (std::size_t k = 0; k < Words; ++k) {
    std::uint64_t word;
    std::memcpy(&word, at + 8 * k, sizeof word);
    any |= word;
  }
  return (any & 0x8080808080808080ULL) == 0;
}

// Whether the 64 bytes from `at` are all ASCII: with SSE2 four blocks, whose sign bits tell.
bool AllAscii64(const char* at) {
#if defined(__SSE2__)
  const auto block = [&](int k) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * k));
  };
  const __m128i any =
      _mm_or_si128(_mm_or_si128(block(0), block(1)), _mm_or_si128(block(2), block(3)));
  return _mm_movemask_epi8(any) == 0;
#else
  return AllAscii<8>(at);
#endif
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Documents are mostly ASCII: step over it sixty-four bytes at a time, and near other
    // bytes eight at a time.
    const std::size_t left = bytes.size() - i;
    if (left >= 64 && AllAscii64(bytes.data() + i)) {
      i += 64;
      continue;
    }
    if (left >= 8 && AllAscii<1>(bytes.data() + i)) {
      i += 8;
      continue;
    }
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = SequenceLength(bytes, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

Encoding ResolveEncoding(std::string_view bytes, EncodingChoice choice) {
  switch (choice) {
    case EncodingChoice::Utf8:
      return Encoding::Utf8;
    case EncodingChoice::Windows1252:
      return Encoding::Windows1252;
    case EncodingChoice::Auto:
      break;
  }
  return IsValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Windows1252;
}

SplitDocument SplitBom(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Bom)) return {kUtf8Bom, bytes.substr(kUtf8Bom.size())};
  return {{}, bytes};
}

}  // namespace quellin
