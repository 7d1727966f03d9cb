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

// The NUL search rides along with the UTF-8 check: the first NUL is found wherever it
// stands, in a long ASCII stretch, after a well-formed sequence, or after the byte that ends
// the UTF-8 reading; the encoding is the one the whole text has.
TEST(TextCheckTest, FindsTheFirstNulWhereverItStands) {
  const std::string umlaut = "\xC3\xA4";
  for (std::size_t at = 0; at < 150; ++at) {
    std::string text(150, 'a');
    text[at] = '\0';
    text.back() = '\0';
    for (const EncodingChoice choice :
         {EncodingChoice::Auto, EncodingChoice::Utf8, EncodingChoice::Windows1252}) {
      EXPECT_EQ(CheckText(text, choice).first_nul, at) << at;
    }
    const std::string after_sequence = umlaut + text;
    EXPECT_EQ(CheckText(after_sequence, EncodingChoice::Auto).first_nul, at + 2) << at;
    const std::string after_bad_byte = "\x93" + text;
    EXPECT_EQ(CheckText(after_bad_byte, EncodingChoice::Auto).first_nul, at + 1) << at;
  }
}

TEST(TextCheckTest, ChoosesTheEncodingOfTheWholeText) {
  const std::string valid = std::string(100, 'a') + "\xC3\xA4";
  const std::string invalid = std::string(100, 'a') + "\xB3";
  EXPECT_EQ(CheckText(valid, EncodingChoice::Auto).encoding, Encoding::Utf8);
  EXPECT_EQ(CheckText(invalid, EncodingChoice::Auto).encoding, Encoding::Windows1252);
  EXPECT_EQ(CheckText(invalid, EncodingChoice::Utf8).encoding, Encoding::Utf8);
  EXPECT_EQ(CheckText(valid, EncodingChoice::Windows1252).encoding, Encoding::Windows1252);
  EXPECT_EQ(CheckText(invalid, EncodingChoice::Auto).first_nul, std::string_view::npos);
}

// A NUL is well-formed UTF-8: the text is valid when what stands around it is.
TEST(Utf8ValidityTest, ReadsOnPastANul) {
  EXPECT_TRUE(IsValidUtf8(std::string("a\0\xC3\xA4\0", 5)));
  EXPECT_FALSE(IsValidUtf8(std::string("a\0\xB3", 3)));
  EXPECT_FALSE(IsValidUtf8(std::string("\xC3\0", 2)));
}

TEST(ByteOrderMarkSplitTest, TakesOnlyALeadingMark) {
  EXPECT_EQ(SplitBom("\xEF\xBB\xBFx").bom, kUtf8Bom);
  EXPECT_EQ(SplitBom("\xEF\xBB\xBFx").text, "x");
  EXPECT_EQ(SplitBom("x\xEF\xBB\xBF").bom, "");
  EXPECT_EQ(SplitBom("\xEF\xBB").text, "\xEF\xBB");
}

}  // namespace
}  // namespace quellin
