#include "delimiter_bits.h"

namespace quellin {

// Within a run of "%" the bytes are looked at a block at a time, elsewhere "%" by "%".
std::size_t NextDelimiterPercentAfter(std::string_view text, std::size_t at) {
  for (std::size_t from = at + 1; from < text.size();) {
    if (text[from] == '%') {
      const DelimiterBits bits = DelimiterBitsAt(text, from);
      if (const std::uint32_t found = bits.openings | bits.closings) {
        return from + static_cast<std::size_t>(std::countr_zero(found));
      }
      from += kDelimiterBlock;
    } else {
      const std::size_t next = NextByte(text, from, '%');
      if (next == text.size() || IsDelimiterPercent(text, next)) return next;
      from = next + 1;
    }
  }
  return text.size();
}

std::size_t LastDelimiterPercentBefore(std::string_view text, std::size_t at) {
  const char* const begin = text.data();
  for (std::size_t end = at; end > 0;) {
    if (begin[end - 1] == '%') {
      const std::size_t block = end > kDelimiterBlock ? end - kDelimiterBlock : 0;
      const DelimiterBits bits = DelimiterBitsAt(text, block);
      // A block at the text's start may reach past the place.
      const std::uint32_t before = (std::uint32_t{1} << (end - block)) - 1;
      if (const std::uint32_t found = (bits.openings | bits.closings) & before) {
        return block + static_cast<std::size_t>(std::bit_width(found)) - 1;
      }
      end = block;
    } else {
      const void* found = memrchr(begin, '%', end);
      if (found == nullptr) break;
      const std::size_t last = static_cast<const char*>(found) - begin;
      if (IsDelimiterPercent(text, last)) return last;
      end = last;
    }
  }
  return text.size();
}

}  // namespace quellin
