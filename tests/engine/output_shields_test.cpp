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
      std::string text(random() % 120, ' ');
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

}  // namespace
}  // namespace quellin
