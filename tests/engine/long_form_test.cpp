// The window-by-window reading of long code against its whole signature: the same length,
// first bytes and last bytes, and the same entries found, wherever literals, an unpaired quote
// or entries meet a window's edge.
#include "long_form.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine_tuning.h"
#include "keyword_lists.h"
#include "text_primitives.h"

namespace quellin {
namespace {

// Words of the lists, and bytes whose form differs from themselves or that no form keeps.
const std::vector<std::string> kPieces = {"If ",  "next ", "End If ",  "Else ", "Loop ", "x ",
                                          "(a) ", "<b> ",  "\"s t\" ", "\"",    "\t",    "Then "};

std::string LongCode(std::mt19937& random, std::size_t size) {
  std::string code;
  while (code.size() < size) {
    code += kPieces[random() % kPieces.size()];
    // Now and then a literal longer than a window, so that no window may end inside it.
    if (random() % 20000 == 0) code += "\"" + std::string(random() % 150000, 'q') + "\"";
  }
  return code;
}

TEST(LongForm, WindowsTellWhatTheWholeSignatureTells) {
  const KeywordLists lists = NormalisedKeywordLists();
  std::vector<std::string> entries = lists.outdent;
  entries.insert(entries.end(), lists.indent.begin(), lists.indent.end());
  const KeywordMatcher matcher(entries);
  std::mt19937 random(5);
  LongFormReader reader(kProductionTuning.window_piece);
  SignatureBuffer buffer;
  for (const std::size_t size :
       {std::size_t{40}, std::size_t{70000}, std::size_t{200000}, std::size_t{450000}}) {
    for (int round = 0; round < 6; ++round) {
      const std::string code = LongCode(random, size + random() % 1000);
      const std::size_t keep = matcher.LongestEntry() + round;
      const LongFormEnds ends = reader.Read(code, matcher, keep);
      const std::string_view signature = CodeSignature(code, buffer);
      const std::string_view form = signature.substr(0, signature.size() - 1);
      ASSERT_EQ(ends.size, form.size()) << "size " << size << " round " << round;
      EXPECT_EQ(ends.head, form.substr(0, LongFormReader::kHeadBytes));
      EXPECT_EQ(ends.end, form.substr(form.size() - ends.end.size()));
      if (ends.whole) {
        EXPECT_EQ(ends.end.size(), form.size());
      } else {
        EXPECT_EQ(ends.end.size(), keep);
        EXPECT_EQ(ends.held, matcher.Find(form)) << "size " << size << " round " << round;
      }
    }
  }
}

}  // namespace
}  // namespace quellin
