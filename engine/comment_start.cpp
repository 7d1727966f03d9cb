#include "comment_start.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <cstring>

#include "text_primitives.h"
#include "upper_table.h"

namespace quellin {

namespace {

bool IsRemAt(std::string_view line, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(line[k]); };
  if (at + 3 > line.size() || kUpperTable[byte(at)] != 'R' || kUpperTable[byte(at + 1)] != 'E' ||
      kUpperTable[byte(at + 2)] != 'M') {
    return false;
  }
  const bool word_before = at > 0 && IsWordByte(byte(at - 1));
  const bool word_after = at + 3 < line.size() && IsWordByte(byte(at + 3));
  return !word_before && !word_after;
}

}  // namespace

// An apostrophe, or an R or r (the two bytes that give "r" with the bit 0x20 set) that begins
// REM.
bool StartsCommentAt(std::string_view line, std::size_t at) {
  const char c = line[at];
  return c == '\'' || ((c | 0x20) == 'r' && IsRemAt(line, at));
}

std::size_t CommentStartScalar(std::string_view line, std::size_t at, bool quoted) {
  for (; at < line.size(); ++at) {
    if (line[at] == '"') {
      quoted = !quoted;
    } else if (!quoted && StartsCommentAt(line, at)) {
      return at;
    }
  }
  return line.size();
}

#if defined(__SSE2__)
namespace {

// Bit k is the parity of the bits 0 to k of a block's mask.
unsigned PrefixParity(unsigned bits) {
  bits ^= bits << 1;
  bits ^= bits << 2;
  bits ^= bits << 4;
  bits ^= bits << 8;
  return bits & 0xFFFF;
}

__m128i AnyOf(__m128i bytes, char a, char b) {
  return _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(a)),
                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8(b)));
}

// The comment bytes of the block at `block` outside literals, where the block is inside a
// literal when quoted is set; quoted becomes the state after the block. `after` holds the
// bytes one further on. quiet is set when the block holds no quote, apostrophe or R.
unsigned OutsideMarks(const char* block, const char* after, bool& quoted, bool& quiet) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
  const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(after));
  const __m128i quote_lanes = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'));
  const __m128i rem = _mm_and_si128(AnyOf(bytes, 'R', 'r'), AnyOf(next, 'E', 'e'));
  const __m128i mark_lanes = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\'')), rem);
  // Most blocks hold neither: they leave the state as it is.
  if (_mm_movemask_epi8(_mm_or_si128(quote_lanes, mark_lanes)) == 0) {
    quiet = _mm_movemask_epi8(AnyOf(bytes, 'R', 'r')) == 0;
    return 0;
  }
  quiet = false;
  const unsigned quotes = static_cast<unsigned>(_mm_movemask_epi8(quote_lanes));
  const unsigned marks = static_cast<unsigned>(_mm_movemask_epi8(mark_lanes));
  const unsigned inside = PrefixParity(quotes) ^ (quoted ? 0xFFFFu : 0u);
  quoted ^= (std::popcount(quotes) & 1) != 0;
  return marks & ~inside;
}

// Whether the thirty-two bytes at `at` hold no quote, apostrophe or R: such a stretch starts no
// comment and leaves the quoting as it is, and the bytes after it need not be read.
bool Quiet(const char* at) {
  const auto leads = [](const char* block) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
    return _mm_or_si128(AnyOf(bytes, '"', '\''), AnyOf(bytes, 'R', 'r'));
  };
  return _mm_movemask_epi8(_mm_or_si128(leads(at), leads(at + 16))) == 0;
}

}  // namespace

// Measured on lines of a few bytes (script delimiters glued to short code).
constexpr std::size_t kFewestPadded = 8;

// The last bytes, fewer than a block and the byte after it, are copied into a padded block:
// most lines are that short.
std::size_t CommentStartBlocks(std::string_view line) {
  const char* const data = line.data();
  bool quoted = false;
  std::size_t at = 0;
  const auto first_comment = [&](unsigned outside) {
    for (; outside != 0; outside &= outside - 1) {
      const std::size_t candidate = at + static_cast<std::size_t>(std::countr_zero(outside));
      if (StartsCommentAt(line, candidate)) return candidate;
    }
    return line.size();
  };
  bool quiet = false;
  while (at + 17 <= line.size()) {
    const std::size_t found =
        first_comment(OutsideMarks(data + at, data + at + 1, quoted, quiet));
    if (found != line.size()) return found;
    at += 16;
    // Where one block was quiet, the next are likely so too: they are passed two at a time
    // with fewer steps.
    if (quiet) {
      while (at + 32 <= line.size() && Quiet(data + at)) at += 32;
    }
  }
  // A few bytes cost less one at a time than copied into a block.
  if (line.size() - at < kFewestPadded) return CommentStartScalar(line, at, quoted);
  char padded[32] = {};
  std::memcpy(padded, data + at, line.size() - at);
  const unsigned in_line = (1u << (line.size() - at)) - 1;
  return first_comment(OutsideMarks(padded, padded + 1, quoted, quiet) & in_line);
}
#endif

std::size_t CommentStart(std::string_view line) {
#if defined(__SSE2__)
  return CommentStartBlocks(line);
#else
  return CommentStartScalar(line);
#endif
}

}  // namespace quellin
