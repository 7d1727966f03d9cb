// The planner must tell what the text says: a "<%=" is closed when some "%>" follows it
// before the text's first NUL.
#include "output_shields.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "test_text.h"

namespace quellin {
namespace {

using testing::CLiteral;

// Where the "<%=" of a text stand (their "%"), in document order, and whether a "%>" follows
// each before the first NUL.
struct Openings {
  std::vector<std::size_t> at;
  std::vector<bool> closed;
};

Openings AsWritten(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  Openings openings;
  for (std::size_t at = text.find("<%="); at != std::string_view::npos;
       at = text.find("<%=", at + 1)) {
    openings.at.push_back(at + 1);
    openings.closed.push_back(text.find("%>", at + 2) != std::string_view::npos);
  }
  return openings;
}

// Asked at every "<%=" in order, or at every other one, as the page scan asks only those
// outside script: the answers are the text's, up to the first NUL.
TEST(ShieldPlanner, TellsWhetherAClosingFollows) {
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
      const Openings expected = AsWritten(text);
      for (const std::size_t step : {1, 2}) {
        ShieldPlanner planner(text);
        for (std::size_t k = 0; k < expected.at.size(); k += step) {
          ASSERT_EQ(planner.TakeOpening(text.data() + expected.at[k]), expected.closed[k])
              << CLiteral(text) << " at " << expected.at[k];
          ASSERT_EQ(planner.Open(), expected.closed[k]);
          planner.TakeClosing();
        }
      }
      const std::string_view before_nul = std::string_view(text).substr(0, text.find('\0'));
      ASSERT_EQ(ShieldPlanner(text).HoldsOpening(), before_nul.find("<%") != std::string::npos)
          << CLiteral(text);
    }
  }
}

}  // namespace
}  // namespace quellin
