#include "copy_to_mark.h"

namespace quellin {

namespace copy_to_mark_detail {

std::size_t FirstMarkAmong(std::string_view text, std::size_t base, std::uint64_t candidates) {
  for (; candidates != 0; candidates &= candidates - 1) {
    const std::size_t at = base + static_cast<std::size_t>(std::countr_zero(candidates));
    if (text[at] == kShield || RestoringMarks::IsEndifAt(text, at)) return at;
  }
  return text.size();
}

}  // namespace copy_to_mark_detail

std::size_t CopyToMarkScalar(char* to, std::string_view text) {
  using copy_to_mark_detail::WithPercent;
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
// The last 64 bytes end at the text's end. An "e" in the last four places before the next
// 64 may start an "endif" whose "f" is not yet read: it is looked at closer.
std::size_t CopyLongToMark(char* to, std::string_view text) {
  using namespace copy_to_mark_detail;
  constexpr std::uint64_t kLastFour = std::uint64_t{0xF} << 60;
  const std::size_t n = text.size();
  for (std::size_t base = 0;; base += 64) {
    const bool last = base + 64 >= n;
    if (last) base = n - 64;
    const PlaceBits bits = CopyBlocks(to + base, text.data() + base, 64);
    const std::uint64_t candidates = bits.Candidates() | (last ? 0 : bits.e & kLastFour);
    const std::size_t found = MarkOrEnd(text, base, candidates);
    if (found != n || last) return found;
  }
}
#endif

}  // namespace quellin
