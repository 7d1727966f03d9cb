// A remembered outcome may only be read back for the very line it was kept for: keys must tell
// apart lines that differ in one byte or in length, and must not depend on what follows a line.
#include "script_line_memo.h"

#include <gtest/gtest.h>

#include <string>

namespace quellin {
namespace {

TEST(ScriptLineMemo, KeysTellApartEveryByteAndLength) {
  const std::string text = "If rs(\"price\") > 100 Then total=";  // 32 bytes
  ASSERT_EQ(text.size(), ScriptLineMemo::kLongest);
  for (std::size_t length = 1; length <= text.size(); ++length) {
    const std::string line = text.substr(0, length);
    // The same bytes elsewhere, followed by other bytes, give the same key.
    const std::string elsewhere = "##" + line + "\x01\x02\x03";
    EXPECT_EQ(ScriptLineMemo::KeyOf(line),
              ScriptLineMemo::KeyOf(std::string_view(elsewhere).substr(2, length)))
        << length;
    // A byte of zero after a shorter line is still a longer line.
    if (length > 1) {
      const std::string shorter_with_zero = text.substr(0, length - 1) + '\0';
      EXPECT_FALSE(ScriptLineMemo::KeyOf(line) == ScriptLineMemo::KeyOf(shorter_with_zero));
      EXPECT_FALSE(ScriptLineMemo::KeyOf(line) ==
                   ScriptLineMemo::KeyOf(std::string_view(line).substr(0, length - 1)));
    }
    for (std::size_t at = 0; at < length; ++at) {
      std::string changed = line;
      changed[at] ^= 0x20;
      EXPECT_FALSE(ScriptLineMemo::KeyOf(line) == ScriptLineMemo::KeyOf(changed))
          << length << " " << at;
    }
  }
}

TEST(ScriptLineMemo, GivesBackWhatWasKeptForTheLine) {
  ScriptLineMemo memo;
  const std::string line = "If a Then b";
  ScriptLineMemo::Place place = memo.Look(line);
  EXPECT_FALSE(place.found);
  memo.Keep(place, {{1, 2}, true, 7});
  place = memo.Look(line);
  ASSERT_TRUE(place.found);
  EXPECT_EQ(memo.OutcomeAt(place).moves.closes, 1);
  EXPECT_EQ(memo.OutcomeAt(place).moves.opens, 2);
  EXPECT_TRUE(memo.OutcomeAt(place).closes_if);
  EXPECT_EQ(memo.OutcomeAt(place).comment, 7u);
  EXPECT_FALSE(memo.Look("If a Then c").found);
}

}  // namespace
}  // namespace quellin
