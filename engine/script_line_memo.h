// What a short script line comes to, remembered by its bytes. Pages repeat their short script
// lines ("End If", "Next", "rs.MoveNext", "%>" glued to code): the levels such a line moves,
// and whether it is a one-line If to close, depend on its bytes alone, so the second time it
// comes its form is neither read nor matched again. A remembered line is compared whole, so a
// line that merely shares a slot is read as any new line is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quellin {

// What a line (or statement) closes before it and opens after it.
struct LevelMoves {
  int closes;
  int opens;
};

// What a short line comes to: the levels it moves and, for a one-line If, where its comment
// starts: the words that close the If go after the code before it.
struct ShortLineOutcome {
  LevelMoves moves;
  bool closes_if;
  std::uint8_t comment;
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

  // Where a line's outcome is kept; found when it is there now.
  struct Place {
    std::size_t slot;
    bool found;
  };

  // With both 0 every line shares the one slot.
  explicit ScriptLineMemo(int first_slot_bits = kFirstSlotBits, int most_slot_bits = kMostSlotBits);

  // line: 1 to kLongest bytes.
  Place Look(std::string_view line) const;
  const ShortLineOutcome& OutcomeAt(Place place) const { return slots_[place.slot].outcome; }
  // line: the one looked up for place. Once twice as many lines were kept as there are slots,
  // the slots double, up to the most, and what they hold moves along: places found before are
  // no longer good.
  void Keep(Place place, std::string_view line, const ShortLineOutcome& outcome);

 private:
  struct Slot {
    // The line; read in blocks of sixteen, it is followed by zeros to the end of its last one.
    alignas(16) char bytes[kLongest];
    std::uint32_t length;  // 0 while the slot is empty: no line is looked up by it
    ShortLineOutcome outcome;
  };

  void Grow();

  std::vector<Slot> slots_;
  std::uint64_t slot_mask_;
  std::size_t most_slots_;
  std::size_t kept_ = 0;  // since the slots last grew
};

}  // namespace quellin
