// The keyword matcher against a literal search for each entry, on lists it matches word by word
// (every entry begins with the boundary mark) and on lists it leaves to the automaton, and the
// block search for marks against the byte-by-byte one.
#include "keyword_matcher.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "byte_positions.h"
#include "keyword_lists.h"
#include "test_text.h"

namespace quellin {
namespace {

using testing::CLiteral;

std::uint64_t LiteralFind(const std::vector<std::string>& entries, std::string_view text) {
  std::uint64_t held = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].empty() && text.find(entries[i]) != std::string_view::npos) {
      held |= std::uint64_t{1} << i;
    }
  }
  return held;
}

std::string RandomText(std::mt19937& random, std::string_view alphabet, std::size_t longest) {
  std::string text(random() % (longest + 1), ' ');
  for (char& c : text) c = alphabet[random() % alphabet.size()];
  return text;
}

// Few letters, so that words repeat, share beginnings and run into each other.
constexpr std::string_view kAlphabet =
    "\xB3\xB3\xB3"
    "ABE<(";

void ExpectMatchesLiteral(bool marked_entries) {
  std::mt19937 random(marked_entries ? 3 : 4);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> entries(1 + random() % 12);
    for (std::string& entry : entries) {
      entry = RandomText(random, kAlphabet, 6);
      if (marked_entries && !entry.empty()) entry.front() = '\xB3';
    }
    const KeywordMatcher matcher(entries);
    for (int text_round = 0; text_round < 40; ++text_round) {
      // Short texts and texts long enough to be matched word by word.
      const std::string text =
          text_round < 20 ? RandomText(random, kAlphabet, 12)
                          : RandomText(random, kAlphabet, 200) + RandomText(random, kAlphabet, 12);
      ASSERT_EQ(matcher.Find(text), LiteralFind(entries, text)) << "text " << CLiteral(text);
    }
  }
}

TEST(KeywordMatcher, WordEntriesMatchALiteralSearch) {
  ExpectMatchesLiteral(true);
}

TEST(KeywordMatcher, OtherEntriesMatchALiteralSearch) {
  ExpectMatchesLiteral(false);
}

// The stored lists on signatures with long words, words the entries begin, and entries that
// end the text.
TEST(KeywordMatcher, StoredLists) {
  const KeywordLists lists = NormalisedKeywordLists();
  const std::string signatures[] = {
      "\xB3IF\xB3",
      "\xB3IFFY\xB3",
      "\xB3"
      "END\xB3IF",
      "\xB3"
      "END\xB3IFS\xB3",
      "\xB3<TRACK\xB3",
      "\xB3\xB3<TD>\xB3\xB3<TD",
      "\xB3<T",
      std::string(40, 'A') + "\xB3LOOP",
      "\xB3LOOP\xB3WHILE\xB3" + std::string(70, 'W') + "\xB3WEND\xB3",
  };
  for (const auto* list : {&lists.indent, &lists.outdent, &lists.indent2, &lists.outdent2}) {
    const KeywordMatcher matcher(*list);
    for (const std::string& signature : signatures) {
      EXPECT_EQ(matcher.Find(signature), LiteralFind(*list, signature)) << CLiteral(signature);
    }
  }
}

TEST(PlacesOf, BlocksFindWhatScalarFinds) {
  std::mt19937 random(8);
  for (int round = 0; round < 400; ++round) {
    const std::string text = RandomText(random, "\xB3xy", 70);
    for (std::size_t at = 0; at <= text.size() + 1; ++at) {
      const unsigned expected = PlacesOfScalar(text, at, '\xB3');
      ASSERT_EQ(PlacesOf(text, at, '\xB3'), expected) << CLiteral(text) << " from " << at;
#if defined(__SSE2__)
      ASSERT_EQ(PlacesOfBlocks(text, at, '\xB3'), expected) << CLiteral(text) << " from " << at;
#endif
    }
  }
}

}  // namespace
}  // namespace quellin
