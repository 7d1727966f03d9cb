// Finding the next byte worth a closer look, sixteen bytes at a time: the steps copy long
// stretches of ordinary text and stop only where a rule may apply. With SSE2 (every x86-64
// processor) the bytes are compared a block at a time; elsewhere the portable path alone runs.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quellin {

// The position of the first c at or after `at`, or text.size(). A c right at `at` is found
// without a search: where c stands packed, a call per byte would cost more than the byte.
inline std::size_t NextByte(std::string_view text, std::size_t at, char c) {
  if (at >= text.size()) return text.size();
  if (text[at] == c) return at;
  const void* found = std::memchr(text.data() + at, c, text.size() - at);
  return found ? static_cast<const char*>(found) - text.data() : text.size();
}

// A byte is marked when it is one of `alone`, or one of `lead` followed by one of `next`.
template <std::size_t Alone, std::size_t Lead, std::size_t Next>
class ByteMarks {
 public:
  constexpr ByteMarks(std::array<char, Alone> alone, std::array<char, Lead> lead,
                      std::array<char, Next> next)
      : alone_(alone), lead_(lead), next_(next) {
    for (const char c : alone) kinds_[static_cast<unsigned char>(c)] |= kAlone;
    for (const char c : lead) kinds_[static_cast<unsigned char>(c)] |= kLead;
    for (const char c : next) kinds_[static_cast<unsigned char>(c)] |= kNext;
  }

  // The position of the first marked byte at or after `at`, or text.size().
  std::size_t NextIn(std::string_view text, std::size_t at) const {
#if defined(__SSE2__)
    return NextInBlocks(text, at);
#else
    return NextInScalar(text, at);
#endif
  }

  // The portable path, one byte at a time; the block path must find the same.
  std::size_t NextInScalar(std::string_view text, std::size_t at) const {
    for (; at < text.size(); ++at) {
      if (MarkedAt(text, at)) return at;
    }
    return at;
  }

#if defined(__SSE2__)
  std::size_t NextInBlocks(std::string_view text, std::size_t at) const {
    const char* const data = text.data();
    // Where marked bytes stand close together, the next one is often the very next byte: one
    // look at the table finds it without loading a block.
    if (at < text.size() && (KindOf(data[at]) & kAlone)) return at;
    // A whole block needs the byte after it too, for the lead-next pairs.
    while (at + 17 <= text.size()) {
      const int hits = Hits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at)),
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 1)));
      if (hits != 0) return at + __builtin_ctz(static_cast<unsigned>(hits));
      at += 16;
    }
    return NextInScalar(text, at);
  }
#endif

 private:
  static constexpr std::uint8_t kAlone = 1;
  static constexpr std::uint8_t kLead = 2;
  static constexpr std::uint8_t kNext = 4;

  bool MarkedAt(std::string_view text, std::size_t at) const {
    const std::uint8_t kind = KindOf(text[at]);
    if (kind & kAlone) return true;
    return (kind & kLead) && at + 1 < text.size() && (KindOf(text[at + 1]) & kNext);
  }

#if defined(__SSE2__)
  int Hits(__m128i bytes, __m128i after) const {
    const __m128i pairs = _mm_and_si128(AnyOf(bytes, lead_), AnyOf(after, next_));
    return _mm_movemask_epi8(_mm_or_si128(AnyOf(bytes, alone_), pairs));
  }

  template <std::size_t N>
  static __m128i AnyOf(__m128i bytes, const std::array<char, N>& set) {
    __m128i hit = _mm_setzero_si128();
    for (const char c : set) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)));
    return hit;
  }
#endif

  std::uint8_t KindOf(char c) const {
    return kinds_[static_cast<unsigned char>(c)];
  }

  std::array<char, Alone> alone_;
  std::array<char, Lead> lead_;
  std::array<char, Next> next_;
  std::array<std::uint8_t, 256> kinds_{};
};

}  // namespace quellin
