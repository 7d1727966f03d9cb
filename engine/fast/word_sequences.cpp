#include "word_sequences.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "text_primitives.h"

namespace quellin {

namespace {

// The bits of a word's first bytes, by their count up to eight.
constexpr std::array<std::uint64_t, 9> kLowBytes = {0,
                                                    0xFF,
                                                    0xFFFF,
                                                    0xFFFFFF,
                                                    0xFFFFFFFF,
                                                    0xFFFFFFFFFF,
                                                    0xFFFFFFFFFFFF,
                                                    0xFFFFFFFFFFFFFF,
                                                    ~std::uint64_t{0}};

// Eight bytes as one number, the first byte lowest, whatever the machine's byte order.
std::uint64_t LittleEndianLoad(const char* at) {
  std::uint64_t bytes;
  std::memcpy(&bytes, at, 8);
  if constexpr (std::endian::native == std::endian::big) {
    std::uint64_t swapped = 0;
    for (int k = 0; k < 8; ++k) swapped = (swapped << 8) | ((bytes >> (8 * k)) & 0xFF);
    bytes = swapped;
  }
  return bytes;
}

}  // namespace

WordSequences::Word WordSequences::KeyOf(std::string_view word) {
  std::uint64_t key = 0;
  for (std::size_t k = 0; k < word.size(); ++k) {
    key |= std::uint64_t{static_cast<unsigned char>(word[k])} << (8 * k);
  }
  return {key, word.size()};
}

std::optional<WordSequences> WordSequences::For(const std::vector<std::string>& entries) {
  WordSequences sequences;
  std::vector<Word> closed_words;
  for (std::size_t i = 0; i < entries.size() && i < 64; ++i) {
    if (!sequences.AddEntry(entries[i], std::uint64_t{1} << i, closed_words)) return std::nullopt;
  }
  if (entries.size() > 64 || !sequences.PlaceWords(closed_words)) return std::nullopt;
  return sequences;
}

// Splits the entry into its words: each closed by a mark is looked up by its id, the last one,
// when no mark closes it, is tested as the beginning of a word.
bool WordSequences::AddEntry(std::string_view entry, std::uint64_t bit,
                             std::vector<Word>& closed_words) {
  if (entry.empty()) return true;
  if (entry.front() != kBoundary) return false;
  if (entry.size() == 1) {
    marks_alone_ |= bit;
    return true;
  }
  std::string_view body = entry.substr(1);
  const bool closed = body.back() == kBoundary;
  if (closed) body.remove_suffix(1);
  const auto count = static_cast<std::size_t>(std::count(body.begin(), body.end(), kBoundary)) + 1;
  if (count > kMostWords) return false;
  for (std::size_t place = 0; place < count; ++place) {
    const std::size_t end = std::min(body.find(kBoundary), body.size());
    if (end > kLongestWord) return false;
    const Word word = KeyOf(body.substr(0, end));
    NoteWord(body.substr(0, end));
    body.remove_prefix(std::min(end + 1, body.size()));
    if (closed || place + 1 < count) {
      auto known = std::find_if(closed_words.begin(), closed_words.end(), [&](const Word& other) {
        return other.key == word.key && other.length == word.length;
      });
      if (known == closed_words.end()) {
        if (closed_words.size() + 1 == kMostIds) return false;
        closed_words.push_back(word);
        known = closed_words.end() - 1;
      }
      const bool open_follows = !closed && place + 2 == count;
      AddClosedWord(static_cast<std::size_t>(known - closed_words.begin()) + 1, place, count,
                    open_follows, bit);
      continue;
    }
    const bool known = open_word_.key == word.key && open_word_.length == word.length;
    if (!known && open_word_.length != SIZE_MAX) return false;
    open_word_.key = word.key;
    open_word_.mask = kLowBytes[word.length];
    open_word_.length = word.length;
    if (place == 0) open_word_.alone |= bit;
  }
  return true;
}

// A word of no bytes begins with the mark after it, and no byte of a word is a mark: with
// one, every byte may begin a word.
void WordSequences::NoteWord(std::string_view word) {
  shortest_word_ = std::min(shortest_word_, word.size());
  if (word.empty()) {
    may_begin_.fill(true);
  } else {
    may_begin_[static_cast<unsigned char>(word.front())] = true;
  }
}

void WordSequences::AddClosedWord(std::size_t id, std::size_t place, std::size_t count,
                                  bool open_follows, std::uint64_t bit) {
  Row& row = by_id_[id];
  const bool last = place + 1 == count;
  if (place == 0) (last ? row.alone : open_follows ? row.opens_second : row.begins) |= bit;
  if (place == 1)
    (last ? row.ends_second : open_follows ? row.opens_third : row.carries_second) |= bit;
  if (place == 2) row.ends_third |= bit;
}

// A multiplier that gives every closed word a slot of its own, so that a word is looked up in
// one step; tried from a fixed sequence.
bool WordSequences::PlaceWords(const std::vector<Word>& closed_words) {
  std::uint64_t multiplier = 0x9E3779B97F4A7C15;
  for (int attempt = 0; attempt < 4096; ++attempt) {
    multiplier = multiplier * 6364136223846793005 + 1442695040888963407;
    multiplier_ = multiplier | 1;
    slots_.fill(Slot{});
    bool apart = true;
    for (std::size_t id = 0; id < closed_words.size() && apart; ++id) {
      Slot& slot = slots_[SlotOf(closed_words[id].key)];
      apart = slot.length == UINT32_MAX;
      slot = {closed_words[id].key, static_cast<std::uint32_t>(closed_words[id].length),
              static_cast<std::uint32_t>(id + 1)};
    }
    if (apart) return true;
  }
  return false;
}

// The entries the word completes, given those the words before it began; and those it begins.
// Without a branch on the word (which words a line holds is not to be foreseen), but for the
// open word, tested only where it would complete an entry.
template <bool kClosed>
inline std::uint64_t WordSequences::Step(const char* word, std::size_t length, Begun& begun) const {
  const std::uint64_t key = LittleEndianLoad(word) & kLowBytes[std::min<std::size_t>(length, 8)];
  std::uint64_t held = 0;
  if (const std::uint64_t open = open_word_.alone | begun.open; open != 0) {
    held = open & (std::uint64_t{0} - std::uint64_t{BeginsWithOpenWord(key, length)});
  }
  if constexpr (kClosed) {
    const Slot& slot = slots_[SlotOf(key)];
    const bool same = ((slot.key ^ key) | (slot.length ^ length)) == 0;
    const Row& row = by_id_[same ? slot.id : 0];
    held |= row.alone | (begun.one & row.ends_second) | (begun.two & row.ends_third);
    begun = {row.begins, begun.one & row.carries_second,
             row.opens_second | (begun.one & row.opens_third)};
  }
  return held;
}

// From mark to mark, the entries whose words stand in a row up to the word before the mark are
// carried on: those of two and three words that the last words began. Most words of code are
// no entry's, and many of those are told by their first byte or their length ("=", "i",
// "0", "total"): they only end what the words before them began, without a step.
// Measured: the branch this takes costs less than the steps it saves.
std::uint64_t WordSequences::Find(std::string_view text, std::uint64_t marks) const {
  if (marks == 0) return 0;
  const char* const data = text.data();
  std::uint64_t held = marks_alone_;
  Begun begun;
  // Places as unsigned first: widened from there, they need no sign extension.
  std::size_t before = static_cast<unsigned>(std::countr_zero(marks));
  for (std::uint64_t rest = marks & (marks - 1); rest != 0; rest &= rest - 1) {
    const std::size_t mark = static_cast<unsigned>(std::countr_zero(rest));
    const std::size_t length = mark - before - 1;
    if (may_begin_[static_cast<unsigned char>(data[before + 1])] && length >= shortest_word_) {
      held |= Step<true>(data + before + 1, length, begun);
    } else {
      begun = {};
    }
    before = mark;
  }
  // After the last mark, only a word that an entry leaves open can stand.
  if (before + 1 < text.size()) {
    held |= Step<false>(data + before + 1, text.size() - before - 1, begun);
  }
  return held;
}

}  // namespace quellin
