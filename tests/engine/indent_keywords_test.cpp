// The matching tables are shared by every run in the process that uses the same keyword lists:
// a run with other lists must get tables of its own, whichever list differs.
#include "indent_keywords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "beautify.h"
#include "oracle.h"
#include "test_text.h"

namespace quellin {
namespace {

TEST(IndentKeywords, RunsWithOtherListsGetTablesOfTheirOwn) {
  const std::string page = testing::JoinLines(
      {"<div>", "<table>", "<% If a Then %>", "<p>x</p>", "<% Wend %>", "</table>", "</div>"});
  BeautifySettings settings{.html = HtmlLayout::Tags, .kind = DocumentKind::Asp};
  const std::string with_stored_lists = Beautify(page, settings);
  // One list changed at a time, each run after a run with the stored lists.
  using List = std::vector<std::string> KeywordLists::*;
  for (const List list : {&KeywordLists::indent, &KeywordLists::outdent, &KeywordLists::indent2,
                          &KeywordLists::outdent2}) {
    BeautifySettings changed = settings;
    (changed.keywords.*list).clear();
    EXPECT_EQ(Beautify(page, settings), with_stored_lists);
    EXPECT_EQ(testing::CLiteral(Beautify(page, changed)),
              testing::CLiteral(OracleBeautify(page, changed)));
    EXPECT_NE(Beautify(page, changed), with_stored_lists);
  }
}

TEST(IndentKeywords, SameListsShareTheirTables) {
  const KeywordLists lists = NormalisedKeywordLists();
  EXPECT_EQ(IndentKeywords::For(lists), IndentKeywords::For(NormalisedKeywordLists()));
}

}  // namespace
}  // namespace quellin
