// The keyword matcher against a literal search for each entry, on lists it matches word by word
// (every entry begins with the boundary mark) and on lists it leaves to the automaton, and the
// block search for marks before a range against the byte-by-byte one.
#include "keyword_matcher.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "byte_positions.h"
#include "keyword_lists.h"
#include "literal_find.h"
#include "test_text.h"

namespace quellin {
namespace {

using testing::CLiteral;
using testing::LiteralFind;

std::string RandomText(std::mt19937& random, std::string_view alphabet, std::size_t longest) {
  std::string text(random() % (longest + 1), ' ');
  for (char& c : text) c = alphabet[random() % alphabet.size()];
  return text;
}

// The text, followed by bytes that could continue it (marks and letters), as the padding a
// caller may leave; the view holds the text alone.
std::string_view Padded(std::string_view text) {
  static std::string room;
  room.assign(text);
  room.append(KeywordMatcher::kPadding, '\xB3');
  room.replace(text.size() + 1, 2, "AB");
  return std::string_view(room).substr(0, text.size());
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
      entry = RandomText(random, kAlphabet, round % 2 ? 6 : 14);
      if (marked_entries && !entry.empty()) entry.front() = '\xB3';
    }
    const KeywordMatcher matcher(entries);
    for (int text_round = 0; text_round < 40; ++text_round) {
      // Short texts and texts long enough to be matched word by word.
      const std::string text =
          text_round < 20 ? RandomText(random, kAlphabet, 12)
                          : RandomText(random, kAlphabet, 200) + RandomText(random, kAlphabet, 12);
      const std::uint64_t expected = LiteralFind(entries, text);
      ASSERT_EQ(matcher.Find(Padded(text)), expected) << "text " << CLiteral(text);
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
      const std::uint64_t expected = LiteralFind(*list, signature);
      EXPECT_EQ(matcher.Find(Padded(signature)), expected) << CLiteral(signature);
    }
  }
}

TEST(PlacesBeforeRange, BlocksFindWhatScalarFinds) {
  std::mt19937 random(9);
  for (int round = 0; round < 2000; ++round) {
    const std::string block = RandomText(random,
                                         "\xB3\xB3"
                                         "AZ@[az\x80\xFF\x00",
                                         17) +
                              std::string(17, 'A');
    const auto lo = static_cast<unsigned char>(random());
    const auto hi = static_cast<unsigned char>(lo + random() % (256 - lo));
    const PlacesBefore expected = PlacesBeforeRangeScalar(block.data(), '\xB3', lo, hi);
    const PlacesBefore found = PlacesBeforeRange(block.data(), '\xB3', lo, hi);
    ASSERT_EQ(found.all, expected.all) << CLiteral(block);
    ASSERT_EQ(found.before_range, expected.before_range)
        << CLiteral(block) << " " << +lo << "-" << +hi;
#if defined(__SSE2__)
    const PlacesBefore blocks = PlacesBeforeRangeBlocks(block.data(), '\xB3', lo, hi);
    ASSERT_EQ(blocks.all, expected.all) << CLiteral(block);
    ASSERT_EQ(blocks.before_range, expected.before_range) << CLiteral(block);
#endif
  }
}

}  // namespace
}  // namespace quellin
