// The blocks read with SSE2 must hold what the byte-by-byte reading finds, from every start,
// with quotes, pairs and marks across block edges and at the text's end; and the search must
// stop only where the white-space stage acts, whatever the quotes around.
#include "white_space_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace quellin {
namespace {

void ExpectPathsAgree(const WhiteSpaceMarks& marks, std::string_view alphabet) {
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    std::string text(random() % 70, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    for (std::size_t at = 0; at < text.size(); ++at) {
      const WhiteSpaceBlock expected = marks.BlockAtScalar(text, at);
      for (const WhiteSpaceBlock& block : {
             marks.BlockAt(text, at),
#if defined(__SSE2__)
                 text.size() >= WhiteSpaceMarks::kBlock ? marks.BlockAtInLanes(text, at) : expected,
#endif
           }) {
        ASSERT_EQ(block.quotes, expected.quotes) << "\"" << text << "\" from " << at;
        ASSERT_EQ(block.anywhere, expected.anywhere) << "\"" << text << "\" from " << at;
        ASSERT_EQ(block.outside, expected.outside) << "\"" << text << "\" from " << at;
      }
    }
  }
}

TEST(WhiteSpaceMarks, BlocksHoldWhatScalarFinds) {
  // Quotes among plain bytes, and dense texts.
  const std::string sparse = std::string(30, 'x') + "\"\"\"\"\" \t%<>\xB3\xC2";
  const std::string dense = "\"\" \t%<>x\xB3\xC2";
  for (const std::string& alphabet : {sparse, dense}) {
    SCOPED_TRACE(alphabet);
    ExpectPathsAgree(WhiteSpaceMarks('\xB3', '\xB3'), alphabet);
    ExpectPathsAgree(WhiteSpaceMarks('\xC2', '\xB3'), alphabet);
  }
}

// The test before the search must tell what the byte-by-byte test tells at every length, with
// blank pairs and delimiters across the blocks it loads, for any number of pieces, whatever
// stands in the page after the line (the blocks may read it); and where it lets a line
// without pieces pass, the search must find nothing to do.
TEST(WhiteSpaceMarks, LeavesAsItIsTellsWhatScalarTells) {
  const std::string alphabet = std::string(12, 'x') + "  \t\"\xB3\xC2%%<>";
  for (const WhiteSpaceMarks& marks :
       {WhiteSpaceMarks('\xB3', '\xB3'), WhiteSpaceMarks('\xC2', '\xB3')}) {
    std::mt19937 random(11);
    for (int round = 0; round < 4000; ++round) {
      std::string page(random() % 70, ' ');
      for (char& c : page) c = alphabet[random() % alphabet.size()];
      if (round % 2 == 0) std::replace(page.begin(), page.end(), '\t', 'x');
      const std::string_view text(page.data(), page.empty() ? 0 : random() % (page.size() + 1));
      const char* const page_end = page.data() + page.size();
      const bool holds_percent = text.find('%') != std::string::npos;
      for (std::size_t pieces = 0; pieces < 4; ++pieces) {
        const bool expected = marks.LeavesAsItIsScalar(text, pieces);
        ASSERT_EQ(marks.LeavesAsItIs(text, page_end, holds_percent, pieces), expected)
            << "\"" << page << "\" up to " << text.size() << " with " << pieces;
#if defined(__SSE2__)
        ASSERT_EQ(marks.LeavesAsItIsInLanes(text, page_end, holds_percent, pieces), expected)
            << "\"" << page << "\" up to " << text.size() << " with " << pieces;
#endif
      }
      if (marks.LeavesAsItIsScalar(text, 0)) {
        WhiteSpaceSearch search(marks, text);
        ASSERT_EQ(search.Next(0, text.size()), text.size()) << "\"" << text << "\"";
      }
    }
  }
}

// The end of a run of blanks and TABs, from every start: runs shorter and longer than a block,
// ending at other bytes or at the text's end.
TEST(BlankRunEnd, BlocksFindWhatScalarFinds) {
  const std::string alphabet = std::string(6, ' ') + "\tx\"";
  std::mt19937 random(13);
  for (int round = 0; round < 600; ++round) {
    std::string text(random() % 60, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    for (std::size_t at = 0; at <= text.size(); ++at) {
      const std::size_t expected = BlankRunEndScalar(text, at);
      ASSERT_EQ(BlankRunEnd(text, at), expected) << "\"" << text << "\" from " << at;
#if defined(__SSE2__)
      ASSERT_EQ(BlankRunEndInLanes(text, at), expected) << "\"" << text << "\" from " << at;
#endif
    }
  }
}

// Every place the search stops at in text, from the start and with no piece in the way.
std::vector<std::size_t> Stops(const WhiteSpaceMarks& marks, std::string_view text) {
  WhiteSpaceSearch search(marks, text);
  std::vector<std::size_t> stops;
  for (std::size_t at = search.Next(0, text.size()); at < text.size();
       at = search.Next(at + 1, text.size())) {
    stops.push_back(at);
  }
  return stops;
}

struct Case {
  const char* text;
  std::vector<std::size_t> stops;
};

TEST(WhiteSpaceSearch, StopsOnlyWhereTheStageActs) {
  const WhiteSpaceMarks marks('\xB3', '\xB3');
  const Case cases[] = {
      {"a \"b  c\" d  e", {10}},        // blanks inside quotes pass
      {"\"x\"\"\ty\"\t", {7}},          // a TAB in a literal passes
      {"%% <x> %%%", {}},               // a "%" alone is plain text
      {"\"<%\" %>", {2, 5}},            // a stray delimiter counts inside quotes too
      {"a\xB3 b\xB3\xB3\xB3", {4, 5}},  // one mark alone stays
      {"\"\xB3\xB3\" \xB3\xB3", {5}},   //
      {"<%<%<%", {1, 3, 5}},            // close together
      {"\" a  b\t<%", {8}},             // a literal left open
  };
  // Each also after quotes enough to fill blocks, so that the count runs over block edges.
  for (const Case& c : cases) {
    for (const std::size_t quotes : {0, 2, 40}) {
      const std::string text = std::string(quotes, '"') + c.text;
      std::vector<std::size_t> expected;
      for (const std::size_t stop : c.stops) expected.push_back(quotes + stop);
      EXPECT_EQ(Stops(marks, text), expected) << text;
    }
  }
}

// A kept stretch is passed over, its quotes not counted, but for a plain delimiter's "%"; the
// count of quotes goes on after it. Stretches across block edges, and a restart of the count.
TEST(WhiteSpaceSearch, PassesOverKeptStretches) {
  const WhiteSpaceMarks marks('\xB3', '\xB3');
  for (const std::size_t before : {0, 14, 40}) {
    const std::string text = std::string(before, 'x') + "a  '\"b  c<%d'  \"e  f\"  g";
    const char* const at = text.data() + before;
    const KeptBytes kept[] = {{at + 4, at + 12}};  // the inside of the single-quoted literal
    WhiteSpaceSearch<true> search(marks, text, kept);
    std::vector<std::size_t> stops;
    for (std::size_t stop = search.Next(0, text.size()); stop < text.size();
         stop = search.Next(stop + 1, text.size())) {
      stops.push_back(stop - before);
    }
    // The blanks before the stretch and after it outside quotes, and the "%" in it.
    EXPECT_EQ(stops, (std::vector<std::size_t>{1, 10, 13, 21})) << text;
  }
  // After a restart, quotes are counted from where the search goes on.
  const std::string text = "\"a  b<%c  d";
  WhiteSpaceSearch search(marks, text);
  EXPECT_EQ(search.Next(0, 6), 6u);  // "a  b" is in a literal
  search.RestartQuotes();
  EXPECT_EQ(search.Next(7, text.size()), 8u);
}

}  // namespace
}  // namespace quellin
