// Finds which of a set of entries a signature holds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "keyword_automaton.h"

namespace quellin {

// An entry that begins with the boundary mark (as every stored entry does) can only stand
// where the signature holds a mark, so on a long signature such entries are matched word by
// word: at each mark, the first byte and the length of the word after it, and the first byte
// of the word after that, pick the few entries that may stand there, and only those are
// compared. A short signature, and any signature for a list with another kind of entry, is
// matched by the automaton, one table step per byte: on a few words that costs less than
// walking the marks.
class KeywordMatcher {
 public:
  static constexpr std::size_t kMaxEntries = 64;

  // Throws std::length_error for more than kMaxEntries entries. An empty entry is never held.
  explicit KeywordMatcher(const std::vector<std::string>& entries);

  // The length of the longest entry.
  std::size_t LongestEntry() const { return longest_; }

  // Bit i is set when entries[i] occurs in text.
  std::uint64_t Find(std::string_view text) const {
    return by_words_ && text.size() >= kShortestByWords ? FindByWords(text) : automaton_.Find(text);
  }

 private:
  // Words longer than this count as this long: no entry's first word is told apart by more.
  static constexpr std::size_t kLongestCounted = 63;
  static constexpr std::size_t kNoByte = 256;
  // Measured: below this many bytes the automaton is faster on typical signatures.
  static constexpr std::size_t kShortestByWords = 64;

  struct Entry {
    explicit Entry(std::string bytes);
    std::uint64_t head;  // the first eight bytes (fewer for a shorter entry) as one number
    std::uint64_t head_mask;
    std::string text;
  };

  static bool StandsAt(const Entry& entry, const char* at, std::size_t room);
  std::uint64_t FindByWords(std::string_view text) const;
  std::uint64_t HeldAt(std::string_view text, std::size_t mark, std::size_t word_end,
                       std::uint64_t candidates) const;

  std::vector<Entry> entries_;
  KeywordAutomaton automaton_;
  std::size_t longest_ = 0;
  bool by_words_;                  // every entry begins with a mark
  std::uint64_t marks_alone_ = 0;  // entries that are one boundary mark
  // Each a superset of the entries that can stand at a mark: by the byte after the mark, by
  // the length of the word after the mark, by the first byte after the mark that ends it.
  std::array<std::uint64_t, 256> by_first_byte_{};
  std::array<std::uint64_t, kLongestCounted + 1> by_word_length_{};
  std::array<std::uint64_t, kNoByte + 1> by_next_word_byte_{};
};

}  // namespace quellin
