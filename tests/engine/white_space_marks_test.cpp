// The block search must stop where the byte-by-byte search stops, with the same quote state,
// for every start and either state at the start: quotes split across block edges, marks and
// pairs at the edges and at the text's end.
#include "white_space_marks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace quellin {
namespace {

void ExpectPathsAgree(const WhiteSpaceMarks& marks, std::string_view alphabet) {
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    std::string text(random() % 70, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    for (std::size_t at = 0; at <= text.size(); ++at) {
      for (const bool quoted_at_start : {false, true}) {
        bool expected_quoted = quoted_at_start;
        const std::size_t expected = marks.NextInScalar(text, at, expected_quoted);
        bool quoted = quoted_at_start;
        ASSERT_EQ(marks.NextIn(text, at, quoted), expected) << "\"" << text << "\" from " << at;
        ASSERT_EQ(quoted, expected_quoted) << "\"" << text << "\" from " << at;
#if defined(__SSE2__)
        quoted = quoted_at_start;
        ASSERT_EQ(marks.NextInBlocks(text, at, quoted), expected)
            << "\"" << text << "\" from " << at;
        ASSERT_EQ(quoted, expected_quoted) << "\"" << text << "\" from " << at;
#endif
      }
    }
  }
}

TEST(WhiteSpaceMarks, BlocksFindWhatScalarFinds) {
  // Quotes among plain bytes, so that whole blocks pass and only count; and dense texts.
  const std::string sparse = std::string(30, 'x') + "\"\"\"\"\" \t%<>\xB3\xC2";
  const std::string dense = "\"\" \t%<>x\xB3\xC2";
  for (const std::string& alphabet : {sparse, dense}) {
    SCOPED_TRACE(alphabet);
    ExpectPathsAgree(WhiteSpaceMarks('\xB3', '\xB3'), alphabet);
    ExpectPathsAgree(WhiteSpaceMarks('\xC2', '\xB3'), alphabet);
  }
}

struct Stop {
  const char* text;
  std::size_t at;
  bool quoted;  // at the stop
};

TEST(WhiteSpaceMarks, StopsOnlyWhereTheStageActs) {
  const WhiteSpaceMarks marks('\xB3', '\xB3');
  const std::string quotes(40, '"');
  const Stop stops[] = {
      {"a \"b  c\" d  e", 10, false},       // blanks inside quotes pass
      {"\"x\"\"\ty\"\t", 7, false},         // a TAB in a literal passes
      {"%% <x> %%%", 10, false},            // a "%" alone is plain text
      {"\"<%\"", 2, true},                  // a stray delimiter counts inside quotes too
      {"x %>", 2, false},                   //
      {"a\xB3 b\xB3\xB3", 4, false},        // one mark alone stays
      {"\"\xB3\xB3\" \xB3\xB3", 5, false},  //
  };
  for (const Stop& stop : stops) {
    for (const std::string& text : {std::string(stop.text), quotes + stop.text}) {
      bool quoted = false;
      EXPECT_EQ(marks.NextIn(text, 0, quoted),
                text.size() - std::string(stop.text).size() + stop.at)
          << text;
      EXPECT_EQ(quoted, stop.quoted) << text;
    }
  }
}

}  // namespace
}  // namespace quellin
