#include "keyword_matcher.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "byte_positions.h"
#include "text_primitives.h"

namespace quellin {

namespace {

bool BeginsWithMark(const std::string& entry) {
  return !entry.empty() && entry.front() == kBoundary;
}

// The first eight bytes of an entry as one number, and the bits of those it has.
std::uint64_t Head(std::string_view bytes) {
  std::uint64_t head = 0;
  std::memcpy(&head, bytes.data(), std::min<std::size_t>(bytes.size(), 8));
  return head;
}

std::uint64_t HeadMask(std::size_t size) {
  return size >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * size)) - 1;
}

// The count is checked before the automaton is built.
const std::vector<std::string>& WithinCount(const std::vector<std::string>& entries) {
  if (entries.size() > KeywordMatcher::kMaxEntries) {
    throw std::length_error("keyword list holds " + std::to_string(entries.size()) +
                            " entries; at most " + std::to_string(KeywordMatcher::kMaxEntries) +
                            " are matched");
  }
  return entries;
}

}  // namespace

KeywordMatcher::Entry::Entry(std::string bytes)
    : head(Head(bytes)), head_mask(HeadMask(bytes.size())), text(std::move(bytes)) {}

// Whether the entry stands at `at`, with room bytes from there on and padding after them.
// Entries are short: most are compared as one eight-byte number.
inline bool KeywordMatcher::StandsAt(const Entry& entry, const char* at, std::size_t room) {
  if (entry.text.size() > room) return false;
  if ((Head(std::string_view(at, 8)) & entry.head_mask) != entry.head) return false;
  return entry.text.size() <= 8 ||
         std::memcmp(at + 8, entry.text.data() + 8, entry.text.size() - 8) == 0;
}

KeywordMatcher::KeywordMatcher(const std::vector<std::string>& entries)
    : automaton_(WithinCount(entries)), sequences_(WordSequences::For(entries)) {
  for (const std::string& entry : entries) {
    longest_ = std::max(longest_, entry.size());
    if (!entry.empty()) shortest_ = std::min(shortest_, entry.size());
  }
  by_words_ = std::all_of(entries.begin(), entries.end(), [](const std::string& entry) {
    return entry.empty() || BeginsWithMark(entry);
  });
  if (!by_words_) return;
  for (const std::string& entry : entries) entries_.emplace_back(entry);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& entry = entries[i];
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (entry.size() < 2) {
      if (!entry.empty()) marks_alone_ |= bit;
      continue;
    }
    const auto first = static_cast<unsigned char>(entry[1]);
    first_lowest_ = std::min(first_lowest_, first);
    first_highest_ = std::max(first_highest_, first);
    // The first word runs to the entry's next mark. Closed by a mark, it must be the whole
    // word after the signature's mark; open, it may be the beginning of a longer word.
    const std::size_t word_end = std::min(entry.find(kBoundary, 1), entry.size());
    if (word_end < entry.size()) {
      std::string padded = entry.substr(1);
      padded.resize(padded.size() + 8, '\0');
      by_first_word_[Slot(KeyAt(padded.data()).key)] |= bit;
    } else {
      open_by_first_byte_[first] |= bit;
    }
    for (std::size_t next = 0; next < 256; ++next) {
      if (word_end + 1 >= entry.size() || next == static_cast<unsigned char>(entry[word_end + 1])) {
        by_next_word_byte_[next] |= bit;
      }
    }
  }
  first_highest_ = std::max(first_highest_, first_lowest_);
}

// The first word of at most eight bytes: a little-endian machine finds its mark in one step.
inline KeywordMatcher::WordKey KeywordMatcher::KeyAt(const char* at) {
  std::uint64_t key = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    std::memcpy(&key, at, 8);
    const std::uint64_t marks = key ^ (kOnes * static_cast<unsigned char>(kBoundary));
    const std::uint64_t first_mark = (marks - kOnes) & ~marks & (kOnes << 7);
    if (first_mark == 0) return {key, 8};
    const std::size_t length = static_cast<std::size_t>(std::countr_zero(first_mark)) / 8;
    return {key & ((std::uint64_t{1} << (8 * length)) - 1), length};
  } else {
    std::size_t length = 0;
    for (; length < 8 && at[length] != kBoundary; ++length) {
      key |= std::uint64_t{static_cast<unsigned char>(at[length])} << (8 * length);
    }
    return {key, length};
  }
}

// Which of the candidates stand at the mark, whose word is `length` bytes long (or longer, for
// 8). Of the entries with a second word, only those that word may begin are compared.
inline std::uint64_t KeywordMatcher::HeldAt(std::string_view text, std::size_t mark,
                                            std::size_t length, std::uint64_t candidates) const {
  // Past the text's end this reads padding: a superset still, and the comparison decides.
  if (length < 8) {
    candidates &= by_next_word_byte_[static_cast<unsigned char>(text[mark + length + 2])];
  }
  std::uint64_t found = 0;
  const std::size_t room = text.size() - mark;
  for (; candidates != 0; candidates &= candidates - 1) {
    const int i = std::countr_zero(candidates);
    if (StandsAt(entries_[i], text.data() + mark, room)) found |= std::uint64_t{1} << i;
  }
  return found;
}

// Most marks are passed over by the blocks, as the byte after them begins no entry, and most of
// the others by their word's key: the entries that may stand at a mark are those whose first
// word has the same key, and those whose first word is open and begins with the same byte.
std::uint64_t KeywordMatcher::FindByWords(std::string_view text) const {
  const char* const data = text.data();
  std::uint64_t held = 0;
  bool any_mark = false;
  for (std::size_t block = 0; block < text.size(); block += 16) {
    const PlacesBefore places =
        PlacesBeforeRange(data + block, kBoundary, first_lowest_, first_highest_);
    const std::size_t left = text.size() - block;
    const unsigned in_text = left >= 16 ? 0xFFFFu : (1u << left) - 1;
    any_mark |= (places.all & in_text) != 0;
    // A mark on the last byte has no word after it.
    const unsigned word_follows = left > 16 ? 0xFFFFu : in_text >> 1;
    for (unsigned starts = places.before_range & word_follows; starts != 0; starts &= starts - 1) {
      const std::size_t mark = block + static_cast<std::size_t>(std::countr_zero(starts));
      const WordKey key = KeyAt(data + mark + 1);
      const std::uint64_t candidates =
          (by_first_word_[Slot(key.key)] |
           open_by_first_byte_[static_cast<unsigned char>(data[mark + 1])]) &
          ~held;
      if (candidates != 0) held |= HeldAt(text, mark, key.length, candidates);
    }
  }
  return any_mark ? held | marks_alone_ : 0;
}

}  // namespace quellin
