// The lines of a text, each with whether it holds a "%": the line ends and the "%" are found
// sixty-four bytes at a time, so that a typical line of twenty bytes costs a few bit steps
// instead of a search of its own. The text ends at its first NUL, which is found in the same
// reading. With SSE2 the bytes are compared sixteen at a time; elsewhere one at a time.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quellin {

// Bit k of each mask stands for the k-th byte of a stretch of sixty-four.
struct LineMasks {
  std::uint64_t breaks = 0;    // CR or LF
  std::uint64_t percents = 0;  // "%"
  std::uint64_t nuls = 0;

  bool operator==(const LineMasks&) const = default;
};

inline constexpr std::size_t kLineStretch = 64;

// The portable path; the block path must give the same.
inline LineMasks LineMasksScalar(const char* bytes) {
  LineMasks masks;
  for (std::size_t k = 0; k < kLineStretch; ++k) {
    const std::uint64_t bit = std::uint64_t{1} << k;
    if (bytes[k] == '\r' || bytes[k] == '\n') masks.breaks |= bit;
    if (bytes[k] == '%') masks.percents |= bit;
    if (bytes[k] == '\0') masks.nuls |= bit;
  }
  return masks;
}

#if defined(__SSE2__)
inline LineMasks LineMasksBlocks(const char* bytes) {
  const auto bits = [](__m128i hits) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(hits)));
  };
  LineMasks masks;
  __m128i nuls = _mm_setzero_si128();
  // Written out block by block: a loop of four costs as much as the compares.
  const auto block = [&](std::size_t at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                                        _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
    masks.breaks |= bits(breaks) << at;
    masks.percents |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('%'))) << at;
    nuls = _mm_or_si128(nuls, _mm_cmpeq_epi8(v, _mm_setzero_si128()));
  };
  block(0);
  block(16);
  block(32);
  block(48);
  // A text seldom holds a NUL: only then are its places worth their steps.
  if (_mm_movemask_epi8(nuls) != 0) masks.nuls = LineMasksScalar(bytes).nuls;
  return masks;
}
#endif

inline LineMasks LineMasksOf(const char* bytes) {
#if defined(__SSE2__)
  return LineMasksBlocks(bytes);
#else
  return LineMasksScalar(bytes);
#endif
}

// Breaks are CR LF, lone CR or lone LF; a text's last line may end without one. A NUL ends
// the text: the bytes from it on are no line.
class LineScan {
 public:
  explicit LineScan(std::string_view text) : text_(text) { Load(0); }

  // The next line and whether it holds a "%"; false after the last line.
  bool Next(std::string_view& line, bool& holds_percent);

 private:
  void Load(std::size_t stretch);
  void LoadPadded(std::size_t stretch);
  void EndAtNul();
  void StartAt(std::size_t at);

  std::string_view text_;
  std::size_t at_ = 0;       // where the next line starts
  std::size_t stretch_ = 0;  // where the stretch the masks describe starts
  LineMasks masks_;          // of the stretch's bytes from at_ on: those before are cleared
};

inline bool LineScan::Next(std::string_view& line, bool& holds_percent) {
  if (at_ >= text_.size()) return false;
  const std::size_t start = at_;
  std::uint64_t percents = 0;  // those of the stretches passed
  while (masks_.breaks == 0) {
    percents |= masks_.percents;
    if (stretch_ + kLineStretch >= text_.size()) {
      line = text_.substr(start);
      holds_percent = percents != 0;
      at_ = text_.size();
      return true;
    }
    Load(stretch_ + kLineStretch);
  }
  const int offset = std::countr_zero(masks_.breaks);
  const std::size_t end = stretch_ + static_cast<std::size_t>(offset);
  holds_percent = (percents | (masks_.percents & ((std::uint64_t{1} << offset) - 1))) != 0;
  line = std::string_view(text_.data() + start, end - start);
  const bool cr_lf = text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n';
  StartAt(end + 1 + cr_lf);
  return true;
}

// Inline, so that the masks stay where they are made: read back from memory in one block
// right after two separate writes, they would wait for the writes to reach the cache.
inline void LineScan::Load(std::size_t stretch) {
  if (stretch + kLineStretch > text_.size()) {
    LoadPadded(stretch);
    return;
  }
  stretch_ = stretch;
  masks_ = LineMasksOf(text_.data() + stretch);
  if (masks_.nuls != 0) EndAtNul();
}

// The next line starts at `at`, at most one stretch ahead of the masks.
inline void LineScan::StartAt(std::size_t at) {
  at_ = at;
  std::size_t skip = at - stretch_;
  if (skip >= kLineStretch) {
    if (at >= text_.size()) return;
    Load(stretch_ + kLineStretch);
    skip -= kLineStretch;
  }
  const std::uint64_t kept = ~std::uint64_t{0} << skip;
  masks_.breaks &= kept;
  masks_.percents &= kept;
}

}  // namespace quellin
