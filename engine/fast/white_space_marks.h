// Finding the bytes that evening out white space acts on, with the quote count carried along:
// quotes only switch the rules on and off, so the search counts them a block at a time
// instead of stopping at each, and a block's places are found together, so that places close
// together cost no search each. With SSE2 sixteen bytes are looked at together; elsewhere,
// and on lines shorter than a block, one byte at a time.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "few_bits.h"
#include "readable_bytes.h"
#include "stand_ins.h"

namespace quellin {

// The bytes of a block of up to sixteen, from its first byte: bit i stands for byte i.
struct WhiteSpaceBlock {
  std::uint32_t quotes = 0;
  std::uint32_t anywhere = 0;  // acted on anywhere: a "%" after "<" or before ">"
  // Acted on outside string literals: a TAB, a blank before a blank or TAB, and the start of
  // a run of boundary marks.
  std::uint32_t outside = 0;
};

class WhiteSpaceMarks {
 public:
  static constexpr std::size_t kBlock = 16;

  // mark_lead and mark_next: the first two bytes of a boundary mark run (the mark twice in a
  // one-byte encoding, the mark's two bytes in UTF-8).
  constexpr WhiteSpaceMarks(char mark_lead, char mark_next)
      : mark_lead_(mark_lead), mark_next_(mark_next) {
    for (const char c : {'"', '%', ' ', '\t', mark_lead}) {
      looked_at_[static_cast<unsigned char>(c)] = true;
    }
    mark_leads_.fill(mark_lead);
    mark_nexts_.fill(mark_next);
  }

  // The block of text's bytes from `start` (start < text.size()).
  WhiteSpaceBlock BlockAt(std::string_view text, std::size_t start) const {
#if defined(__SSE2__)
    if (text.size() >= kBlock) return BlockAtInLanes(text, start);
#endif
    return BlockAtScalar(text, start);
  }

  // The portable path, one byte at a time; the block path must find the same.
  WhiteSpaceBlock BlockAtScalar(std::string_view text, std::size_t start) const {
    WhiteSpaceBlock block;
    const std::size_t end = start + kBlock < text.size() ? start + kBlock : text.size();
    for (std::size_t at = start; at < end; ++at) {
      const char c = text[at];
      if (!looked_at_[static_cast<unsigned char>(c)]) continue;
      const std::uint32_t bit = std::uint32_t{1} << (at - start);
      const char next = at + 1 < text.size() ? text[at + 1] : '\0';
      if (c == '"') block.quotes |= bit;
      if (c == '%' && ((at > 0 && text[at - 1] == '<') || next == '>')) block.anywhere |= bit;
      if (c == '\t' || (c == ' ' && (next == ' ' || next == '\t')) ||
          (c == mark_lead_ && next == mark_next_)) {
        block.outside |= bit;
      }
    }
    return block;
  }

  // Whether evening out changes nothing in a line but its pieces, for certain: the line holds
  // no TAB, no blank before a blank and no byte that may start a run of boundary marks, and
  // its only "%" after "<" or before ">" are those of its `pieces` (each piece holds one).
  // Quotes are not looked at: a line that may need more takes the search, which counts them.
  // holds_percent tells whether the line holds a "%" at all. Most lines are short, so this
  // one test comes before any set-up of the search. The line lies in a text that ends at
  // readable_end: its blocks may read past the line's end up to there.
  // The portable path needs neither readable_end nor holds_percent.
  bool LeavesAsItIs(std::string_view line, [[maybe_unused]] const char* readable_end,
                    [[maybe_unused]] bool holds_percent, std::size_t pieces) const {
#if defined(__SSE2__)
    return LeavesAsItIsInLanes(line, readable_end, holds_percent, pieces);
#else
    return LeavesAsItIsScalar(line, pieces);
#endif
  }

  // The portable path; the block path must tell the same.
  bool LeavesAsItIsScalar(std::string_view line, std::size_t pieces) const {
    std::size_t percents = 0;
    for (std::size_t at = 0; at < line.size(); ++at) {
      const char c = line[at];
      const char next = at + 1 < line.size() ? line[at + 1] : '\0';
      if (c == '\t' || c == mark_lead_ || (c == ' ' && next == ' ')) return false;
      if (c == '%' && ((at > 0 && line[at - 1] == '<') || next == '>')) ++percents;
    }
    return percents == pieces;
  }

#if defined(__SSE2__)
  // A line of up to two blocks, as most are, is read as two whole blocks and the bits past
  // its end are dropped: every length takes the same steps, so that the length of a line
  // costs no mispredicted branch. A longer line is read block after block within the line.
  bool LeavesAsItIsInLanes(std::string_view line, const char* readable_end, bool holds_percent,
                           std::size_t pieces) const {
    if (line.size() > 2 * kBlock) return LongLeavesAsItIs(line, holds_percent, pieces);
    std::array<char, 2 * kBlock> copy;
    const char* const bytes = ReadableBytes(line.data(), readable_end, copy);
    const __m128i low = Load(bytes);
    const __m128i high = Load(bytes + kBlock);
    const std::uint32_t in_line = static_cast<std::uint32_t>((std::uint64_t{1} << line.size()) - 1);
    // Bit i of each: the line's byte i is c.
    const auto join = [&](__m128i low_lanes, __m128i high_lanes) {
      return (Mask(low_lanes, 0) | (Mask(high_lanes, 0) << kBlock)) & in_line;
    };
    const auto bits = [&](char c) { return join(Is(low, c), Is(high, c)); };
    if (join(TabsAndMarkLeads(low), TabsAndMarkLeads(high)) != 0) return false;
    const std::uint32_t blanks = bits(' ');
    if ((blanks & (blanks >> 1)) != 0) return false;
    if (!holds_percent) return pieces == 0;
    const std::uint32_t percents = bits('%') & ((bits('<') << 1) | (bits('>') >> 1));
    return Count(percents) == pieces;
  }

  // Needs a line of more than sixteen bytes. Every block is loaded within the line; the last
  // may overlap the one before.
  bool LongLeavesAsItIs(std::string_view line, bool holds_percent, std::size_t pieces) const {
    const char* const data = line.data();
    const std::size_t size = line.size();
    std::size_t percents = 0;
    std::size_t at = 0;
    for (; at + kBlock < size; at += kBlock) {
      const __m128i bytes = Load(data + at);
      const __m128i after = Load(data + at + 1);
      if (Acts(bytes, after)) return false;
      if (holds_percent) {
        const __m128i before = at > 0 ? Load(data + at - 1) : _mm_slli_si128(bytes, 1);
        percents += Percents(bytes, before, after, 0);
        if (percents > pieces) return false;  // a plain delimiter: the search must run
      }
    }
    // The last block may overlap the one before: its bytes before `at` are counted.
    const std::size_t base = size - kBlock;
    const __m128i last = Load(data + base);
    const __m128i after = _mm_srli_si128(last, 1);
    if (Acts(last, after)) return false;
    if (holds_percent) {
      const __m128i before = base > 0 ? Load(data + base - 1) : _mm_slli_si128(last, 1);
      percents += Percents(last, before, after, at - base);
    }
    return percents == pieces;
  }

  // Needs a text of at least sixteen bytes: near its end the block is the text's last
  // sixteen bytes, moved down to start.
  WhiteSpaceBlock BlockAtInLanes(std::string_view text, std::size_t start) const {
    const char* const data = text.data();
    if (start + kBlock + 1 <= text.size()) {
      const __m128i bytes = Load(data + start);
      const __m128i before = start > 0 ? Load(data + start - 1) : _mm_slli_si128(bytes, 1);
      return Lanes(bytes, before, Load(data + start + 1), 0);
    }
    // No byte follows the last.
    const std::size_t base = text.size() - kBlock;
    const __m128i bytes = Load(data + base);
    const __m128i before = base > 0 ? Load(data + base - 1) : _mm_slli_si128(bytes, 1);
    return Lanes(bytes, before, _mm_srli_si128(bytes, 1), start - base);
  }
#endif

 private:
#if defined(__SSE2__)
  static __m128i Load(const char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  }

  // The lanes that hold a TAB or a byte that may start a run of marks.
  __m128i TabsAndMarkLeads(__m128i bytes) const {
    return _mm_or_si128(Is(bytes, '\t'), _mm_cmpeq_epi8(bytes, LoadAligned(mark_leads_)));
  }

  // Whether a block holds a TAB, a byte that may start a run of marks, or a blank before a
  // blank; after holds the bytes that follow the block's.
  bool Acts(__m128i bytes, __m128i after) const {
    const __m128i stops =
        _mm_or_si128(TabsAndMarkLeads(bytes), _mm_and_si128(Is(bytes, ' '), Is(after, ' ')));
    return _mm_movemask_epi8(stops) != 0;
  }

  // The lanes that hold a "%" after "<" or before ">".
  static __m128i PercentLanes(__m128i bytes, __m128i before, __m128i after) {
    return _mm_and_si128(Is(bytes, '%'), _mm_or_si128(Is(before, '<'), Is(after, '>')));
  }

  // How many of the block's bytes, from lane `skipped` on, are a "%" after "<" or before ">".
  static std::size_t Percents(__m128i bytes, __m128i before, __m128i after, std::size_t skipped) {
    return Count(Mask(PercentLanes(bytes, before, after), skipped));
  }

  static std::size_t Count(std::uint32_t bits) {
    return static_cast<std::size_t>(CountFewBits(bits));
  }

  static __m128i LoadAligned(const std::array<char, kBlock>& bytes) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes.data()));
  }

  static __m128i Is(__m128i bytes, char c) {
    return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c));
  }

  static std::uint32_t Mask(__m128i lanes, std::size_t skipped) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(lanes)) >> skipped;
  }

  WhiteSpaceBlock Lanes(__m128i bytes, __m128i before, __m128i after, std::size_t skipped) const {
    const __m128i percents = PercentLanes(bytes, before, after);
    const __m128i blank_after = _mm_or_si128(Is(after, ' '), Is(after, '\t'));
    const __m128i blanks =
        _mm_or_si128(Is(bytes, '\t'), _mm_and_si128(Is(bytes, ' '), blank_after));
    const __m128i marks = _mm_and_si128(_mm_cmpeq_epi8(bytes, LoadAligned(mark_leads_)),
                                        _mm_cmpeq_epi8(after, LoadAligned(mark_nexts_)));
    return {Mask(Is(bytes, '"'), skipped), Mask(percents, skipped),
            Mask(_mm_or_si128(blanks, marks), skipped)};
  }
#endif

  char mark_lead_;
  char mark_next_;
  // The same, a block wide: ready to compare with, as a constant would be.
  alignas(16) std::array<char, kBlock> mark_leads_{};
  alignas(16) std::array<char, kBlock> mark_nexts_{};
  std::array<bool, 256> looked_at_{};  // the bytes that may start something to act on
};

// The end of the run of blanks and TABs that starts at `at`: the first byte after it, or
// text.size(). The portable path; the block path must find the same.
inline std::size_t BlankRunEndScalar(std::string_view text, std::size_t at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  return at;
}

#if defined(__SSE2__)
// Sixteen bytes at a time within the text, then the last few one at a time.
inline std::size_t BlankRunEndInLanes(std::string_view text, std::size_t at) {
  for (; at + WhiteSpaceMarks::kBlock <= text.size(); at += WhiteSpaceMarks::kBlock) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const __m128i blanks = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')),
                                        _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')));
    const auto others = static_cast<std::uint32_t>(~_mm_movemask_epi8(blanks)) & 0xFFFFu;
    if (others != 0) return at + static_cast<std::size_t>(std::countr_zero(others));
  }
  return BlankRunEndScalar(text, at);
}
#endif

inline std::size_t BlankRunEnd(std::string_view text, std::size_t at) {
#if defined(__SSE2__)
  return BlankRunEndInLanes(text, at);
#else
  return BlankRunEndScalar(text, at);
#endif
}

// The search through one line, block after block. With Kept, the line's kept stretches (in
// line order, within the line) are passed over: nothing in them is acted on but a "%" after
// "<" or before ">", and their quotes are not counted. Few lines have any, and the search
// without them stays as short as it was.
template <bool Kept = false>
class WhiteSpaceSearch {
 public:
  WhiteSpaceSearch(const WhiteSpaceMarks& marks, std::string_view line,
                   std::span<const KeptBytes> kept = {})
      : marks_(marks),
        line_(line),
        kept_next_(kept.data()),
        kept_end_(kept.data() + kept.size()) {}

  // The line is cut before the place asked for next, which starts a line of its own: quotes
  // are counted afresh from there.
  void RestartQuotes() {
    quoted_ = false;
    quotes_ = 0;
    hits_ = 0;
    start_ = 0;
    end_ = 0;
  }

  // The first position at or after `at` that the stage acts on, or limit when none comes
  // before it. Calls come in line order, and the bytes passed over between them were acted
  // on (or were pieces): they hold no quote.
  std::size_t Next(std::size_t at, std::size_t limit) {
    while (true) {
      if (at < end_) {
        const std::uint32_t ahead = hits_ >> (at - start_);
        if (ahead != 0) {
          const std::size_t hit = at + static_cast<std::size_t>(std::countr_zero(ahead));
          return hit < limit ? hit : limit;
        }
      }
      if (end_ >= limit || at >= limit) return limit;
      if (at < end_) at = end_;  // nothing to act on before it
      Load(at);
    }
  }

 private:
  void Load(std::size_t start) {
    if (quotes_ != 0) quoted_ ^= Parity(quotes_);
    const WhiteSpaceBlock block = marks_.BlockAt(line_, start);
    start_ = start;
    end_ = start + WhiteSpaceMarks::kBlock < line_.size() ? start + WhiteSpaceMarks::kBlock
                                                          : line_.size();
    std::uint32_t kept = 0;
    if constexpr (Kept) kept = KeptBits();
    quotes_ = block.quotes & ~kept;
    hits_ = block.anywhere;
    if (block.outside != 0) {
      // Bit i of inside: an odd number of quotes up to byte i; for a byte that is no quote,
      // whether it stands in a literal.
      const std::uint32_t inside = PrefixParity(quotes_) ^ (quoted_ ? 0xFFFFu : 0u);
      hits_ |= block.outside & ~inside & ~kept;
    }
  }

  // The bytes of the block from start_ to end_ that lie in a kept stretch. Blocks come in
  // line order, so the stretches that end before the block are left behind for good.
  std::uint32_t KeptBits() {
    const auto offset = [this](const char* at) {
      return static_cast<std::size_t>(at - line_.data());
    };
    while (kept_next_ != kept_end_ && offset(kept_next_->end) <= start_) ++kept_next_;
    std::uint32_t bits = 0;
    for (const KeptBytes* kept = kept_next_; kept != kept_end_ && offset(kept->begin) < end_;
         ++kept) {
      const std::size_t from = std::max(offset(kept->begin), start_) - start_;
      const std::size_t to = std::min(offset(kept->end), end_) - start_;
      bits |= Ones(to) & ~Ones(from);
    }
    return bits;
  }

  static std::uint32_t Ones(std::size_t count) {
    return static_cast<std::uint32_t>((std::uint64_t{1} << count) - 1);
  }

  static std::uint32_t PrefixParity(std::uint32_t bits) {
    bits ^= bits << 1;
    bits ^= bits << 2;
    bits ^= bits << 4;
    bits ^= bits << 8;
    return bits & 0xFFFFu;
  }

  static bool Parity(std::uint32_t bits) {
#if defined(__GNUC__)
    return __builtin_parity(bits) != 0;
#else
    return (std::popcount(bits) & 1) != 0;
#endif
  }

  const WhiteSpaceMarks& marks_;
  std::string_view line_;
  // The block searched last: its bytes from start_ to end_, its quotes, and its bytes to act
  // on; quoted_ tells whether its first byte stands in a string literal.
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  std::uint32_t quotes_ = 0;
  std::uint32_t hits_ = 0;
  bool quoted_ = false;
  const KeptBytes* kept_next_;  // the first kept stretch that may reach into the block
  const KeptBytes* kept_end_;
};

}  // namespace quellin
