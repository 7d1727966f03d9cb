// The character set of a document's bytes, and its byte-order mark.
#include "character_set.h"

#include <gtest/gtest.h>

namespace quellin {
namespace {

struct Utf8Case {
  std::string bytes;
  bool valid;
};

class Utf8ValidityTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ValidityTest, AcceptsOnlyWellFormedSequences) {
  EXPECT_EQ(IsValidUtf8(GetParam().bytes), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8ValidityTest,
    ::testing::Values(Utf8Case{"", true}, Utf8Case{"plain ASCII text", true},
                      Utf8Case{"\xEF\xBB\xBF"
                               "BOM",
                               true},
                      Utf8Case{"Gr\xC3\xBC\xC3\x9F"
                               "e \xE2\x82\xAC \xF0\x9F\x98\x80",
                               true},
                      Utf8Case{"\xC0\x80", false},          // overlong NUL
                      Utf8Case{"\xE0\x80\xAF", false},      // overlong slash
                      Utf8Case{"\xED\xA0\x80", false},      // surrogate
                      Utf8Case{"\xF4\x90\x80\x80", false},  // above U+10FFFF
                      Utf8Case{"\xF5\x80\x80\x80", false},
                      Utf8Case{"ab\xE2\x82", false},  // cut off at the end
                      Utf8Case{"\x80", false},        // lone continuation byte
                      Utf8Case{"x\xB3y", false},      // Windows-1252 superscript three
                      // A bad byte after a long ASCII stretch, and inside one.
                      Utf8Case{std::string(64, 'a') + "\x93" + std::string(7, 'b'), false},
                      Utf8Case{std::string(40, 'a') + "\x93" + std::string(60, 'b'), false},
                      Utf8Case{std::string(13, 'a') + "\xC3\xA4" + std::string(20, 'c'), true}));

// ASCII is stepped over in blocks: a byte above 127 is seen wherever it stands in a long
// stretch, whether it starts a well-formed sequence or not.
TEST(Utf8ValidityTest, SeesEveryByteOfALongAsciiStretch) {
  for (std::size_t at = 0; at < 200; ++at) {
    std::string text(200, 'a');
    text[at] = '\x93';
    EXPECT_FALSE(IsValidUtf8(text)) << at;
    text.replace(at, 1, "\xC3\xA4");
    EXPECT_TRUE(IsValidUtf8(text)) << at;
  }
}

TEST(ByteOrderMarkSplitTest, TakesOnlyALeadingMark) {
  EXPECT_EQ(SplitBom("\xEF\xBB\xBFx").bom, kUtf8Bom);
  EXPECT_EQ(SplitBom("\xEF\xBB\xBFx").text, "x");
  EXPECT_EQ(SplitBom("x\xEF\xBB\xBF").bom, "");
  EXPECT_EQ(SplitBom("\xEF\xBB").text, "\xEF\xBB");
}

}  // namespace
}  // namespace quellin
