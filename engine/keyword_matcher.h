// Finds which of a set of entries a signature holds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keyword_automaton.h"
#include "mark_bits.h"
#include "text_primitives.h"
#include "word_sequences.h"

namespace quellin {

// An entry that begins with the boundary mark (as every stored entry does) can only stand
// where the signature holds a mark, so such entries are matched word by word: the blocks pass
// over every mark whose next byte begins no entry; at the others, the first word picks the few
// entries that may stand there (by a hash of its first eight bytes), and only those are
// compared. A short signature, and any list with another kind of entry, is matched by the
// automaton, one table step per byte: on a few words that costs less than the blocks and keys.
class KeywordMatcher {
 public:
  static constexpr std::size_t kMaxEntries = 64;

  // Throws std::length_error for more than kMaxEntries entries. An empty entry is never held.
  explicit KeywordMatcher(const std::vector<std::string>& entries);

  // The length of the longest entry.
  std::size_t LongestEntry() const { return longest_; }

  // Bit i is set when entries[i] occurs in text, which must be followed by at least kPadding
  // readable bytes, as a signature is (see SignatureBuffer): its blocks are read whole.
  static constexpr std::size_t kPadding = 16;
  std::uint64_t Find(std::string_view text) const {
    // Most script lines are too short to hold any entry: their signature is not walked at all.
    if (text.size() < shortest_) return 0;
    if (sequences_ && text.size() <= kMarkBitsLongest) {
      return sequences_->Find(text, MarkBits(text.data(), text.size(), kBoundary));
    }
    return FindLong(text);
  }

  // As Find, on a text whose marks are known: bit k set when byte k is a mark, for a text of at
  // most kMarkBitsLongest bytes (see MarkBits).
  std::uint64_t Find(std::string_view text, std::uint64_t marks) const {
    if (text.size() < shortest_) return 0;
    if (sequences_ && text.size() <= kMarkBitsLongest) return sequences_->Find(text, marks);
    return FindLong(text);
  }

 private:
  // Slots of the table of first words: a few times the entries, so that an ordinary word
  // mostly finds an empty one.
  static constexpr int kSlotBits = 8;
  // Measured: below this many bytes the automaton is faster on typical signatures.
  static constexpr std::size_t kShortestByWords = 32;

  struct Entry {
    explicit Entry(std::string bytes);
    std::uint64_t head;  // the first eight bytes (fewer for a shorter entry) as one number
    std::uint64_t head_mask;
    std::string text;
  };

  // The bytes of a word up to its mark, at most eight, as one number, and how many they are.
  struct WordKey {
    std::uint64_t key;
    std::size_t length;
  };

  // A text that the lists' words cannot be walked on from mark to mark.
  std::uint64_t FindLong(std::string_view text) const {
    return by_words_ && text.size() >= kShortestByWords ? FindByWords(text) : automaton_.Find(text);
  }
  static WordKey KeyAt(const char* at);
  static std::size_t Slot(std::uint64_t key) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15) >> (64 - kSlotBits));
  }
  static bool StandsAt(const Entry& entry, const char* at, std::size_t room);
  std::uint64_t FindByWords(std::string_view text) const;
  std::uint64_t HeldAt(std::string_view text, std::size_t mark, std::size_t length,
                       std::uint64_t candidates) const;

  std::vector<Entry> entries_;
  KeywordAutomaton automaton_;
  std::optional<WordSequences> sequences_;
  std::size_t longest_ = 0;
  std::size_t shortest_ = SIZE_MAX;  // of the entries that are not empty
  bool by_words_;                    // every entry begins with a mark
  std::uint64_t marks_alone_ = 0;    // entries that are one boundary mark
  // Each a superset of the entries that can stand at a mark: by the key of the word after the
  // mark (entries whose first word a mark closes), by the byte after the mark (the others),
  // by the first byte of the word after that one.
  std::array<std::uint64_t, std::size_t{1} << kSlotBits> by_first_word_{};
  std::array<std::uint64_t, 256> open_by_first_byte_{};
  std::array<std::uint64_t, 256> by_next_word_byte_{};
  // The bytes that follow the mark of an entry lie from first_lowest_ to first_highest_.
  unsigned char first_lowest_ = 255;
  unsigned char first_highest_ = 0;
};

}  // namespace quellin
