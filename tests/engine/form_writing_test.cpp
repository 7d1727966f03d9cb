// The block path of the keyword form must write what the byte-by-byte path writes: on long
// and short code, with literals paired and unpaired, brackets, and bytes above 127 that the
// blocks leave to the table.
#include "form_writing.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "test_text.h"

namespace quellin {
namespace {

using testing::CLiteral;

std::string Form(std::string_view code, bool spaced,
                 char* (*write)(std::string_view, bool, char*)) {
  std::string out(4 * code.size() + 1, '\0');
  out.resize(write(code, spaced, out.data()) - out.data());
  return out;
}

TEST(WriteForm, BlocksWriteWhatScalarWrites) {
  // Mostly letters and blanks, so that whole blocks pass; the rest stops a block.
  const std::string plain = "abcxyzABZ09 _.=&`{@[";
  const std::string alphabet = plain + plain + plain + "\"<>(\t\xB3\xE0\xFF\x9A";
  std::mt19937 random(21);
  for (int round = 0; round < 3000; ++round) {
    std::string code(random() % 80, ' ');
    for (char& c : code) c = alphabet[random() % alphabet.size()];
    for (const bool spaced : {false, true}) {
      const std::string expected = Form(code, spaced, WriteFormScalar);
      ASSERT_EQ(Form(code, spaced, WriteForm), expected) << CLiteral(code);
#if defined(__SSE2__)
      ASSERT_EQ(Form(code, spaced, WriteFormBlocks), expected) << CLiteral(code);
#endif
    }
  }
}

// Runs of one bracket fill whole blocks, with other bytes before, between and after them.
TEST(WriteForm, PackedBracketsWriteWhatScalarWrites) {
  std::mt19937 random(22);
  const std::string fillers[] = {"", "a", "b c", "\"q\"", "\xE0", "<", ">"};
  for (int round = 0; round < 500; ++round) {
    std::string code;
    while (code.size() < 120) {
      code += fillers[random() % std::size(fillers)];
      code += std::string(random() % 40, "<(>"[random() % 3]);
    }
    for (const bool spaced : {false, true}) {
      const std::string expected = Form(code, spaced, WriteFormScalar);
      ASSERT_EQ(Form(code, spaced, WriteForm), expected) << CLiteral(code);
    }
  }
}

TEST(WriteForm, Rows) {
  EXPECT_EQ(Form("if a<b then x = \"q r\" ' more text", true, WriteForm),
            "IF\xB3"
            "A\xB3<B\xB3THEN\xB3X\xB3=\xB3\xB3'\xB3MORE\xB3TEXT");
  EXPECT_EQ(Form("Response.Write \"unclosed literal", false, WriteForm),
            "RESPONSE.WRITE\xB3RESPONSE.WRITE\xB3UNCLOSED\xB3LITERAL");
}

}  // namespace
}  // namespace quellin
