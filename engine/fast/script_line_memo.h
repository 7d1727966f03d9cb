// The facts of short script lines met before, remembered by their bytes. Pages repeat their
// short script lines ("End If", "Next", "rs.MoveNext"), and a line's facts depend on its bytes
// alone, so the second time it comes its form is neither read nor matched again. Only the
// facts of plain lines are kept: one statement, no one-line If to close, no "endif" to read
// as restored; a line that only shares a slot is read as any new line is, since a
// remembered line is compared whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "indent_keywords.h"

namespace quellin {

// The facts of a plain short line (see ScriptLineFacts).
struct RememberedFacts {
  LevelMoves moves;
  std::uint8_t code_end;
  std::uint8_t comment;
  bool continues;
};

class ScriptLineMemo {
 public:
  static constexpr std::size_t kLongest = 64;
  // A short page keeps a few lines: its memo starts small, so that clearing it costs next to
  // nothing. A large one grows to enough slots for its distinct lines, so that two of its
  // frequent lines seldom share one; few enough (a slot is 80 bytes) to stay in the core's
  // second cache.
  static constexpr int kFirstSlotBits = 6;
  static constexpr int kMostSlotBits = 11;

  // Where a line's facts are kept; found when they are there now.
  struct Place {
    std::size_t slot;
    bool found;
  };

  // With both 0 every line shares the one slot.
  explicit ScriptLineMemo(int first_slot_bits = kFirstSlotBits, int most_slot_bits = kMostSlotBits);

  // line: 1 to kLongest bytes.
  Place Look(std::string_view line) const;
  const RememberedFacts& FactsAt(Place place) const { return slots_[place.slot].facts; }
  // line: the one looked up for place. Once twice as many lines were kept as there are slots,
  // the slots double, up to the most, and what they hold moves along: places found before are
  // no longer good.
  void Keep(Place place, std::string_view line, const RememberedFacts& facts);

 private:
  struct Slot {
    // The line; read in blocks of sixteen, it is followed by zeros to the end of its last one.
    alignas(16) char bytes[kLongest];
    std::uint32_t length;  // 0 while the slot is empty: no line is looked up by it
    RememberedFacts facts;
  };

  void Grow();

  std::vector<Slot> slots_;
  std::uint64_t slot_mask_;
  std::size_t most_slots_;
  std::size_t kept_ = 0;  // since the slots last grew
};

}  // namespace quellin
