// Finding the next byte that evening out white space acts on, with the quote count carried
// along: quotes only switch the rules on and off, so the search counts them a block at a time
// instead of stopping at each. With SSE2 sixteen bytes are looked at together; elsewhere, and
// for a text's last bytes, one byte at a time.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quellin {

class WhiteSpaceMarks {
 public:
  // mark_lead and mark_next: the first two bytes of a boundary mark run (the mark twice in a
  // one-byte encoding, the mark's two bytes in UTF-8).
  constexpr WhiteSpaceMarks(char mark_lead, char mark_next)
      : mark_lead_(mark_lead), mark_next_(mark_next) {
    for (const char c : {'"', '%', ' ', '\t', mark_lead})
      looked_at_[static_cast<unsigned char>(c)] = true;
  }

  // The position of the first byte at or after `at` that the stage acts on, or text.size():
  // anywhere, a "%" after "<" or before ">"; outside string literals, a TAB, a blank before
  // a blank or TAB, and the start of a run of boundary marks. quoted holds whether `at` stands
  // inside a string literal, and is left telling it for the position returned.
  std::size_t NextIn(std::string_view text, std::size_t at, bool& quoted) const {
#if defined(__SSE2__)
    return NextInBlocks(text, at, quoted);
#else
    return NextInScalar(text, at, quoted);
#endif
  }

  // The portable path; the block path must find the same place and quote state.
  std::size_t NextInScalar(std::string_view text, std::size_t at, bool& quoted) const {
    for (; at < text.size(); ++at) {
      const char c = text[at];
      if (!looked_at_[static_cast<unsigned char>(c)]) continue;
      if (c == '"') {
        quoted = !quoted;
        continue;
      }
      const char next = at + 1 < text.size() ? text[at + 1] : '\0';
      if (c == '%' && ((at > 0 && text[at - 1] == '<') || next == '>')) return at;
      if (quoted) continue;
      if (c == '\t' || (c == ' ' && (next == ' ' || next == '\t'))) return at;
      if (c == mark_lead_ && next == mark_next_) return at;
    }
    return at;
  }

#if defined(__SSE2__)
  std::size_t NextInBlocks(std::string_view text, std::size_t at, bool& quoted) const {
    const char* const data = text.data();
    // A block needs the byte before it and the byte after it.
    for (; at + 17 <= text.size(); at += 16) {
      const __m128i bytes = Load(data + at);
      const __m128i before = at > 0 ? Load(data + at - 1) : _mm_slli_si128(bytes, 1);
      if (const int hit = FirstHit(bytes, before, Load(data + at + 1), 0xFFFF, quoted); hit >= 0) {
        return at + static_cast<std::size_t>(hit);
      }
    }
    if (at >= text.size() || text.size() < 16) return NextInScalar(text, at, quoted);
    // The last bytes: the text's last sixteen, of which those before `at` are left out.
    const std::size_t base = text.size() - 16;
    const __m128i bytes = Load(data + base);
    const __m128i before = base > 0 ? Load(data + base - 1) : _mm_slli_si128(bytes, 1);
    const int hit =
        FirstHit(bytes, before, _mm_srli_si128(bytes, 1), 0xFFFFu << (at - base), quoted);
    return hit >= 0 ? base + static_cast<std::size_t>(hit) : text.size();
  }
#endif

 private:
#if defined(__SSE2__)
  static __m128i Load(const char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  }

  static __m128i Is(__m128i bytes, char c) {
    return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c));
  }

  static unsigned Mask(__m128i lanes) {
    return static_cast<unsigned>(_mm_movemask_epi8(lanes));
  }

  // The first of the block's bytes in `lanes` that the stage acts on, or -1; quoted goes on
  // to that byte, or past the block.
  int FirstHit(__m128i bytes, __m128i before, __m128i after, unsigned lanes, bool& quoted) const {
    const unsigned quotes = Mask(Is(bytes, '"')) & lanes;
    const unsigned anywhere = Mask(StrayPercents(bytes, before, after)) & lanes;
    const unsigned outside = Mask(OutsideQuotes(bytes, after)) & lanes;
    if ((anywhere | outside) != 0) {
      // Bit i of inside: an odd number of quotes up to byte i, counted with the state the
      // block starts in; for a byte that is no quote, whether it stands in a literal.
      const unsigned inside = PrefixParity(quotes) ^ (quoted ? 0xFFFFu : 0u);
      const unsigned hits = anywhere | (outside & ~inside);
      if (hits != 0) {
        const int first = __builtin_ctz(hits);
        quoted ^= __builtin_parity(quotes & ((1u << first) - 1)) != 0;
        return first;
      }
    }
    quoted ^= __builtin_parity(quotes) != 0;
    return -1;
  }

  static __m128i StrayPercents(__m128i bytes, __m128i before, __m128i after) {
    return _mm_and_si128(Is(bytes, '%'), _mm_or_si128(Is(before, '<'), Is(after, '>')));
  }

  __m128i OutsideQuotes(__m128i bytes, __m128i after) const {
    const __m128i blank_after = _mm_or_si128(Is(after, ' '), Is(after, '\t'));
    const __m128i blanks =
        _mm_or_si128(Is(bytes, '\t'), _mm_and_si128(Is(bytes, ' '), blank_after));
    const __m128i marks = _mm_and_si128(Is(bytes, mark_lead_), Is(after, mark_next_));
    return _mm_or_si128(blanks, marks);
  }

  // Bit i of the result: the parity of bits 0..i of bits.
  static unsigned PrefixParity(unsigned bits) {
    bits ^= bits << 1;
    bits ^= bits << 2;
    bits ^= bits << 4;
    bits ^= bits << 8;
    return bits & 0xFFFFu;
  }
#endif

  char mark_lead_;
  char mark_next_;
  std::array<bool, 256> looked_at_{};  // the bytes that may start something to act on
};

}  // namespace quellin
