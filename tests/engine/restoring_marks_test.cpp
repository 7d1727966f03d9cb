// The block search for the places the restoring acts on must find what the byte-by-byte
// search finds, for every start, with "endif" split across block edges and cut off at the
// text's end, and must tell of every plain delimiter it passes.
#include "restoring_marks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "endif_pieces.h"
#include "text_primitives.h"

namespace quellin {
namespace {

TEST(RestoringMarks, BlocksFindWhatScalarFinds) {
  const RestoringMarks marks;
  const std::vector<std::string> pieces = EndifPieces();
  std::mt19937 random(3);
  for (int round = 0; round < 600; ++round) {
    std::string text;
    while (text.size() < random() % 80) text += pieces[random() % pieces.size()];
    for (std::size_t at = 0; at <= text.size(); ++at) {
      bool expected_percent = false;
      const std::size_t expected = marks.NextInScalar(text, at, expected_percent);
      // A plain delimiter before the place found must be told; the blocks may tell of one
      // after it too.
      ASSERT_EQ(expected_percent,
                text.substr(at, expected - at).find(kPlainPercent) != std::string::npos);
      bool percent = false;
      ASSERT_EQ(marks.NextIn(text, at, percent), expected) << "\"" << text << "\" from " << at;
      ASSERT_TRUE(percent || !expected_percent) << "\"" << text << "\" from " << at;
#if defined(__SSE2__)
      percent = false;
      ASSERT_EQ(marks.NextInBlocks(text, at, percent), expected)
          << "\"" << text << "\" from " << at;
      ASSERT_TRUE(percent || !expected_percent) << "\"" << text << "\" from " << at;
#endif
    }
  }
}

TEST(RestoringMarks, FindsEndifInEveryCaseTheCodePageKnows) {
  const RestoringMarks marks;
  const std::string tail(20, 'x');
  bool percent = false;
  EXPECT_EQ(marks.NextIn("Then End If x endIF" + tail, 0, percent), 14u);
  EXPECT_EQ(marks.NextIn("x" + std::string(1, kShield) + tail, 0, percent), 1u);
  EXPECT_EQ(marks.NextIn(tail + "endi", 0, percent), 24u);
  EXPECT_FALSE(percent);
  EXPECT_EQ(marks.NextIn(tail + kPlainPercent + tail, 0, percent), 41u);
  EXPECT_TRUE(percent);
  // Every byte that upper-cases to a letter of "ENDIF" is that letter in one of its cases.
  for (int c = 0; c < 256; ++c) {
    if (IsStandIn(static_cast<char>(c))) continue;
    for (const char letter : std::string_view("ENDIF")) {
      const std::string text = tail + "ENDIF";
      std::string changed = text;
      changed[20 + std::string_view("ENDIF").find(letter)] = static_cast<char>(c);
      const bool upper_matches = UpperByte(static_cast<unsigned char>(c)) == letter;
      EXPECT_EQ(marks.NextIn(changed, 0, percent) == 20u, upper_matches) << c << " for " << letter;
    }
  }
}

}  // namespace
}  // namespace quellin
