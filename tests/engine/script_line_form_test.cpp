// The block path for short lines must read what the parts read: comments by apostrophe and REM
// (in any case, inside words, at the line's end), outside and inside literals, with quotes,
// brackets and bytes above 127 before or after the comment, on lines around the limit.
#include "script_line_form.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "test_text.h"

namespace quellin {
namespace {

using testing::CLiteral;

void ExpectSameForm(std::string_view line,
                    ScriptLineForm (*read)(std::string_view, SignatureBuffer&)) {
  SignatureBuffer expected_buffer;
  SignatureBuffer buffer;
  const ScriptLineForm expected = ReadScriptLineInParts(line, expected_buffer);
  const ScriptLineForm form = read(line, buffer);
  ASSERT_EQ(form.comment, expected.comment) << CLiteral(line);
  ASSERT_EQ(form.signature, expected.signature) << CLiteral(line);
  ASSERT_EQ(form.holds_colon, expected.holds_colon) << CLiteral(line);
  // The matchers read past a signature's end: zeros must follow it.
  const std::string_view padding(form.signature.data() + form.signature.size(), kSignaturePadding);
  ASSERT_EQ(padding, std::string(kSignaturePadding, '\0')) << CLiteral(line);
  if (expected.signature.size() <= kMarkBitsLongest) {
    ASSERT_EQ(expected.marks,
              MarkBitsScalar(expected.signature.data(), expected.signature.size(), kBoundary))
        << CLiteral(line);
    ASSERT_EQ(form.marks, expected.marks) << CLiteral(line);
  }
}

TEST(ReadScriptLine, BlocksReadWhatThePartsRead) {
  // Mostly plain, so that many lines take the block path; or packed with what stops it.
  const std::string plain = "abxyzABXYZ09_.=&:\t  ";
  const std::string sparse = plain + plain + "'RrEeMm";
  const std::string dense = plain + "'RrEeMm\"\"<>(\xE0\xB3";
  std::mt19937 random(31);
  for (const std::string& alphabet : {sparse, dense}) {
    for (int round = 0; round < 6000; ++round) {
      std::string line(random() % 40, ' ');
      for (char& c : line) c = alphabet[random() % alphabet.size()];
      ExpectSameForm(line, ReadScriptLine);
#if defined(__SSE2__)
      ExpectSameForm(line, ReadScriptLineBlocks);
#endif
    }
  }
}

TEST(ReadScriptLine, Rows) {
  for (const std::string_view line :
       {"", "Else", "End If", "i = i + 1 ' count", "x = 1 rem note", "Premium = 2", "rem",
        "Loop While a REM", "If a Then b", "abcdefghijklmnopqrstuvwxyzABCDEF",
        "abcdefghijklmnopqrstuvwxyzABCDEFG", "a(1) ' (", "x ' \"q\""}) {
    ExpectSameForm(line, ReadScriptLine);
  }
}

}  // namespace
}  // namespace quellin
