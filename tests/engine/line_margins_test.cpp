// A line's margins measured a block at a time must be what a look at each byte gives, for
// margins that end in a block, at its edge and beyond it, and for lines at the text's end.
#include "line_margins.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "white_space.h"

namespace quellin {
namespace {

LineMargins MarginsByBytes(std::string_view line) {
  LineMargins margins;
  while (margins.indent < line.size() &&
         (line[margins.indent] == ' ' || line[margins.indent] == '\t')) {
    ++margins.indent;
  }
  const std::string_view kept = Trim(line.substr(margins.indent));
  margins.trimmed =
      kept.empty() ? line.size() : static_cast<std::size_t>(kept.data() - line.data());
  return margins;
}

TEST(LineMargins, BlocksMeasureWhatBytesMeasure) {
  std::mt19937 random(3);
  const std::string alphabet = " \t\x0B\x01x\xC2";
  for (int round = 0; round < 2000; ++round) {
    std::string text(random() % 60, ' ');
    for (char& c : text) c = alphabet[random() % (round % 2 ? 3 : alphabet.size())];
    const char* const end = text.data() + text.size();
    for (std::size_t from = 0; from <= text.size(); from += 1 + random() % 7) {
      const std::string_view line = std::string_view(text).substr(from, random() % 40);
      const LineMargins expected = MarginsByBytes(line);
      const LineMargins found = MarginsOf(line, end);
      ASSERT_EQ(found.indent, expected.indent) << "line \"" << line << "\"";
      ASSERT_EQ(found.trimmed, expected.trimmed) << "line \"" << line << "\"";
    }
  }
}

TEST(LineMargins, LanesGiveWhatScalarGives) {
  std::mt19937 random(4);
  for (int round = 0; round < 2000; ++round) {
    char bytes[kMarginBlock];
    for (char& c : bytes) c = static_cast<char>(random() % 3 ? " \t\x7F"[random() % 3] : random());
    ASSERT_EQ(MarginBitsOf(bytes), MarginBitsScalar(bytes));
#if defined(__SSE2__)
    ASSERT_EQ(MarginBitsInLanes(bytes), MarginBitsScalar(bytes));
#endif
  }
}

}  // namespace
}  // namespace quellin
