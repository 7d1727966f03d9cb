// The block reading of delimiter "%" must give what the byte-by-byte reading gives, from every
// start, near both ends of a text and in runs of "%"; the searches built on it must find the
// "%" a plain look at each byte finds.
#include "delimiter_bits.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quellin {
namespace {

std::vector<std::string> RandomTexts() {
  std::mt19937 random(7);
  std::vector<std::string> texts;
  for (const std::string alphabet : {"%", "<%>=", "<%>=x", "%%%%%%%%%%%%%%%<", "xxxxxxxx%<>= "}) {
    for (int round = 0; round < 150; ++round) {
      std::string text(random() % 70, ' ');
      for (char& c : text) c = alphabet[random() % alphabet.size()];
      texts.push_back(text);
    }
  }
  return texts;
}

// The delimiter "%" of a text, found one byte at a time.
std::vector<std::size_t> DelimiterPercents(std::string_view text) {
  std::vector<std::size_t> found;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '%' && IsDelimiterPercent(text, at)) found.push_back(at);
  }
  return found;
}

TEST(DelimiterBits, BlocksGiveWhatScalarGives) {
  for (const std::string& text : RandomTexts()) {
    for (std::size_t at = 0; at < text.size(); ++at) {
      ASSERT_EQ(DelimiterBitsAt(text, at), DelimiterBitsScalar(text, at))
          << "text \"" << text << "\" from " << at;
    }
  }
}

TEST(DelimiterBits, PercentSearchesFindWhatTheLibraryFinds) {
  std::vector<std::string> texts = RandomTexts();
  texts.push_back(std::string(40, 'x') + "%" + std::string(40, 'x') + "%" + std::string(20, 'x'));
  for (const std::string& text : texts) {
    for (std::size_t at = 0; at <= text.size(); ++at) {
      ASSERT_EQ(NextPercent(text, at), NextPercentScalar(text, at)) << "text \"" << text << "\"";
      ASSERT_EQ(LastPercent(text, at), LastPercentScalar(text, at)) << "text \"" << text << "\"";
#if defined(__SSE2__)
      ASSERT_EQ(NextPercentInBlocks(text, at), NextPercentScalar(text, at));
      ASSERT_EQ(LastPercentInBlocks(text, at), LastPercentScalar(text, at));
#endif
    }
  }
}

TEST(DelimiterBits, EndsReadAsNul) {
  const DelimiterBits bits = DelimiterBitsScalar("%>x<%=%", 0);
  EXPECT_EQ(bits.percents, 0b1010001u);
  EXPECT_EQ(bits.openings, 0b0010000u);
  EXPECT_EQ(bits.closings, 0b0000001u);
  EXPECT_EQ(bits.equals, 0b0010000u);
  EXPECT_EQ(DelimiterBitsScalar("<%", 1).openings, 1u);  // the "<" before the start counts
}

TEST(DelimiterBits, SearchesFindEveryDelimiterPercent) {
  std::vector<std::string> texts = RandomTexts();
  texts.push_back(std::string(100, '%') + "<%" + std::string(100, '%') + "%>" +
                  std::string(50, '%'));
  for (const std::string& text : texts) {
    const std::vector<std::size_t> expected = DelimiterPercents(text);
    std::vector<std::size_t> forward;
    for (std::size_t at = NextDelimiterPercent(text, 0); at < text.size();
         at = NextDelimiterPercent(text, at + 1)) {
      forward.push_back(at);
    }
    EXPECT_EQ(forward, expected) << "text \"" << text << "\"";
    std::vector<std::size_t> backward;
    for (std::size_t at = LastDelimiterPercent(text, text.size()); at < text.size();
         at = LastDelimiterPercent(text, at)) {
      backward.insert(backward.begin(), at);
    }
    EXPECT_EQ(backward, expected) << "text \"" << text << "\"";
  }
}

}  // namespace
}  // namespace quellin
