#include "script_line_memo.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "short_block.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quellin {

namespace {

// Enough slots for the distinct short lines of a large page, so that two of its frequent lines
// seldom share one; few enough (a slot is 64 bytes) to stay in the core's second cache.
constexpr int kSlotBits = 12;

// Each word times its own odd number, so that lines differing in any byte part; the sum's
// high bits, folded down and spread once more, depend on every byte.
std::size_t SlotOf(const ScriptLineMemo::Key& key) {
  std::uint64_t mixed =
      key.words[0] * 0x9E3779B97F4A7C15ull + key.words[1] * 0xC2B2AE3D27D4EB4Full +
      key.words[2] * 0x165667B19E3779F9ull + key.words[3] * 0xD6E8FEB86659FD93ull + key.length;
  mixed ^= mixed >> 32;
  return static_cast<std::size_t>((mixed * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
}

}  // namespace

ScriptLineMemo::Key ScriptLineMemo::KeyOf(std::string_view line) {
  Key key{{}, line.size()};
#if defined(__SSE2__)
  // Two blocks put together in registers cost fewer steps than four words, and branch on the
  // length only once each.
  const std::size_t first = std::min<std::size_t>(line.size(), 16);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&key.words[0]), LoadUpTo16(line.data(), first));
  if (line.size() > 16) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&key.words[2]),
                     LoadUpTo16(line.data() + 16, line.size() - 16));
  }
#else
  for (std::size_t word = 0; 8 * word < line.size(); ++word) {
    const std::size_t from = 8 * word;
    key.words[word] = LoadUpTo8(line.data() + from, std::min<std::size_t>(8, line.size() - from));
  }
#endif
  return key;
}

ScriptLineMemo::ScriptLineMemo() : slots_(std::size_t{1} << kSlotBits, Slot{}) {}

ScriptLineMemo::Place ScriptLineMemo::Look(std::string_view line) const {
  const Key key = KeyOf(line);
  const std::size_t slot = SlotOf(key);
  return {key, slot, slots_[slot].key == key};
}

}  // namespace quellin
