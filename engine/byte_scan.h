// Finding the next byte worth a closer look, sixteen bytes at a time: the steps copy long
// stretches of ordinary text and stop only where a rule may apply.
#pragma once

#include <emmintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quellin {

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
    const char* const data = text.data();
    // Where marked bytes stand close together, the next one is often the very next byte: one
    // look at the table finds it without loading a block.
    if (at < text.size() && (KindOf(data[at]) & kAlone)) return at;
    // A whole block needs the byte after it too, for the lead-next pairs.
    while (at + 17 <= text.size()) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
      const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 1));
      const __m128i pairs = _mm_and_si128(AnyOf(bytes, lead_), AnyOf(after, next_));
      const int hits = _mm_movemask_epi8(_mm_or_si128(AnyOf(bytes, alone_), pairs));
      if (hits != 0) return at + __builtin_ctz(static_cast<unsigned>(hits));
      at += 16;
    }
    for (; at < text.size(); ++at) {
      const std::uint8_t kind = KindOf(text[at]);
      if (kind & kAlone) return at;
      if ((kind & kLead) && at + 1 < text.size() && (KindOf(text[at + 1]) & kNext)) return at;
    }
    return at;
  }

 private:
  static constexpr std::uint8_t kAlone = 1;
  static constexpr std::uint8_t kLead = 2;
  static constexpr std::uint8_t kNext = 4;

  template <std::size_t N>
  static __m128i AnyOf(__m128i bytes, const std::array<char, N>& set) {
    __m128i hit = _mm_setzero_si128();
    for (const char c : set) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)));
    return hit;
  }

  std::uint8_t KindOf(char c) const { return kinds_[static_cast<unsigned char>(c)]; }

  std::array<char, Alone> alone_;
  std::array<char, Lead> lead_;
  std::array<char, Next> next_;
  std::array<std::uint8_t, 256> kinds_{};
};

}  // namespace quellin
