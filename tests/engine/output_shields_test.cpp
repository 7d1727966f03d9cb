// The shield plan must be the one the rule gives, whatever the blocks the scan reads: every
// "<%=" takes the first "%>" after it that no later "<%=" took.
#include "output_shields.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "test_text.h"

namespace quellin {
namespace {

using testing::CLiteral;

// Whether each "<%=" is shielded, in document order, by the rule as written.
std::vector<bool> ShieldedByTheRule(const std::string& text) {
  std::vector<std::size_t> openings;
  std::vector<std::size_t> closings;
  for (std::size_t at = 0; at + 1 < text.size(); ++at) {
    if (text[at] != '%') continue;
    if (text[at + 1] == '>') {
      closings.push_back(at);
    } else if (at > 0 && text[at - 1] == '<' && text[at + 1] == '=') {
      openings.push_back(at);
    }
  }
  std::vector<bool> taken(closings.size(), false);
  std::vector<bool> shielded(openings.size(), false);
  for (std::size_t i = openings.size(); i-- > 0;) {
    for (std::size_t j = 0; j < closings.size(); ++j) {
      if (closings[j] > openings[i] && !taken[j]) {
        taken[j] = shielded[i] = true;
        break;
      }
    }
  }
  return shielded;
}

TEST(ShieldPlanner, FollowsTheRuleAcrossBlocks) {
  std::mt19937 random(7);
  for (const std::string_view alphabet :
       {"<%=> x", "<%=>", "%%%<=>>", "<%=<%=%>xxxxxxxxxxxxxxxxxxxxx"}) {
    for (int round = 0; round < 3000; ++round) {
      std::string text(random() % 300, ' ');
      for (char& c : text) c = alphabet[random() % alphabet.size()];
      const std::vector<bool> expected = ShieldedByTheRule(text);
      ShieldPlanner planner(text);
      std::vector<bool> planned;
      for (std::size_t k = 0; k < expected.size(); ++k) planned.push_back(planner.TakeOpening());
      ASSERT_EQ(planned, expected) << CLiteral(text);
      ASSERT_EQ(planner.HoldsOpening(), text.find("<%") != std::string::npos) << CLiteral(text);
    }
  }
}

// The text ends at its first NUL, wherever the scan meets it: in a block it reads for a "%" or
// in a stretch it passes over. What stands after it plans nothing.
TEST(ShieldPlanner, EndsTheTextAtItsFirstNul) {
  std::mt19937 random(11);
  for (const std::string_view alphabet :
       {std::string_view("<%=>\0 x", 7), std::string_view("<%=>xxxxxxxxxxxxxxxxxxxxxxxxxxx\0", 32),
        std::string_view("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx<%=>\0",
                         69)}) {
    for (int round = 0; round < 3000; ++round) {
      std::string text(random() % 300, ' ');
      for (char& c : text) c = alphabet[random() % alphabet.size()];
      const std::string before_nul = text.substr(0, text.find('\0'));
      const std::vector<bool> expected = ShieldedByTheRule(before_nul);
      ShieldPlanner planner(text);
      ASSERT_EQ(planner.TextLength(), before_nul.size()) << CLiteral(text);
      std::vector<bool> planned;
      for (std::size_t k = 0; k < expected.size(); ++k) planned.push_back(planner.TakeOpening());
      ASSERT_EQ(planned, expected) << CLiteral(text);
      ASSERT_EQ(planner.HoldsOpening(), before_nul.find("<%") != std::string::npos)
          << CLiteral(text);
    }
  }
}

// More than a word of decisions after the NUL: none of them is left over for the text before it.
TEST(ShieldPlanner, DropsEveryDecisionAfterTheNul) {
  std::string after;
  for (int k = 0; k < 70; ++k) after += "<%=";
  for (int k = 0; k < 70; ++k) after += "%>";
  const std::string text = "<%= a %><%= b %><%= c" + std::string(1, '\0') + after;
  ShieldPlanner planner(text);
  EXPECT_EQ(planner.TextLength(), 21u);
  EXPECT_TRUE(planner.TakeOpening());
  EXPECT_TRUE(planner.TakeOpening());
  EXPECT_FALSE(planner.TakeOpening());
}

}  // namespace
}  // namespace quellin
