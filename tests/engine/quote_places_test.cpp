// The last quotes of each kind: the block path must find what the portable path finds, on
// lines of every length around the blocks' sizes, near the end of the text too.
#include "quote_places.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace quellin {
namespace {

TEST(QuotePlaces, BlocksFindWhatScalarFinds) {
  std::mt19937 random(11);
  const std::string alphabet = "\"'<x x";
  for (int round = 0; round < 3000; ++round) {
    std::string text(random() % 90, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    // The line is the text but for its last bytes, which a short line's blocks may read.
    const std::size_t cut = random() % 4;
    const std::string_view line(text.data(), text.size() > cut ? text.size() - cut : 0);
    EXPECT_EQ(QuotePlacesOf(line, text.data() + text.size()), QuotePlacesScalar(line)) << text;
  }
}

TEST(QuotePlaces, NoneWhereTheLineHoldsNone) {
  const std::string text = "<td class=x>\"";
  const QuotePlaces places = QuotePlacesOf(std::string_view(text).substr(0, 12), text.data() + 13);
  EXPECT_EQ(places.last_double, QuotePlaces::kNone);
  EXPECT_EQ(places.last_single, QuotePlaces::kNone);
  const std::string both = "a'b\"c'";
  EXPECT_EQ(QuotePlacesOf(both, both.data() + both.size()).last_single, 5u);
  EXPECT_EQ(QuotePlacesOf(both, both.data() + both.size()).last_double, 3u);
}

}  // namespace
}  // namespace quellin
