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

// Whether the `Words` * 8 bytes from `at` are all ASCII and none of them NUL.
template <std::size_t Words>
bool AllPlainAscii(const char* at) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  std::uint64_t high_or_nul = 0;
  for (std::size_t k = 0; k < Words; ++k) {
    std::uint64_t word;
    std::memcpy(&word, at + 8 * k, sizeof word);
    // A byte's high bit, or the high bit a zero byte gets from the subtraction.
    high_or_nul |= word | (word - kOnes);
  }
  return (high_or_nul & kHighs) == 0;
}

// Whether the 64 bytes from `at` are all ASCII and none of them NUL: with SSE2 four blocks,
// whose sign bits and smallest bytes tell.
bool AllPlainAscii64(const char* at) {
#if defined(__SSE2__)
  const auto block = [&](int k) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * k));
  };
  const __m128i b0 = block(0), b1 = block(1), b2 = block(2), b3 = block(3);
  const __m128i high = _mm_or_si128(_mm_or_si128(b0, b1), _mm_or_si128(b2, b3));
  const __m128i least = _mm_min_epu8(_mm_min_epu8(b0, b1), _mm_min_epu8(b2, b3));
  const __m128i nul = _mm_cmpeq_epi8(least, _mm_setzero_si128());
  return _mm_movemask_epi8(_mm_or_si128(high, nul)) == 0;
#else
  return AllPlainAscii<8>(at);
#endif
}

// How many bytes from the start are well-formed UTF-8 before the first NUL: the NUL, an
// ill-formed sequence or the end stands there.
std::size_t WellFormedPrefix(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Documents are mostly ASCII: step over it sixty-four bytes at a time, and near other
    // bytes eight at a time.
    const std::size_t left = bytes.size() - i;
    if (left >= 64 && AllPlainAscii64(bytes.data() + i)) {
      i += 64;
      continue;
    }
    if (left >= 8 && AllPlainAscii<1>(bytes.data() + i)) {
      i += 8;
      continue;
    }
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 0) return i;
    if (byte < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = SequenceLength(bytes, i);
    if (length == 0) return i;
    i += length;
  }
  return i;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t i = WellFormedPrefix(bytes); i < bytes.size();
       i += 1 + WellFormedPrefix(bytes.substr(i + 1))) {
    if (bytes[i] != '\0') return false;
  }
  return true;
}

TextCheck CheckText(std::string_view text, EncodingChoice choice) {
  switch (choice) {
    case EncodingChoice::Utf8:
      return {text.find('\0'), Encoding::Utf8};
    case EncodingChoice::Windows1252:
      return {text.find('\0'), Encoding::Windows1252};
    case EncodingChoice::Auto:
      break;
  }
  const std::size_t stop = WellFormedPrefix(text);
  if (stop == text.size()) return {std::string_view::npos, Encoding::Utf8};
  if (text[stop] == '\0') return {stop, Encoding::Utf8};
  return {text.find('\0', stop), Encoding::Windows1252};
}

SplitDocument SplitBom(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Bom)) return {kUtf8Bom, bytes.substr(kUtf8Bom.size())};
  return {{}, bytes};
}

}  // namespace quellin
