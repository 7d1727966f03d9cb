// Remembered facts may only be read back for the very line they were kept for. With one slot
// for all lines, every line meets the one kept before it, so each must be told apart by its
// bytes and length alone, whatever follows it in memory.
#include "script_line_memo.h"

#include <gtest/gtest.h>

#include <string>

namespace quellin {
namespace {

TEST(ScriptLineMemo, FindsOnlyTheVeryLineKept) {
  const std::string text = "If rs(\"price\") > 100 Then total = total + 1 ' more than a hundre";
  ASSERT_EQ(text.size(), ScriptLineMemo::kLongest);
  ScriptLineMemo memo(0, 0);
  for (std::size_t length = 1; length <= text.size(); ++length) {
    const std::string line = text.substr(0, length);
    memo.Keep(memo.Look(line), line, {{1, 2}, 0, static_cast<std::uint8_t>(length), true});
    // The same bytes elsewhere, followed by other bytes.
    const std::string elsewhere = "##" + line + "\x01\x02\x03";
    const ScriptLineMemo::Place place = memo.Look(std::string_view(elsewhere).substr(2, length));
    ASSERT_TRUE(place.found) << length;
    EXPECT_EQ(memo.FactsAt(place).comment, length);
    EXPECT_FALSE(memo.Look(line + '\0').found) << length;
    if (length > 1) {
      EXPECT_FALSE(memo.Look(line.substr(0, length - 1)).found) << length;
    }
    for (std::size_t at = 0; at < length; ++at) {
      std::string changed = line;
      changed[at] ^= 0x20;
      EXPECT_FALSE(memo.Look(changed).found) << length << " " << at;
    }
  }
}

// While the slots grow, what they hold moves along with them: a line found later still gives
// back its own facts, never another line's.
TEST(ScriptLineMemo, KeepsWhatItHoldsAsItGrows) {
  ScriptLineMemo memo(1, 6);
  const auto line_of = [](int k) { return "x" + std::to_string(k) + " = 1"; };
  for (int k = 0; k < 300; ++k) {
    memo.Keep(memo.Look(line_of(k)), line_of(k), {{k, 0}, 0, 0, false});
    const ScriptLineMemo::Place place = memo.Look(line_of(k));
    ASSERT_TRUE(place.found) << k;
    EXPECT_EQ(memo.FactsAt(place).moves.closes, k);
  }
  int found = 0;
  for (int k = 0; k < 300; ++k) {
    const ScriptLineMemo::Place place = memo.Look(line_of(k));
    if (!place.found) continue;
    ++found;
    EXPECT_EQ(memo.FactsAt(place).moves.closes, k);
  }
  // 64 slots at most: many lines share one, and the last kept there stays.
  EXPECT_GT(found, 16);
  EXPECT_LE(found, 64);
}

TEST(ScriptLineMemo, GivesBackWhatWasKept) {
  ScriptLineMemo memo;
  const std::string line = "If a Then b";
  EXPECT_FALSE(memo.Look(line).found);
  memo.Keep(memo.Look(line), line, {{1, 2}, 5, 7, true});
  const ScriptLineMemo::Place place = memo.Look(line);
  ASSERT_TRUE(place.found);
  const RememberedFacts& facts = memo.FactsAt(place);
  EXPECT_EQ(facts.moves.closes, 1);
  EXPECT_EQ(facts.moves.opens, 2);
  EXPECT_EQ(facts.code_end, 5);
  EXPECT_EQ(facts.comment, 7);
  EXPECT_TRUE(facts.continues);
}

}  // namespace
}  // namespace quellin
