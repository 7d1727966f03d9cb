// UTF-16 as the document layer reads and writes it, for both front ends.
#include "utf16.h"

#include <gtest/gtest.h>

#include "document_format.h"

namespace quellin {
namespace {

struct RoundTripCase {
  std::string utf8;
  std::string le_units;
};

class Utf16RoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(Utf16RoundTripTest, DecodesAndEncodesByteForByte) {
  Utf16Fault fault{};
  EXPECT_EQ(DecodeUtf16(GetParam().le_units, Utf16Order::LittleEndian, fault), GetParam().utf8);
  std::string encoded;
  AppendUtf16(encoded, GetParam().utf8, Utf16Order::LittleEndian);
  EXPECT_EQ(encoded, GetParam().le_units);
  std::string big;
  AppendUtf16(big, GetParam().utf8, Utf16Order::BigEndian);
  EXPECT_EQ(DecodeUtf16(big, Utf16Order::BigEndian, fault), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf16RoundTripTest,
                         ::testing::Values(RoundTripCase{"", ""},
                                           RoundTripCase{"a\r\n", std::string("a\0\r\0\n\0", 6)},
                                           RoundTripCase{"\xC3\xA4", std::string("\xE4\0", 2)},
                                           RoundTripCase{"\xE2\x82\xAC", "\xAC\x20"},
                                           RoundTripCase{"\xF0\x9F\x98\x80", std::string("\x3D\xD8\x00\xDE", 4)}));

TEST(Utf16FaultTest, IllFormedUnitsAreRefusedWithTheirOffset) {
  DocumentFormat format;
  for (const auto& [bytes, message] : std::vector<std::pair<std::string, std::string>>{
           {std::string("\xFF\xFE" "a\0b", 5), "is not UTF-16 text: an odd number of bytes at offset 4"},
           {std::string("\xFF\xFE" "a\0\x00\xDC", 6), "is not UTF-16 text: a lone surrogate at offset 4"},
           {std::string("\xFE\xFF\0a\0\0", 6), "is not a text file: NUL byte at offset 4"}}) {
    try {
      ReadSource(bytes, format);
      ADD_FAILURE() << message;
    } catch (const NotTextError& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
}

TEST(Utf16DocumentTest, TheResultKeepsTheMarkAndByteOrderAndItsTextReadsBack) {
  DocumentFormat format;
  format.line_ends = LineEndPolicy::Keep;
  const std::string page = std::string("\xFE\xFF\0 \0 \0x\0\n", 10);
  const std::string result = FormatDocument(page, BeautifySettings{}, format);
  EXPECT_EQ(result, std::string("\xFE\xFF\0x\0\n", 6));
  EXPECT_EQ(ResultText(ReadSource(page, format), result), "x\n");
}

}  // namespace
}  // namespace quellin
