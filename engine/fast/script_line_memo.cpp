#include "script_line_memo.h"

#include <algorithm>
#include <cstring>

#include "short_block.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quellin {

namespace {

// The first, middle and last eight bytes and the length, each times its own odd number, the
// sum folded down and spread once more: lines seldom share a slot unless they differ only
// between those bytes, and sharing costs a reading, never a wrong outcome.
std::uint64_t Hash(std::string_view line) {
  const char* const at = line.data();
  const std::size_t length = line.size();
  std::uint64_t first = 0;
  std::uint64_t middle = 0;
  std::uint64_t last = 0;
  if (length >= 8) {
    std::memcpy(&first, at, 8);
    std::memcpy(&middle, at + length / 2 - 4, 8);
    std::memcpy(&last, at + length - 8, 8);
  } else {
    first = LoadUpTo8(at, length);
  }
  std::uint64_t mixed = first * 0x9E3779B97F4A7C15ull + middle * 0xC2B2AE3D27D4EB4Full +
                        last * 0x165667B19E3779F9ull + length;
  mixed ^= mixed >> 29;
  return (mixed * 0xD6E8FEB86659FD93ull) >> 32;
}

// Whether the bytes of a slot of the same length hold the line.
bool Holds(const char* bytes, std::string_view line) {
#if defined(__SSE2__)
  // Block by block, the last one put together in registers: a library comparison would cost
  // more than the line.
  const std::size_t length = line.size();
  std::size_t at = 0;
  for (; at + 16 <= length; at += 16) {
    const __m128i held = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes + at));
    const __m128i given = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + at));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(held, given)) != 0xFFFF) return false;
  }
  if (at == length) return true;
  const __m128i held = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes + at));
  const __m128i given = LoadUpTo16(line.data() + at, length - at);
  return _mm_movemask_epi8(_mm_cmpeq_epi8(held, given)) == 0xFFFF;
#else
  return std::memcmp(bytes, line.data(), line.size()) == 0;
#endif
}

}  // namespace

ScriptLineMemo::ScriptLineMemo(int first_slot_bits, int most_slot_bits)
    : slots_(std::size_t{1} << first_slot_bits, Slot{}),
      slot_mask_((std::uint64_t{1} << first_slot_bits) - 1),
      most_slots_(std::size_t{1} << most_slot_bits) {}

ScriptLineMemo::Place ScriptLineMemo::Look(std::string_view line) const {
  const std::size_t slot = Hash(line) & slot_mask_;
  const Slot& held = slots_[slot];
  return {slot, held.length == line.size() && Holds(held.bytes, line)};
}

void ScriptLineMemo::Keep(Place place, std::string_view line, const RememberedFacts& facts) {
  Slot& slot = slots_[place.slot];
#if defined(__SSE2__)
  // Only the blocks that Holds reads, the last with zeros after the line: library calls for
  // the line and the zeros would cost more.
  std::size_t at = 0;
  for (; at + 16 <= line.size(); at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + at));
    _mm_store_si128(reinterpret_cast<__m128i*>(slot.bytes + at), bytes);
  }
  if (at < line.size()) {
    _mm_store_si128(reinterpret_cast<__m128i*>(slot.bytes + at),
                    LoadUpTo16(line.data() + at, line.size() - at));
  }
#else
  std::memcpy(slot.bytes, line.data(), line.size());
#endif
  slot.length = static_cast<std::uint32_t>(line.size());
  slot.facts = facts;
  if (++kept_ >= 2 * slots_.size() && slots_.size() < most_slots_) Grow();
}

void ScriptLineMemo::Grow() {
  std::vector<Slot> held(2 * slots_.size(), Slot{});
  held.swap(slots_);
  slot_mask_ = slots_.size() - 1;
  kept_ = 0;
  for (const Slot& slot : held) {
    if (slot.length == 0) continue;
    const std::string_view line(slot.bytes, slot.length);
    slots_[Hash(line) & slot_mask_] = slot;
  }
}

}  // namespace quellin
