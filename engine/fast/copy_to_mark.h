// Writing a line into the result and finding, in the same reading, the first place the
// restoring acts on (see RestoringMarks): most lines hold none, and reading each byte once,
// where the line stands, costs less than searching the copy just written, whose narrow stores
// a wide load would have to wait for. On the way every plain delimiter's stand-in gets its "%"
// back. No byte past the line's end is read and none past its copy's end is written.
//
// With SSE2 a line of up to 64 bytes is read as overlapping loads of a fixed size that cover
// it (its first and last 4, 8, 16 or 32 bytes); a longer one is copied whole and searched
// where it stands. Elsewhere, and for lines under four bytes, one byte at a time.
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

// The first shield stand-in or "endif" among the places in candidates (bit k for text[k]),
// or text.size().
inline std::size_t FirstMarkAmong(std::string_view text, std::uint64_t candidates) {
  for (; candidates != 0; candidates &= candidates - 1) {
    const std::size_t at = static_cast<std::size_t>(std::countr_zero(candidates));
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

// The lanes' bits of a text of n bytes, width <= n <= 2 * width, read as its first width
// bytes (lanes 0 to width - 1) and its last width bytes (the next width lanes), as places in
// the text: the overlap's places get the same bit from both.
struct PlaceBits {
  std::uint64_t shields = 0;
  std::uint64_t e = 0;
  std::uint64_t f = 0;

  void Add(LaneBits bits, unsigned first_lane) {
    shields |= std::uint64_t{bits.shields} << first_lane;
    e |= std::uint64_t{bits.e} << first_lane;
    f |= std::uint64_t{bits.f} << first_lane;
  }

  PlaceBits AsPlaces(std::size_t width, std::size_t n) const {
    return {Spread(shields, width, n), Spread(e, width, n), Spread(f, width, n)};
  }

  // The places worth a closer look: shield stand-ins, and an "e" with an "f" four places on.
  std::uint64_t Candidates() const { return shields | (e & (f >> 4)); }

 private:
  static std::uint64_t Spread(std::uint64_t lanes, std::size_t width, std::size_t n) {
    const std::uint64_t half = (std::uint64_t{1} << width) - 1;  // width < 64
    return (lanes & half) | ((lanes >> width) & half) << (n - width);
  }
};

inline __m128i Load(const char* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

inline void Store(char* at, __m128i bytes) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes);
}

// A word of 4 or 8 bytes in a block's first lanes, the others zero; and back.
template <std::size_t kWidth>
__m128i LoadWord(const char* at) {
  if constexpr (kWidth == 8) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
  } else {
    std::int32_t word;
    std::memcpy(&word, at, sizeof word);
    return _mm_cvtsi32_si128(word);
  }
}

template <std::size_t kWidth>
void StoreWord(char* at, __m128i bytes) {
  if constexpr (kWidth == 8) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(at), bytes);
  } else {
    const std::int32_t word = _mm_cvtsi128_si32(bytes);
    std::memcpy(at, &word, sizeof word);
  }
}

// Copies n bytes, 32 <= n <= 64, as four blocks: the first two and the last two.
inline PlaceBits CopyQuarters(char* to, const char* from, std::size_t n) {
  PlaceBits bits;
  const std::size_t starts[] = {0, 16, n - 32, n - 16};
  for (unsigned k = 0; k < 4; ++k) {
    const __m128i bytes = Load(from + starts[k]);
    Store(to + starts[k], WithPercents(bytes));
    bits.Add(BitsOf(bytes), 16 * k);
  }
  return bits.AsPlaces(32, n);
}

// Copies n bytes, 16 <= n <= 32, as its first and last block.
inline PlaceBits CopyHalves(char* to, const char* from, std::size_t n) {
  PlaceBits bits;
  const __m128i first = Load(from);
  const __m128i last = Load(from + n - 16);
  Store(to, WithPercents(first));
  Store(to + n - 16, WithPercents(last));
  bits.Add(BitsOf(first), 0);
  bits.Add(BitsOf(last), 16);
  return bits.AsPlaces(16, n);
}

// Copies n bytes, width <= n <= 2 * width, as its first and last word of width bytes (4 or
// 8), put side by side in one block.
template <std::size_t kWidth>
PlaceBits CopyWords(char* to, const char* from, std::size_t n) {
  static_assert(kWidth == 4 || kWidth == 8);
  const __m128i bytes =
      kWidth == 8 ? _mm_unpacklo_epi64(LoadWord<kWidth>(from), LoadWord<kWidth>(from + n - 8))
                  : _mm_unpacklo_epi32(LoadWord<kWidth>(from), LoadWord<kWidth>(from + n - 4));
  const __m128i copied = WithPercents(bytes);
  StoreWord<kWidth>(to, copied);
  StoreWord<kWidth>(to + n - kWidth, _mm_srli_si128(copied, kWidth));
  PlaceBits bits;
  bits.Add(BitsOf(bytes), 0);
  return bits.AsPlaces(kWidth, n);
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

// The longest text CopyShortToMark takes.
inline constexpr std::size_t kShortToMark = 64;

#if defined(__SSE2__)
// CopyToMarkBlocks for a text of at most kShortToMark bytes: it calls nothing.
inline std::size_t CopyShortToMarkBlocks(char* to, std::string_view text) {
  using namespace copy_to_mark_detail;
  const char* const from = text.data();
  const std::size_t n = text.size();
  if (n < 4) return CopyToMarkScalar(to, text);
  if (n < 8) return FirstMarkAmong(text, CopyWords<4>(to, from, n).Candidates());
  if (n < 16) return FirstMarkAmong(text, CopyWords<8>(to, from, n).Candidates());
  if (n <= 32) return FirstMarkAmong(text, CopyHalves(to, from, n).Candidates());
  return FirstMarkAmong(text, CopyQuarters(to, from, n).Candidates());
}

// Returns what CopyToMarkScalar returns, and copies at least the bytes before it: the bytes
// after it may be copied too, some without their "%".
inline std::size_t CopyToMarkBlocks(char* to, std::string_view text) {
  if (text.size() <= kShortToMark) return CopyShortToMarkBlocks(to, text);
  const char* const from = text.data();
  const std::size_t n = text.size();
  // Longer lines are few and long: the library copies them faster, and the search where the
  // line stands needs no store to wait for.
  bool percent = false;
  const std::size_t first = RestoringMarks().NextIn(text, 0, percent);
  std::memcpy(to, from, n);
  if (percent) std::replace(to, to + first, kPlainPercent, '%');
  return first;
}
#endif

// CopyToMark copies text to `to` with every plain delimiter's stand-in as "%", at least up to
// its first shield stand-in or "endif" in any letter case, and returns where that stands, or
// text.size() when there is none and the whole text is copied. CopyShortToMark does the same
// for a text of at most kShortToMark bytes, without a call.
#if defined(__SSE2__)
inline std::size_t CopyToMark(char* to, std::string_view text) {
  return CopyToMarkBlocks(to, text);
}
inline std::size_t CopyShortToMark(char* to, std::string_view text) {
  return CopyShortToMarkBlocks(to, text);
}
#else
inline std::size_t CopyToMark(char* to, std::string_view text) {
  return CopyToMarkScalar(to, text);
}
inline std::size_t CopyShortToMark(char* to, std::string_view text) {
  return CopyToMarkScalar(to, text);
}
#endif

}  // namespace quellin
