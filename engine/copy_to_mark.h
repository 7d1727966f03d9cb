// Writing a line into the result and finding, in the same reading, the first place the
// restoring acts on (see RestoringMarks): most lines hold none, and reading each byte once,
// where the line stands, costs less than searching the copy just written, whose narrow stores
// a wide load would have to wait for. On the way every plain delimiter's stand-in gets its "%"
// back. No byte past the line's end is read and none past its copy's end is written.
//
// With SSE2 a line of up to 64 bytes is read as four loads of a fixed size that cover it and
// may overlap (four words of four bytes up to 16 bytes, four blocks of sixteen above), so that
// its length costs few branches; a longer line is read 64 bytes at a time. Elsewhere, and for
// lines under four bytes, one byte at a time.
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
inline std::size_t FirstMarkAmong(std::string_view text, std::size_t base,
                                  std::uint64_t candidates) {
  for (; candidates != 0; candidates &= candidates - 1) {
    const std::size_t at = base + static_cast<std::size_t>(std::countr_zero(candidates));
    if (text[at] == kShield || RestoringMarks::IsEndifAt(text, at)) return at;
  }
  return text.size();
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

// The smaller of a and b, without a branch: which it is depends on the line's length.
inline std::size_t Least(std::size_t a, std::size_t b) {
  const std::size_t b_less = std::size_t{0} - std::size_t{b < a};
  return (b & b_less) | (a & ~b_less);
}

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

// Copies n bytes, 16 <= n <= 64, as four blocks that may overlap, none past the end.
inline PlaceBits CopyBlocks(char* to, const char* from, std::size_t n) {
  const std::size_t last = n - 16;
  PlaceBits places;
  CopyBlock(to, from, 0, places);
  CopyBlock(to, from, Least(16, last), places);
  CopyBlock(to, from, Least(32, last), places);
  CopyBlock(to, from, last, places);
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

// Copies n bytes, 4 <= n <= 16, as four words of four bytes that may overlap, none past the
// end, read into one block side by side.
inline PlaceBits CopyWords(char* to, const char* from, std::size_t n) {
  const std::size_t last = n - 4;
  const std::size_t second = Least(4, last);
  const std::size_t third = Least(8, last);
  const __m128i bytes =
      _mm_unpacklo_epi64(_mm_unpacklo_epi32(LoadWord(from), LoadWord(from + second)),
                         _mm_unpacklo_epi32(LoadWord(from + third), LoadWord(from + last)));
  const __m128i copied = WithPercents(bytes);
  StoreWord(to, copied);
  StoreWord(to + second, _mm_shuffle_epi32(copied, 1));
  StoreWord(to + third, _mm_shuffle_epi32(copied, 2));
  StoreWord(to + last, _mm_shuffle_epi32(copied, 3));
  // The three kinds of bits side by side, so that each word's four places move at once.
  const LaneBits bits = BitsOf(bytes);
  const std::uint64_t lanes =
      bits.shields | std::uint64_t{bits.e} << 16 | std::uint64_t{bits.f} << 32;
  constexpr std::uint64_t kWord = 0x0000000F000F000Fu;
  const std::uint64_t places = (lanes & kWord) | ((lanes >> 4) & kWord) << second |
                               ((lanes >> 8) & kWord) << third | ((lanes >> 12) & kWord) << last;
  return {places & 0xFFFF, (places >> 16) & 0xFFFF, places >> 32};
}

#endif

}  // namespace copy_to_mark_detail

// The portable path, one byte at a time: copies the whole text and returns where its first
// mark stands, or text.size().
inline std::size_t CopyToMarkScalar(char* to, std::string_view text) {
  using namespace copy_to_mark_detail;
  std::size_t first = text.size();
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    to[at] = WithPercent(c);
    if (first == text.size() && (c == kShield || RestoringMarks::IsEndifAt(text, at))) {
      first = at;
    }
  }
  return first;
}

#if defined(__SSE2__)
// Returns what CopyToMarkScalar returns, and copies at least the bytes before it: those up to
// the end of the 64 bytes in which the mark stands may be copied too.
inline std::size_t CopyToMarkBlocks(char* to, std::string_view text) {
  using namespace copy_to_mark_detail;
  const char* const from = text.data();
  const std::size_t n = text.size();
  if (n < 4) return CopyToMarkScalar(to, text);
  if (n < 16) return FirstMarkAmong(text, 0, CopyWords(to, from, n).Candidates());
  if (n <= 64) return FirstMarkAmong(text, 0, CopyBlocks(to, from, n).Candidates());
  // 64 bytes at a time, the last 64 ending at the text's end. An "e" in the last four places
  // before the next 64 may start an "endif" whose "f" is not yet read: it is looked at closer.
  constexpr std::uint64_t kLastFour = std::uint64_t{0xF} << 60;
  for (std::size_t base = 0;; base += 64) {
    const bool last = base + 64 >= n;
    if (last) base = n - 64;
    const PlaceBits bits = CopyBlocks(to + base, from + base, 64);
    const std::uint64_t candidates = bits.Candidates() | (last ? 0 : bits.e & kLastFour);
    if (candidates != 0) {
      const std::size_t found = FirstMarkAmong(text, base, candidates);
      if (found != n) return found;
    }
    if (last) return n;
  }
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
