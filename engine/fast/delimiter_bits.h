// Where a "%" forms a delimiter with its neighbours, sixteen bytes at a time. The shield
// planning, the page scan and the split care only about the "%" that a "<" precedes or a ">"
// or "=" follows; a text of nothing but "%" or of "<%=" must not cost a call or a branch per
// byte. With SSE2 the bytes are compared a block at a time; elsewhere one at a time.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "byte_scan.h"
#include "short_block.h"

namespace quellin {

// What the bytes text[at], text[at + 1], ... hold, up to sixteen of them: bit k stands for
// text[at + k]. A byte before the text or after its end reads as NUL.
struct DelimiterBits {
  std::uint32_t percents = 0;  // "%"
  std::uint32_t openings = 0;  // "%" after "<"
  std::uint32_t closings = 0;  // "%" before ">"
  std::uint32_t equals = 0;    // "%" before "="

  bool operator==(const DelimiterBits&) const = default;
};

inline constexpr std::size_t kDelimiterBlock = 16;

// The portable path, one byte at a time; the block path must give the same.
inline DelimiterBits DelimiterBitsScalar(std::string_view text, std::size_t at) {
  DelimiterBits bits;
  const std::size_t end = at + kDelimiterBlock < text.size() ? at + kDelimiterBlock : text.size();
  for (std::size_t k = at; k < end; ++k) {
    if (text[k] != '%') continue;
    const std::uint32_t bit = std::uint32_t{1} << (k - at);
    const char before = k > 0 ? text[k - 1] : '\0';
    const char after = k + 1 < text.size() ? text[k + 1] : '\0';
    bits.percents |= bit;
    if (before == '<') bits.openings |= bit;
    if (after == '>') bits.closings |= bit;
    if (after == '=') bits.equals |= bit;
  }
  return bits;
}

#if defined(__SSE2__)
// Sixteen bytes, and the bytes just before and after them.
inline DelimiterBits DelimiterBitsOfBlock(__m128i bytes, char before, char after) {
  const auto mask = [bytes](char c) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
  };
  DelimiterBits bits;
  bits.percents = mask('%');
  if (bits.percents == 0) return bits;
  constexpr std::uint32_t kLast = std::uint32_t{1} << (kDelimiterBlock - 1);
  bits.openings = bits.percents & ((mask('<') << 1) | std::uint32_t{before == '<'});
  bits.closings = bits.percents & ((mask('>') >> 1) | (after == '>' ? kLast : 0));
  bits.equals = bits.percents & ((mask('=') >> 1) | (after == '=' ? kLast : 0));
  return bits;
}

inline __m128i BlockAt(const char* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

inline DelimiterBits ShiftedDown(DelimiterBits bits, std::size_t by) {
  return {bits.percents >> by, bits.openings >> by, bits.closings >> by, bits.equals >> by};
}
#endif

// The bits of up to sixteen bytes from `at` (at < text.size()).
inline DelimiterBits DelimiterBitsAt(std::string_view text, std::size_t at) {
#if defined(__SSE2__)
  const char* const data = text.data();
  if (at > 0 && at + kDelimiterBlock < text.size()) {
    return DelimiterBitsOfBlock(BlockAt(data + at), data[at - 1], data[at + kDelimiterBlock]);
  }
  if (text.size() < kDelimiterBlock) {
    // A short text is read as a block padded with NUL.
    return ShiftedDown(DelimiterBitsOfBlock(LoadUpTo16(data, text.size()), '\0', '\0'), at);
  }
  // At either end of the text the block is one that lies wholly inside it.
  const std::size_t from = at == 0 ? 0 : text.size() - kDelimiterBlock;
  const std::size_t after = from + kDelimiterBlock;
  const DelimiterBits bits =
      DelimiterBitsOfBlock(BlockAt(data + from), from > 0 ? data[from - 1] : '\0',
                           after < text.size() ? data[after] : '\0');
  return ShiftedDown(bits, at - from);
#else
  return DelimiterBitsScalar(text, at);
#endif
}

// The first "%" at or after `from`, or text.size(); the last "%" before `end`, or
// text.size(). Where "%" stand a few bytes apart, as in a line of glued delimiters, a call
// to the library's search costs more than the bytes between them: the sixteen bytes next to
// the place are looked at first, a block at a time with SSE2.
inline std::size_t NextPercentScalar(std::string_view text, std::size_t from) {
  return NextByte(text, from, '%');
}

inline std::size_t LastPercentScalar(std::string_view text, std::size_t end) {
  const void* found = end == 0 ? nullptr : memrchr(text.data(), '%', end);
  return found ? static_cast<const char*>(found) - text.data() : text.size();
}

#if defined(__SSE2__)
inline std::uint32_t PercentsOfBlock(const char* at) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('%'))));
}

inline std::size_t NextPercentInBlocks(std::string_view text, std::size_t from) {
  if (from + kDelimiterBlock > text.size()) return NextPercentScalar(text, from);
  if (const std::uint32_t found = PercentsOfBlock(text.data() + from)) {
    return from + static_cast<std::size_t>(std::countr_zero(found));
  }
  return NextPercentScalar(text, from + kDelimiterBlock);
}

inline std::size_t LastPercentInBlocks(std::string_view text, std::size_t end) {
  if (end < kDelimiterBlock) return LastPercentScalar(text, end);
  const std::size_t start = end - kDelimiterBlock;
  if (const std::uint32_t found = PercentsOfBlock(text.data() + start)) {
    return start + static_cast<std::size_t>(std::bit_width(found)) - 1;
  }
  return LastPercentScalar(text, start);
}
#endif

inline std::size_t NextPercent(std::string_view text, std::size_t from) {
#if defined(__SSE2__)
  return NextPercentInBlocks(text, from);
#else
  return NextPercentScalar(text, from);
#endif
}

inline std::size_t LastPercent(std::string_view text, std::size_t end) {
#if defined(__SSE2__)
  return LastPercentInBlocks(text, end);
#else
  return LastPercentScalar(text, end);
#endif
}

// Whether the "%" at `at` has "<" before it or ">" after it: the only "%" a delimiter rule
// looks at.
inline bool IsDelimiterPercent(std::string_view text, std::size_t at) {
  return (at > 0 && text[at - 1] == '<') || (at + 1 < text.size() && text[at + 1] == '>');
}

// The first delimiter "%" after the plain "%" at `at`, or text.size().
std::size_t NextDelimiterPercentAfter(std::string_view text, std::size_t at);

// The last delimiter "%" before the plain "%" at `at`, or text.size().
std::size_t LastDelimiterPercentBefore(std::string_view text, std::size_t at);

// The first delimiter "%" at or after `from`, or text.size().
inline std::size_t NextDelimiterPercent(std::string_view text, std::size_t from) {
  const std::size_t at = NextPercent(text, from);
  if (at == text.size() || IsDelimiterPercent(text, at)) return at;
  return NextDelimiterPercentAfter(text, at);
}

// The last delimiter "%" before `end`, or text.size() when there is none.
inline std::size_t LastDelimiterPercent(std::string_view text, std::size_t end) {
  if (end == 0) return text.size();
  // Where "%" stand close together, the byte before the place is often the next.
  const std::size_t at = text[end - 1] == '%' ? end - 1 : LastPercent(text, end);
  if (at == text.size()) return at;
  return IsDelimiterPercent(text, at) ? at : LastDelimiterPercentBefore(text, at);
}

}  // namespace quellin
