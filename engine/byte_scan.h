// Finding the next byte worth a closer look, sixteen bytes at a time: the steps copy long
// stretches of ordinary text and stop only where a rule may apply.
#pragma once

#include <emmintrin.h>

#include <array>
#include <cstddef>
#include <string_view>

namespace quellin {

// A byte is marked when it is one of `alone`, or one of `lead` followed by one of `next`.
template <std::size_t Alone, std::size_t Lead, std::size_t Next>
struct ByteMarks {
  std::array<char, Alone> alone;
  std::array<char, Lead> lead;
  std::array<char, Next> next;
};

namespace detail {

template <std::size_t N>
inline __m128i AnyOf(__m128i bytes, const std::array<char, N>& set) {
  __m128i hit = _mm_setzero_si128();
  for (const char c : set) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)));
  return hit;
}

template <std::size_t N>
inline bool IsOneOf(char c, const std::array<char, N>& set) {
  for (const char s : set) {
    if (c == s) return true;
  }
  return false;
}

}  // namespace detail

// The position of the first marked byte at or after `at`, or text.size().
template <std::size_t A, std::size_t L, std::size_t N>
std::size_t NextMarked(std::string_view text, std::size_t at, const ByteMarks<A, L, N>& marks) {
  const char* const data = text.data();
  // A whole block needs the byte after it too, for the lead-next pairs.
  while (at + 17 <= text.size()) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 1));
    const __m128i pairs =
        _mm_and_si128(detail::AnyOf(bytes, marks.lead), detail::AnyOf(after, marks.next));
    const int hits = _mm_movemask_epi8(_mm_or_si128(detail::AnyOf(bytes, marks.alone), pairs));
    if (hits != 0) return at + __builtin_ctz(static_cast<unsigned>(hits));
    at += 16;
  }
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (detail::IsOneOf(c, marks.alone)) return at;
    if (detail::IsOneOf(c, marks.lead) && at + 1 < text.size() &&
        detail::IsOneOf(text[at + 1], marks.next)) {
      return at;
    }
  }
  return at;
}

}  // namespace quellin
