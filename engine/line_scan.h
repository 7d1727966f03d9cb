// The lines of a text, each with whether it holds a "%": the line ends and the "%" are found
// sixty-four bytes at a time, so that a typical line of twenty bytes costs a few bit steps
// instead of a search of its own. With SSE2 the bytes are compared sixteen at a time;
// elsewhere one at a time.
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
  }
  return masks;
}

#if defined(__SSE2__)
inline LineMasks LineMasksBlocks(const char* bytes) {
  LineMasks masks;
  for (std::size_t block = 0; block < kLineStretch; block += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + block));
    const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                                        _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
    const auto bits = [](__m128i hits) {
      return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(hits)));
    };
    masks.breaks |= bits(breaks) << block;
    masks.percents |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('%'))) << block;
  }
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

// Breaks are CR LF, lone CR or lone LF; a text's last line may end without one.
class LineScan {
 public:
  explicit LineScan(std::string_view text) : text_(text) { Load(0); }

  // The next line and whether it holds a "%"; false after the last line.
  bool Next(std::string_view& line, bool& holds_percent);

 private:
  void Load(std::size_t stretch);

  std::string_view text_;
  std::size_t at_ = 0;       // where the next line starts
  std::size_t stretch_ = 0;  // where the stretch the masks describe starts
  LineMasks masks_;
};

inline bool LineScan::Next(std::string_view& line, bool& holds_percent) {
  if (at_ >= text_.size()) return false;
  const std::size_t start = at_;
  std::size_t end = text_.size();
  holds_percent = false;
  while (true) {
    if (at_ >= stretch_ + kLineStretch) Load(at_ - at_ % kLineStretch);
    const std::uint64_t from_here = ~std::uint64_t{0} << (at_ - stretch_);
    const std::uint64_t breaks = masks_.breaks & from_here;
    if (breaks != 0) {
      const int offset = std::countr_zero(breaks);
      const std::uint64_t before_break = (std::uint64_t{1} << offset) - 1;
      holds_percent |= (masks_.percents & from_here & before_break) != 0;
      end = stretch_ + static_cast<std::size_t>(offset);
      break;
    }
    holds_percent |= (masks_.percents & from_here) != 0;
    at_ = stretch_ + kLineStretch;
    if (at_ >= text_.size()) break;
  }
  line = std::string_view(text_.data() + start, end - start);
  at_ = end;
  if (at_ < text_.size() && text_[at_] == '\r') ++at_;
  if (at_ < text_.size() && text_[at_] == '\n') ++at_;
  return true;
}

}  // namespace quellin
