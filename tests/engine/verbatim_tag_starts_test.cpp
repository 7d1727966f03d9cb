// The places that may start <pre>, <textarea>, <script> or their closing tags: the block path
// must mark what the portable path marks, in either case, with the name split over a block's
// end, and near the end of a text, where the bytes past it read as NUL.
#include "verbatim_tag_starts.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace quellin {
namespace {

TEST(VerbatimTagStarts, LanesMarkWhatScalarMarks) {
  std::mt19937 random(9);
  const std::string alphabet = "</pPrRtTeEsScCx>";
  for (int round = 0; round < 5000; ++round) {
    char bytes[kTagStartBytes];
    for (char& c : bytes) c = alphabet[random() % alphabet.size()];
    const std::uint32_t expected = VerbatimTagStartsScalar(bytes);
    ASSERT_EQ(VerbatimTagStarts(bytes, bytes + kTagStartBytes), expected);
#if defined(__SSE2__)
    ASSERT_EQ(VerbatimTagStartsInLanes(bytes), expected);
#endif
  }
}

TEST(VerbatimTagStarts, MarksEachFormOfTheNames) {
  const std::string text = "<pre <PRE </Pr <te </TE <p <t </ x<pR";
  const std::uint32_t starts = VerbatimTagStarts(text.data(), text.data() + text.size());
  EXPECT_EQ(starts, 0b1000010000100001u);  // "<pre", "<PRE", "</Pr", "<te" in the first 16
  const std::string script = "<sc </SC <s <c x";
  EXPECT_EQ(VerbatimTagStarts(script.data(), script.data() + script.size()), 0b10001u);
  const std::string tail = "x<te";         // the text ends before the block does
  EXPECT_EQ(VerbatimTagStarts(tail.data(), tail.data() + tail.size()), 0b10u);
  EXPECT_EQ(VerbatimTagStarts(tail.data(), tail.data() + 3), 0u);  // "x<t", then NUL
}

}  // namespace
}  // namespace quellin
