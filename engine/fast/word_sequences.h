// Finds which of a set of entries a short signature holds, word by word: an entry that begins
// with the boundary mark and holds a few short words between marks can only stand where the
// signature holds those words in a row, so the signature is walked from mark to mark, each word
// looked up once, instead of one step per byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quellin {

class WordSequences {
 public:
  // The longest word an entry may hold, and the most words: a word is one number.
  static constexpr std::size_t kLongestWord = 8;
  static constexpr std::size_t kMostWords = 3;

  // None when some entry does not fit: it lacks the opening mark, holds more words or longer
  // ones, or the entries hold too many different words (or words that end open) to be looked up
  // in one step. At most 64 entries; an empty entry is never held.
  static std::optional<WordSequences> For(const std::vector<std::string>& entries);

  // Bit i is set when entries[i] occurs in text, whose marks are the set bits of marks (see
  // MarkBits). Text must hold at most 64 bytes and be followed by eight readable bytes.
  std::uint64_t Find(std::string_view text, std::uint64_t marks) const;

 private:
  static constexpr std::size_t kMostIds = 64;  // word ids; 0 is no word of an entry
  // Slots of the table of words: a few times the ids, so that a multiplier that gives each word
  // a slot of its own is soon found.
  static constexpr int kSlotBits = 8;

  // A word as one number: its bytes up to eight, little-endian.
  struct Word {
    std::uint64_t key;
    std::size_t length;
  };

  // A slot of the table of words: the word it holds, and its id.
  struct Slot {
    std::uint64_t key = 0;
    std::uint32_t length = UINT32_MAX;  // no word is this long: an empty slot matches nothing
    std::uint32_t id = 0;
  };

  // The one word that may end entries open (as "If" ends "End If", whatever follows it). With
  // none, its length is one no word reaches.
  struct OpenWord {
    std::uint64_t key = 0;
    std::uint64_t mask = 0;  // the bits of its length
    std::size_t length = SIZE_MAX;
    std::uint64_t alone = 0;  // the entries that are the open word alone
  };

  // What a word closed by a mark does to the entries: those it completes alone, as the second
  // word or as the third; those it begins, and those of three words it carries on as the second;
  // and those that the open word completes next, after it as the first word or the second.
  struct Row {
    std::uint64_t alone = 0;
    std::uint64_t ends_second = 0;
    std::uint64_t ends_third = 0;
    std::uint64_t begins = 0;
    std::uint64_t carries_second = 0;
    std::uint64_t opens_second = 0;
    std::uint64_t opens_third = 0;
    std::uint64_t unused = 0;  // rows of 64 bytes
  };

  // The entries begun by the last words: their first word, and their first two; and those the
  // next word completes if it begins with the open word.
  struct Begun {
    std::uint64_t one = 0;
    std::uint64_t two = 0;
    std::uint64_t open = 0;
  };

  WordSequences() = default;
  static Word KeyOf(std::string_view word);
  bool AddEntry(std::string_view entry, std::uint64_t bit, std::vector<Word>& closed_words);
  void NoteWord(std::string_view word);
  void AddClosedWord(std::size_t id, std::size_t place, std::size_t count, bool open_follows,
                     std::uint64_t bit);
  bool BeginsWithOpenWord(std::uint64_t key, std::size_t length) const {
    return (length >= open_word_.length) & ((key & open_word_.mask) == open_word_.key);
  }
  bool PlaceWords(const std::vector<Word>& closed_words);
  std::size_t SlotOf(std::uint64_t key) const {
    return static_cast<std::size_t>((key * multiplier_) >> (64 - kSlotBits));
  }
  template <bool kClosed>
  std::uint64_t Step(const char* word, std::size_t length, Begun& begun) const;

  std::array<Slot, std::size_t{1} << kSlotBits> slots_{};
  std::uint64_t multiplier_ = 0;
  std::array<Row, kMostIds> by_id_{};
  OpenWord open_word_;
  std::uint64_t marks_alone_ = 0;  // entries that are one boundary mark
  // The first bytes of the entries' words, and the shortest word: a word that begins with
  // another byte, or is shorter, completes and begins nothing.
  std::array<bool, 256> may_begin_{};
  std::size_t shortest_word_ = SIZE_MAX;
};

}  // namespace quellin
