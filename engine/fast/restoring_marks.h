// Finding the next place the restoring acts on: a stand-in, or "endif" in any letter case
// (whether it stands as a word of its own is the caller's to see). Looking at the whole word
// keeps the search from stopping at every "en" of "Then" and "End". With SSE2 sixteen places
// are looked at together; elsewhere, and on lines shorter than a block, one byte at a time.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <cstddef>
#include <string_view>

#include "stand_ins.h"

namespace quellin {

class RestoringMarks {
  static constexpr std::size_t kAfter = 4;  // the bytes of "endif" after its "e"

 public:
  constexpr RestoringMarks() {
    for (const char c : {kShield, kPlainPercent, 'e', 'E'}) {
      looked_at_[static_cast<unsigned char>(c)] = true;
    }
  }

  // "endif" at `at`, in any letter case: the upper-case letters of the code page's table
  // that are ASCII letters are the ASCII letters alone.
  static bool IsEndifAt(std::string_view text, std::size_t at) {
    constexpr std::string_view kEndif = "endif";
    if (at + kEndif.size() > text.size()) return false;
    for (std::size_t k = 0; k < kEndif.size(); ++k) {
      if ((text[at + k] | 0x20) != kEndif[k]) return false;
    }
    return true;
  }

  // The position of the first shield stand-in or "endif" at or after `at`, or text.size().
  // A plain delimiter's stand-in is as long as the "%" it stands for, so that the search goes
  // on past it and only sets percent: always when one stands before the place returned, and
  // perhaps for one that stands a few bytes after it.
  std::size_t NextIn(std::string_view text, std::size_t at, bool& percent) const {
#if defined(__SSE2__)
    return NextInBlocks(text, at, percent);
#else
    return NextInScalar(text, at, percent);
#endif
  }

  // The portable path; the block path must find the same place.
  std::size_t NextInScalar(std::string_view text, std::size_t at, bool& percent) const {
    return NextInScalar(text, at, text.size(), percent);
  }

#if defined(__SSE2__)
  std::size_t NextInBlocks(std::string_view text, std::size_t at, bool& percent) const {
    const char* const data = text.data();
    // A block needs the four bytes after it, for an "endif" that starts in its last byte.
    for (; at + 16 + kAfter <= text.size(); at += 16) {
      const __m128i bytes = Load(data + at);
      if (!MayAct(bytes)) continue;
      const unsigned hits = Hits(bytes, Load(data + at + 1), Load(data + at + 2),
                                 Load(data + at + 3), Load(data + at + 4), 0xFFFF, percent);
      if (hits != 0) return at + static_cast<std::size_t>(__builtin_ctz(hits));
    }
    if (at >= text.size() || text.size() < 16) return NextInScalar(text, at, percent);
    // The last bytes: the text's last sixteen, of which those before `at` are left out; no
    // byte follows them. Up to three bytes before them are left from the blocks.
    const std::size_t base = text.size() - 16;
    if (at < base) {
      const std::size_t found = NextInScalar(text, at, base, percent);
      if (found < base) return found;
      at = base;
    }
    const __m128i bytes = Load(data + base);
    const unsigned hits =
        Hits(bytes, _mm_srli_si128(bytes, 1), _mm_srli_si128(bytes, 2), _mm_srli_si128(bytes, 3),
             _mm_srli_si128(bytes, 4), 0xFFFFu << (at - base), percent);
    return hits != 0 ? base + static_cast<std::size_t>(__builtin_ctz(hits)) : text.size();
  }
#endif

 private:
  // The first place in text[at, end) to act on, or end; an "endif" may run past end.
  std::size_t NextInScalar(std::string_view text, std::size_t at, std::size_t end,
                           bool& percent) const {
    for (; at < end; ++at) {
      const char c = text[at];
      if (!looked_at_[static_cast<unsigned char>(c)]) continue;
      if (c == kPlainPercent) {
        percent = true;
      } else if (c == kShield || IsEndifAt(text, at)) {
        return at;
      }
    }
    return end;
  }

#if defined(__SSE2__)
  static __m128i Load(const char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  }

  // The lanes that hold c in either letter case: setting bit 5 makes an ASCII capital small
  // and leaves a small letter as it is; no other byte becomes a small letter by it.
  static __m128i IsLetter(__m128i bytes, char c) {
    return _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), _mm_set1_epi8(c));
  }

  // Whether the block holds an "e" or a stand-in: most blocks without one are passed on this,
  // without loading the four blocks after them (Hits compares the same lanes again).
  static bool MayAct(__m128i bytes) {
    const __m128i stand_ins = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(kShield)),
                                           _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kPlainPercent)));
    return _mm_movemask_epi8(_mm_or_si128(IsLetter(bytes, 'e'), stand_ins)) != 0;
  }

  // The block's places to act on, among the lanes asked for; sets percent when the lanes
  // hold a plain delimiter's stand-in.
  static unsigned Hits(__m128i e, __m128i n, __m128i d, __m128i i, __m128i f, unsigned lanes,
                       bool& percent) {
    const __m128i word = _mm_and_si128(
        _mm_and_si128(IsLetter(e, 'e'), IsLetter(n, 'n')),
        _mm_and_si128(_mm_and_si128(IsLetter(d, 'd'), IsLetter(i, 'i')), IsLetter(f, 'f')));
    const __m128i shields = _mm_cmpeq_epi8(e, _mm_set1_epi8(kShield));
    const __m128i percents = _mm_cmpeq_epi8(e, _mm_set1_epi8(kPlainPercent));
    percent |= (static_cast<unsigned>(_mm_movemask_epi8(percents)) & lanes) != 0;
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(word, shields))) & lanes;
  }
#endif

  std::array<bool, 256> looked_at_{};  // the bytes that may start a place to act on
};

}  // namespace quellin
