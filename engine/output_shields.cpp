#include "output_shields.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif


namespace quellin {

namespace {

constexpr std::size_t kStretch = 64;

// What the planning looks at in a stretch of up to sixty-four bytes: bit k stands for
// text[from + k].
struct StretchBits {
  std::uint64_t nuls = 0;
  std::uint64_t openings = 0;  // "%" after "<"
  std::uint64_t closings = 0;  // "%" before ">"
  std::uint64_t equals = 0;    // "%" before "="
};

// Whether the 64 bytes from `at` hold neither "%" nor NUL, as most stretches of a page: eight
// words at a time, each byte compared by subtracting one from it and from its difference to
// "%" (a byte that was zero gets its high bit).
bool NoPercentOrNulIn(const char* at) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  std::uint64_t found = 0;
  for (std::size_t k = 0; k < kStretch; k += 8) {
    std::uint64_t word;
    std::memcpy(&word, at + k, sizeof word);
    const std::uint64_t percents = word ^ (kOnes * '%');
    found |= ((word - kOnes) & ~word) | ((percents - kOnes) & ~percents);
  }
  return (found & kHighs) == 0;
}

// The portable path, a byte at a time for the bytes in [from, end); the block path must give
// the same. A byte before the text or after its end reads as NUL.
StretchBits StretchBitsScalar(std::string_view text, std::size_t from, std::size_t end) {
  StretchBits bits;
  if (end - from == kStretch && NoPercentOrNulIn(text.data() + from)) return bits;
  for (std::size_t k = from; k < end; ++k) {
    const std::uint64_t bit = std::uint64_t{1} << (k - from);
    if (text[k] == '\0') bits.nuls |= bit;
    if (text[k] != '%') continue;
    const char before = k > 0 ? text[k - 1] : '\0';
    const char after = k + 1 < text.size() ? text[k + 1] : '\0';
    if (before == '<') bits.openings |= bit;
    if (after == '>') bits.closings |= bit;
    if (after == '=') bits.equals |= bit;
  }
  return bits;
}

#if defined(__SSE2__)
// Sixty-four bytes from `at` with a byte before and after them, sixteen at a time: each block
// beside the same block one byte back and one byte on tells the neighbours of its "%".
StretchBits StretchBitsBlocks(const char* at) {
  const auto load = [at](std::ptrdiff_t k) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + k));
  };
  const auto is = [](__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
  const auto percent_or_nul = [&](std::ptrdiff_t k) {
    const __m128i v = load(k);
    return _mm_or_si128(is(v, '%'), is(v, '\0'));
  };
  StretchBits bits;
  const __m128i any = _mm_or_si128(_mm_or_si128(percent_or_nul(0), percent_or_nul(16)),
                                   _mm_or_si128(percent_or_nul(32), percent_or_nul(48)));
  if (_mm_movemask_epi8(any) == 0) return bits;
  const auto mask = [](__m128i hits, std::ptrdiff_t k) {
    return std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(hits))} << k;
  };
  for (std::ptrdiff_t k = 0; k < static_cast<std::ptrdiff_t>(kStretch); k += 16) {
    const __m128i v = load(k);
    const __m128i next = load(k + 1);
    const __m128i percents = is(v, '%');
    bits.nuls |= mask(is(v, '\0'), k);
    bits.openings |= mask(_mm_and_si128(percents, is(load(k - 1), '<')), k);
    bits.closings |= mask(_mm_and_si128(percents, is(next, '>')), k);
    bits.equals |= mask(_mm_and_si128(percents, is(next, '=')), k);
  }
  return bits;
}
#endif

StretchBits StretchBitsAt(std::string_view text, std::size_t from, std::size_t end) {
#if defined(__SSE2__)
  if (end - from == kStretch && from > 0 && end < text.size()) {
    return StretchBitsBlocks(text.data() + from);
  }
#endif
  return StretchBitsScalar(text, from, end);
}

// Bits up to the first NUL of the stretch, when it holds one.
std::uint64_t BeforeNul(const StretchBits& bits) {
  return bits.nuls == 0 ? ~std::uint64_t{0} : (bits.nuls & -bits.nuls) - 1;
}

// The stretches of a text from `from` on, sixty-four bytes each, up to its first NUL.
template <class Visit>
void ForwardStretches(std::string_view text, std::size_t from, Visit visit) {
  for (; from < text.size(); from += kStretch) {
    const std::size_t end = std::min(from + kStretch, text.size());
    const StretchBits bits = StretchBitsAt(text, from, end);
    if (!visit(bits, BeforeNul(bits), end - from) || bits.nuls != 0) return;
  }
}

}  // namespace

bool ShieldPlanner::HoldsOpening() const {
  bool holds = false;
  ForwardStretches(text_, 0, [&](const StretchBits& bits, std::uint64_t kept, std::size_t) {
    holds = (bits.openings & kept) != 0;
    return !holds;
  });
  return holds;
}

// Most "<%=" are closed a few bytes on; the readings of two shields never overlap, and once a
// reading met the end, every later "<%=" is known to close nowhere.
bool ShieldPlanner::TakeOpening(const char* percent) {
  if (closed_nowhere_from_ != nullptr && percent >= closed_nowhere_from_) return false;
  bool closed = false;
  ForwardStretches(text_, static_cast<std::size_t>(percent - text_.data()) + 1,
                   [&](const StretchBits& bits, std::uint64_t kept, std::size_t) {
                     closed = (bits.closings & kept) != 0;
                     return !closed;
                   });
  if (!closed) closed_nowhere_from_ = percent;
  open_ = closed;
  return closed;
}

bool ShieldPlanner::NoneIn(std::string_view line) const {
  if (open_) return false;
  bool none = true;
  ForwardStretches(line, 0, [&](const StretchBits& bits, std::uint64_t kept, std::size_t) {
    none = (bits.openings & bits.equals & kept) == 0;
    return none;
  });
  return none;
}

}  // namespace quellin
