// Matching word by word against a literal search for each entry: on lists of words in a row,
// open last words, empty words and lone marks, on short texts whose padding could continue
// them; the lists it must leave to the other paths; and the block search for marks against the
// byte-by-byte one.
#include "word_sequences.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "keyword_lists.h"
#include "literal_find.h"
#include "mark_bits.h"
#include "test_text.h"

namespace quellin {
namespace {

using testing::CLiteral;
using testing::LiteralFind;

constexpr char kMark = '\xB3';

// The text with sixteen bytes after it that could continue it: marks and words.
std::string WithPadding(std::string_view text) {
  return std::string(text) +
         "IF\xB3"
         "END\xB3\xB3"
         "ELSE\xB3"
         "AB\xB3\xB3";
}

std::uint64_t Find(const WordSequences& sequences, std::string_view text) {
  const std::string padded = WithPadding(text);
  const std::string_view view = std::string_view(padded).substr(0, text.size());
  return sequences.Find(view, MarkBitsScalar(view.data(), view.size(), kMark));
}

// Words that begin one another, are eight bytes long or longer, or empty.
const std::vector<std::string> kWords = {"IF",
                                         "IFX",
                                         "END",
                                         "E",
                                         "",
                                         "ELSE",
                                         "AB",
                                         "A\x01"
                                         "B",
                                         "FUNCTION",
                                         "FUNCTIONS"};

std::string RandomEntry(std::mt19937& random, const std::string& open_word) {
  std::string entry(1, kMark);
  const std::size_t words = 1 + random() % 3;
  for (std::size_t k = 0; k < words; ++k) {
    entry += kWords[random() % (kWords.size() - 1)];  // all but the one too long
    if (k + 1 < words) entry += kMark;
  }
  // Most entries closed; some ending in the list's one open word.
  if (random() % 4 != 0 || open_word.empty()) return entry + kMark;
  return entry.substr(0, entry.rfind(kMark) + 1) + open_word;
}

std::string RandomText(std::mt19937& random) {
  std::string text;
  const std::size_t pieces = random() % 14;
  for (std::size_t k = 0; k < pieces; ++k) {
    text += random() % 3 == 0 ? std::string(1, kMark) : kWords[random() % kWords.size()];
    if (random() % 2) text += kMark;
  }
  return text.substr(0, random() % (kMarkBitsLongest + 1));
}

TEST(WordSequences, MatchesALiteralSearch) {
  std::mt19937 random(17);
  const std::string open_words[] = {"", "IF", "E", "FUNCTION"};
  for (int round = 0; round < 400; ++round) {
    std::vector<std::string> entries(1 + random() % 64);
    const std::string& open_word = open_words[round % 4];
    for (std::string& entry : entries) entry = RandomEntry(random, open_word);
    entries[random() % entries.size()] = std::string(random() % 2, kMark);  // a lone mark, none
    const std::optional<WordSequences> sequences = WordSequences::For(entries);
    ASSERT_TRUE(sequences.has_value());
    for (int text_round = 0; text_round < 60; ++text_round) {
      const std::string text = RandomText(random);
      ASSERT_EQ(Find(*sequences, text), LiteralFind(entries, text)) << CLiteral(text);
    }
  }
}

// The entries as the indentation joins them, on the lines it sees.
TEST(WordSequences, ScriptEntries) {
  const KeywordLists lists = NormalisedKeywordLists();
  std::vector<std::string> entries = lists.outdent;
  entries.insert(entries.end(), lists.indent.begin(), lists.indent.end());
  for (const std::string& entry : lists.indent)
    entries.push_back(
        "\xB3"
        "END" +
        entry);
  for (const std::string& entry : lists.indent)
    entries.push_back(
        "\xB3"
        "EXIT" +
        entry);
  entries.insert(entries.end(), {"\xB3"
                                 "END\xB3"
                                 "IF",
                                 "\xB3"
                                 "RESUME\xB3NEXT\xB3",
                                 "\xB3"
                                 "CASE\xB3"
                                 "ELSE\xB3"});
  const std::optional<WordSequences> sequences = WordSequences::For(entries);
  ASSERT_TRUE(sequences.has_value());
  for (const std::string_view text : {
           "\xB3IF\xB3X\xB3THEN\xB3",
           "\xB3"
           "END\xB3IF\xB3",
           "\xB3"
           "END\xB3IFS\xB3",
           "\xB3"
           "END\xB3\xB3IF\xB3",
           "\xB3"
           "ENDIF\xB3",
           "\xB3LOOP\xB3WHILE\xB3X\xB3",
           "\xB3"
           "DO\xB3WHILE\xB3X\xB3",
           "\xB3RESUME\xB3NEXT\xB3",
           "\xB3ON\xB3"
           "ERROR\xB3RESUME\xB3NEXT\xB3",
           "\xB3"
           "CASE\xB3"
           "ELSE\xB3",
           "\xB3"
           "EXIT\xB3"
           "FUNCTION\xB3",
           "\xB3"
           "END\xB3"
           "FUNCTIONS\xB3",
           "\xB3PUBLIC\xB3PROPERTY\xB3GET\xB3X\xB3",
           "\xB3"
           "ELSEIF\xB3\xB3(A)\xB3THEN\xB3",
           "\xB3X=1\xB3",
           "\xB3",
       }) {
    EXPECT_EQ(Find(*sequences, text), LiteralFind(entries, text)) << CLiteral(text);
  }
}

TEST(WordSequences, LeavesOtherListsToTheOtherPaths) {
  const std::vector<std::vector<std::string>> lists = {
      {"IF\xB3"},  // no opening mark
      {"\xB3"
       "A\xB3"
       "B\xB3"
       "C\xB3"
       "D\xB3"},  // four words
      {"\xB3"
       "ABCDEFGHI\xB3"},  // a word of nine bytes
      {"\xB3"
       "ABCDEFGHI"},  // open, and as long
      {"\xB3"
       "END\xB3IF",
       "\xB3<TD"},  // two open words
  };
  for (const std::vector<std::string>& entries : lists) {
    EXPECT_FALSE(WordSequences::For(entries).has_value()) << CLiteral(entries.front());
  }
  std::vector<std::string> many;
  for (int k = 0; k < 64; ++k) many.push_back("\xB3W" + std::to_string(k) + "\xB3");
  EXPECT_FALSE(WordSequences::For(many).has_value());
  many.pop_back();
  many.pop_back();
  EXPECT_TRUE(WordSequences::For(many).has_value());
}

TEST(MarkBits, BlocksFindWhatScalarFinds) {
  std::mt19937 random(5);
  for (int round = 0; round < 4000; ++round) {
    std::string text(random() % (kMarkBitsLongest + 1) + 16, ' ');
    for (char& c : text)
      c = "\xB3\xB3"
          "AB\x00\xFF"[random() % 6];
    const std::size_t size = text.size() - 16;  // the rest is the padding
    const std::uint64_t expected = MarkBitsScalar(text.data(), size, kMark);
    EXPECT_EQ(MarkBits(text.data(), size, kMark), expected) << CLiteral(text) << " " << size;
#if defined(__SSE2__)
    ASSERT_EQ(MarkBitsBlocks(text.data(), size, kMark), expected) << CLiteral(text) << " " << size;
#endif
  }
}

}  // namespace
}  // namespace quellin
