// A line's margins: the blanks and TABs it begins with (its indentation as it came) and the
// bytes up to the blank that the trim takes from its start. Measured sixteen bytes at a time
// with SSE2, one at a time elsewhere: most lines begin with a few of them.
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

inline constexpr std::size_t kMarginBlock = 16;

// Bit k stands for bytes[k], of sixteen.
struct MarginBits {
  std::uint32_t indent = 0;   // a blank or a TAB
  std::uint32_t trimmed = 0;  // a byte up to the blank

  bool operator==(const MarginBits&) const = default;
};

// The portable path; the block path must give the same.
inline MarginBits MarginBitsScalar(const char* bytes) {
  MarginBits bits;
  for (std::size_t k = 0; k < kMarginBlock; ++k) {
    const auto c = static_cast<unsigned char>(bytes[k]);
    if (c == ' ' || c == '\t') bits.indent |= std::uint32_t{1} << k;
    if (c <= ' ') bits.trimmed |= std::uint32_t{1} << k;
  }
  return bits;
}

#if defined(__SSE2__)
inline MarginBits MarginBitsInLanes(const char* bytes) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i indent =
      _mm_or_si128(_mm_cmpeq_epi8(v, blank), _mm_cmpeq_epi8(v, _mm_set1_epi8('\t')));
  const __m128i trimmed = _mm_cmpeq_epi8(_mm_min_epu8(v, blank), v);  // unsigned v <= ' '
  return {static_cast<std::uint32_t>(_mm_movemask_epi8(indent)),
          static_cast<std::uint32_t>(_mm_movemask_epi8(trimmed))};
}
#endif

inline MarginBits MarginBitsOf(const char* bytes) {
#if defined(__SSE2__)
  return MarginBitsInLanes(bytes);
#else
  return MarginBitsScalar(bytes);
#endif
}

struct LineMargins {
  std::size_t indent = 0;   // the blanks and TABs the line begins with
  std::size_t trimmed = 0;  // the bytes up to the blank it begins with, the indent among them
};

// The margins of a line that lies in a text ending at readable_end, block by block.
inline LineMargins MarginsByBlocks(std::string_view line, const char* readable_end) {
  LineMargins margins;
  bool in_indent = true;
  for (std::size_t at = 0; at < line.size(); at += kMarginBlock) {
    std::array<char, kMarginBlock> copy;
    const MarginBits bits = MarginBitsOf(ReadableBytes(line.data() + at, readable_end, copy));
    const auto run = [&](std::uint32_t mask) {
      const std::size_t length = static_cast<std::size_t>(std::countr_one(mask));
      return length < line.size() - at ? length : line.size() - at;
    };
    if (in_indent) {
      const std::size_t indent = run(bits.indent);
      margins.indent = at + indent;
      in_indent = indent == kMarginBlock;
    }
    const std::size_t trimmed = run(bits.trimmed);
    margins.trimmed = at + trimmed;
    if (trimmed < kMarginBlock) break;
  }
  return margins;
}

// The text holds no NUL and no line break inside a line, so every byte up to the blank that
// the trim takes is one a later rule has no use for. Most lines' margins end in their first
// block, and the bytes after a short line's end (its break) end them too.
inline LineMargins MarginsOf(std::string_view line, const char* readable_end) {
  if (readable_end - line.data() >= static_cast<std::ptrdiff_t>(kMarginBlock)) {
    const MarginBits bits = MarginBitsOf(line.data());
    const auto trimmed = static_cast<std::size_t>(std::countr_one(bits.trimmed));
    if (trimmed < kMarginBlock) {
      const auto indent = static_cast<std::size_t>(std::countr_one(bits.indent));
      return {indent < line.size() ? indent : line.size(),
              trimmed < line.size() ? trimmed : line.size()};
    }
  }
  return MarginsByBlocks(line, readable_end);
}

}  // namespace quellin
