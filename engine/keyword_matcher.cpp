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

// Whether the entry stands at `at`, with room bytes from there on. Entries are short: most are
// compared as one eight-byte number.
inline bool KeywordMatcher::StandsAt(const Entry& entry, const char* at, std::size_t room) {
  if (entry.text.size() > room) return false;
  if (room < 8) return std::memcmp(at, entry.text.data(), entry.text.size()) == 0;
  if ((Head(std::string_view(at, 8)) & entry.head_mask) != entry.head) return false;
  return entry.text.size() <= 8 ||
         std::memcmp(at + 8, entry.text.data() + 8, entry.text.size() - 8) == 0;
}

KeywordMatcher::KeywordMatcher(const std::vector<std::string>& entries)
    : automaton_(WithinCount(entries)) {
  for (const std::string& entry : entries) longest_ = std::max(longest_, entry.size());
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
    by_first_byte_[static_cast<unsigned char>(entry[1])] |= bit;
    // The first word runs to the entry's next mark. Closed by a mark, it must be the whole
    // word after the signature's mark; open, it may be the beginning of a longer word.
    const std::size_t word_end = std::min(entry.find(kBoundary, 1), entry.size());
    const std::size_t length = std::min(word_end - 1, kLongestCounted);
    const bool closed = word_end < entry.size();
    for (std::size_t counted = length; counted <= (closed ? length : kLongestCounted); ++counted) {
      by_word_length_[counted] |= bit;
    }
    for (std::size_t next = 0; next <= kNoByte; ++next) {
      if (word_end + 1 >= entry.size() || next == static_cast<unsigned char>(entry[word_end + 1])) {
        by_next_word_byte_[next] |= bit;
      }
    }
  }
}

// Which of the candidates stand at the mark, whose word runs to word_end.
std::uint64_t KeywordMatcher::HeldAt(std::string_view text, std::size_t mark, std::size_t word_end,
                                     std::uint64_t candidates) const {
  candidates &= by_word_length_[std::min(word_end - mark - 1, kLongestCounted)];
  const std::size_t next = word_end + 1;
  candidates &=
      by_next_word_byte_[next < text.size() ? static_cast<unsigned char>(text[next]) : kNoByte];
  std::uint64_t found = 0;
  const std::size_t room = text.size() - mark;
  for (; candidates != 0; candidates &= candidates - 1) {
    const int i = std::countr_zero(candidates);
    if (StandsAt(entries_[i], text.data() + mark, room)) found |= std::uint64_t{1} << i;
  }
  return found;
}

// The marks are visited in order; each one ends the word of the mark before it. Most marks
// are passed over by the byte after them alone.
std::uint64_t KeywordMatcher::FindByWords(std::string_view text) const {
  constexpr std::size_t kNone = std::string_view::npos;
  std::uint64_t held = 0;
  std::size_t mark = kNone;
  std::uint64_t candidates = 0;  // of the mark before
  for (std::size_t block = 0; block < text.size(); block += 16) {
    for (unsigned hits = PlacesOf(text, block, kBoundary); hits != 0; hits &= hits - 1) {
      const std::size_t at = block + static_cast<std::size_t>(std::countr_zero(hits));
      if (candidates != 0) held |= HeldAt(text, mark, at, candidates);
      mark = at;
      candidates = at + 1 < text.size()
                       ? by_first_byte_[static_cast<unsigned char>(text[at + 1])] & ~held
                       : 0;
    }
  }
  if (mark == kNone) return 0;
  if (candidates != 0) held |= HeldAt(text, mark, text.size(), candidates);
  return held | marks_alone_;
}

}  // namespace quellin
