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

// Where the "<%=" of a text stand (their "%") and whether each is shielded, in document order,
// by the rule as written. The text ends at its first NUL.
struct RulePlan {
  std::vector<std::size_t> openings;
  std::vector<bool> shielded;
};

RulePlan ByTheRule(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  RulePlan plan;
  std::vector<std::size_t> closings;
  for (std::size_t at = 0; at + 1 < text.size(); ++at) {
    if (text[at] != '%') continue;
    if (text[at + 1] == '>') {
      closings.push_back(at);
    } else if (at > 0 && text[at - 1] == '<' && text[at + 1] == '=') {
      plan.openings.push_back(at);
    }
  }
  std::vector<bool> taken(closings.size(), false);
  plan.shielded.assign(plan.openings.size(), false);
  for (std::size_t i = plan.openings.size(); i-- > 0;) {
    for (std::size_t j = 0; j < closings.size(); ++j) {
      if (closings[j] > plan.openings[i] && !taken[j]) {
        taken[j] = true;
        plan.shielded[i] = true;
        break;
      }
    }
  }
  return plan;
}

std::vector<bool> Planned(const std::string& text, const std::vector<std::size_t>& openings,
                          std::size_t spare_reading) {
  ShieldPlanner planner(text, spare_reading);
  std::vector<bool> planned;
  for (const std::size_t at : openings) planned.push_back(planner.TakeOpening(text.data() + at));
  return planned;
}

// Read on from each "<%=", planned backward once the readings outgrow their room (at once
// without room), or both in turn: the plan is the rule's, up to the first NUL.
TEST(ShieldPlanner, FollowsTheRule) {
  std::mt19937 random(7);
  for (const std::string_view alphabet :
       {std::string_view("<%=> x"), std::string_view("<%=>"), std::string_view("%%%<=>>"),
        std::string_view("<%=<%=%>xxxxxxxxxxxxxxxxxxxxx"), std::string_view("<%=>\0 x", 7),
        std::string_view("<%=>xxxxxxxxxxxxxxxxxxxxxxxxxxx\0", 32),
        std::string_view("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx<%=>\0",
                         69)}) {
    for (int round = 0; round < 2000; ++round) {
      std::string text(random() % 300, ' ');
      for (char& c : text) c = alphabet[random() % alphabet.size()];
      const RulePlan expected = ByTheRule(text);
      for (const std::size_t spare :
           {ShieldPlanner::kSpareReading, std::size_t{0}, std::size_t{40}}) {
        ASSERT_EQ(Planned(text, expected.openings, spare), expected.shielded)
            << CLiteral(text) << " spare " << spare;
      }
      const std::string_view before_nul = std::string_view(text).substr(0, text.find('\0'));
      ASSERT_EQ(ShieldPlanner(text).HoldsOpening(), before_nul.find("<%") != std::string::npos)
          << CLiteral(text);
    }
  }
}

// The backward plan starts after the NUL: more than a word of decisions there, none of them
// left over for the text before it.
TEST(ShieldPlanner, PlansNothingAfterTheNul) {
  std::string after;
  for (int k = 0; k < 100; ++k) after += "<%=";
  for (int k = 0; k < 100; ++k) after += "%>";
  const std::string text = "<%= a %><%= b %><%= c" + std::string(100, ' ') + '\0' + after;
  const RulePlan expected = ByTheRule(text);
  ASSERT_EQ(expected.shielded, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(Planned(text, expected.openings, 0), expected.shielded);
  EXPECT_EQ(Planned(text, expected.openings, ShieldPlanner::kSpareReading), expected.shielded);
}

// A line needs no look at its brackets while no shield is open and it holds no "<%=".
TEST(ShieldPlanner, TellsALineWithoutShields) {
  const std::string text = "<%= a %> b %> <% c";
  ShieldPlanner planner(text);
  EXPECT_TRUE(planner.NoneIn("b %> <% c"));
  EXPECT_FALSE(planner.NoneIn("<%= a %> b"));
  ASSERT_TRUE(planner.TakeOpening(text.data() + 1));
  EXPECT_FALSE(planner.NoneIn(" b %>"));
  EXPECT_TRUE(planner.TakeClosing());
  EXPECT_TRUE(planner.NoneIn(" b %>"));
  EXPECT_FALSE(planner.TakeClosing());
}

}  // namespace
}  // namespace quellin
