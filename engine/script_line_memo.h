// What a short script line comes to, remembered by its bytes. Pages repeat their
// short script lines ("End If", "Next", "rs.MoveNext", "%>" glued to code): the levels such a
// line moves, and whether it is a one-line If to close, depend on its bytes alone, so the
// second time it comes its form is neither read nor matched again. A remembered line is compared
// whole, so a line that merely shares a slot is read as any new line is.
#pragma once

#include <array>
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
  std::size_t comment;
};

class ScriptLineMemo {
 public:
  static constexpr std::size_t kLongest = 32;

  // A line of 1 to kLongest bytes as four numbers, the bytes after it zero, and its length.
  struct Key {
    std::array<std::uint64_t, 4> words;
    std::uint64_t length;
    // Word by word: a library comparison of the whole would cost more than the line's form.
    bool operator==(const Key& other) const {
      return ((words[0] ^ other.words[0]) | (words[1] ^ other.words[1]) |
              (words[2] ^ other.words[2]) | (words[3] ^ other.words[3]) |
              (length ^ other.length)) == 0;
    }
  };

  // Where a line's moves are kept; found when they are there now.
  struct Place {
    Key key;
    std::size_t slot;
    bool found;
  };

  ScriptLineMemo();

  // line: 1 to kLongest bytes. Equal keys hold equal lines.
  static Key KeyOf(std::string_view line);

  // line: 1 to kLongest bytes.
  Place Look(std::string_view line) const;
  const ShortLineOutcome& OutcomeAt(const Place& place) const { return slots_[place.slot].outcome; }
  void Keep(const Place& place, const ShortLineOutcome& outcome) {
    slots_[place.slot] = {place.key, outcome};
  }

 private:
  struct Slot {
    Key key;  // length 0 while the slot is empty: no line is looked up by it
    ShortLineOutcome outcome;
  };

  std::vector<Slot> slots_;
};

}  // namespace quellin
