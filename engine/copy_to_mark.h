// Writing a line into the result and finding, in the same reading, the first place the
// restoring acts on (see RestoringMarks): most lines hold none, and reading each byte once,
// where the line stands, costs less than searching the copy just written, whose narrow stores
// a wide load would have to wait for. On the way every plain delimiter's stand-in gets its "%"
// back. No byte past the line's end is read and none past its copy's end is written.
//
// With SSE2 a line of up to 64 bytes is read as four loads of a fixed size that cover it and
// may overlap (four words of four bytes up to 16 bytes, four blocks of sixteen above), so that
// its length costs few branches; a longer line is read 64 bytes at a time, and one under four
// bytes as its first, middle and last byte. Elsewhere one byte at a time.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "restoring_marks.h"
#include "stand_ins.h"

namespace quellin {

namespace copy_to_mark_detail {

inline char WithPercent(char c) {
  return c == kPlainPercent ? '%' : c;
}

// The first shield stand-in or "endif" among the places in candidates (bit k for
// text[base + k]), or text.size().
std::size_t FirstMarkAmong(std::string_view text, std::size_t base, std::uint64_t candidates);

// The same, without a call for a line that holds no candidate, as most lines do.
inline std::size_t MarkOrEnd(std::string_view text, std::size_t base, std::uint64_t candidates) {
  return candidates == 0 ? text.size() : FirstMarkAmong(text, base, candidates);
}

#if defined(__SSE2__)

// The lanes of a block that matter, one bit each.
struct LaneBits {
  unsigned shields;
  unsigned e;  // "e" or "E"
  unsigned f;  // "f" or "F"
};

inline LaneBits BitsOf(__m128i bytes) {
  // Setting bit 5 makes an ASCII capital small and no other byte a small letter.
  const __m128i small = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
  return {static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128()))),
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(small, _mm_set1_epi8('e')))),
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(small, _mm_set1_epi8('f'))))};
}
static_assert(kShield == '\0', "BitsOf compares with zero");

// The block with every plain delimiter's stand-in made "%" again.
inline __m128i WithPercents(__m128i bytes) {
  const __m128i stand_ins = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kPlainPercent));
  return _mm_add_epi8(bytes, _mm_and_si128(stand_ins, _mm_set1_epi8('%' - kPlainPercent)));
}

// The places in a text of up to 64 bytes worth a closer look, one bit each, gathered from
// blocks or words that may overlap: an overlap's places get the same bit from both.
struct PlaceBits {
  std::uint64_t shields = 0;
  std::uint64_t e = 0;
  std::uint64_t f = 0;

  // The places worth a closer look: shield stand-ins, and an "e" with an "f" four places on.
  std::uint64_t Candidates() const { return shields | (e & (f >> 4)); }
};

// Where four pieces of `width` bytes start that cover n bytes, width <= n <= 4 * width,
// none past the end: at 0, width, 2 * width and last, where the last piece ends, none after
// it. The smaller of two is taken without a branch (a conditional move): which it is depends
// on the line's length.
struct FourStarts {
  explicit FourStarts(std::size_t n, std::size_t width)
      : last(n - width), second(std::min(last, width)), third(std::min(last, 2 * width)) {}
  std::size_t last;
  std::size_t second;
  std::size_t third;
};

inline __m128i Load(const char* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

inline void Store(char* at, __m128i bytes) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes);
}

// Copies the block at `start` and adds its bits.
inline void CopyBlock(char* to, const char* from, std::size_t start, PlaceBits& places) {
  const __m128i bytes = Load(from + start);
  Store(to + start, WithPercents(bytes));
  const LaneBits bits = BitsOf(bytes);
  places.shields |= std::uint64_t{bits.shields} << start;
  places.e |= std::uint64_t{bits.e} << start;
  places.f |= std::uint64_t{bits.f} << start;
}

// Copies n bytes, 16 <= n <= 64, as four blocks that may overlap.
inline PlaceBits CopyBlocks(char* to, const char* from, std::size_t n) {
  const FourStarts starts(n, 16);
  PlaceBits places;
  CopyBlock(to, from, 0, places);
  CopyBlock(to, from, starts.second, places);
  CopyBlock(to, from, starts.third, places);
  CopyBlock(to, from, starts.last, places);
  return places;
}

inline __m128i LoadWord(const char* at) {
  std::int32_t word;
  std::memcpy(&word, at, sizeof word);
  return _mm_cvtsi32_si128(word);
}

// Stores the block's first four lanes at `at`.
inline void StoreWord(char* at, __m128i bytes) {
  const std::int32_t word = _mm_cvtsi128_si32(bytes);
  std::memcpy(at, &word, sizeof word);
}

// Copies n bytes, 4 <= n <= 16, as four words of four bytes that may overlap, read into one
// block side by side; returns the candidates (see PlaceBits).
inline std::uint64_t CopyWords(char* to, const char* from, std::size_t n) {
  const FourStarts starts(n, 4);
  const __m128i bytes = _mm_unpacklo_epi64(
      _mm_unpacklo_epi32(LoadWord(from), LoadWord(from + starts.second)),
      _mm_unpacklo_epi32(LoadWord(from + starts.third), LoadWord(from + starts.last)));
  const __m128i copied = WithPercents(bytes);
  StoreWord(to, copied);
  StoreWord(to + starts.second, _mm_shuffle_epi32(copied, 1));
  StoreWord(to + starts.third, _mm_shuffle_epi32(copied, 2));
  StoreWord(to + starts.last, _mm_shuffle_epi32(copied, 3));
  // The three kinds of bits side by side, so that each word's four places move at once.
  const LaneBits bits = BitsOf(bytes);
  const std::uint64_t lanes =
      bits.shields | std::uint64_t{bits.e} << 16 | std::uint64_t{bits.f} << 32;
  constexpr std::uint64_t kWord = 0x0000000F000F000Fu;
  const std::uint64_t places = (lanes & kWord) | ((lanes >> 4) & kWord) << starts.second |
                               ((lanes >> 8) & kWord) << starts.third |
                               ((lanes >> 12) & kWord) << starts.last;
  return (places | ((places >> 16) & (places >> 36))) & 0xFFFF;
}

#endif

}  // namespace copy_to_mark_detail

// The portable path, one byte at a time: copies the whole text and returns where its first
// mark stands, or text.size().
std::size_t CopyToMarkScalar(char* to, std::string_view text);

// Copies a text of up to three bytes, too short for "endif", as its first, middle and last
// byte.
inline std::size_t CopyFewBytes(char* to, std::string_view text) {
  using namespace copy_to_mark_detail;
  const std::size_t n = text.size();
  if (n == 0) return 0;
  const std::size_t middle = n / 2;
  const char first = text[0];
  const char second = text[middle];
  const char last = text[n - 1];
  to[0] = WithPercent(first);
  to[middle] = WithPercent(second);
  to[n - 1] = WithPercent(last);
  if (first == kShield) return 0;
  if (second == kShield) return middle;
  return last == kShield ? n - 1 : n;
}

#if defined(__SSE2__)
// A text of more than 64 bytes, 64 bytes at a time.
std::size_t CopyLongToMark(char* to, std::string_view text);

// Returns what CopyToMarkScalar returns, and copies at least the bytes before it: those up to
// the end of the 64 bytes in which the mark stands may be copied too.
inline std::size_t CopyToMarkBlocks(char* to, std::string_view text) {
  using namespace copy_to_mark_detail;
  const char* const from = text.data();
  const std::size_t n = text.size();
  if (n < 4) return CopyFewBytes(to, text);
  if (n < 16) return MarkOrEnd(text, 0, CopyWords(to, from, n));
  if (n <= 64) return MarkOrEnd(text, 0, CopyBlocks(to, from, n).Candidates());
  return CopyLongToMark(to, text);
}
#endif

// Copies text to `to` with every plain delimiter's stand-in as "%", at least up to its first
// shield stand-in or "endif" in any letter case, and returns where that stands, or
// text.size() when there is none and the whole text is copied.
inline std::size_t CopyToMark(char* to, std::string_view text) {
#if defined(__SSE2__)
  return CopyToMarkBlocks(to, text);
#else
  return CopyToMarkScalar(to, text);
#endif
}

}  // namespace quellin
