// Finds which of a set of entries a signature holds, in one pass over the signature.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quellin {

// An automaton over all entries at once (Aho-Corasick), so that a line costs one table
// step per byte however many entries the lists hold.
class KeywordMatcher {
 public:
  static constexpr std::size_t kMaxEntries = 64;

  // Throws std::length_error for more than kMaxEntries entries. An empty entry is never held.
  explicit KeywordMatcher(const std::vector<std::string>& entries);

  // Bit i is set when entries[i] occurs in text.
  std::uint64_t Find(std::string_view text) const;

 private:
  std::vector<std::uint8_t> byte_class_;  // 256 entries; class 0 is any byte no entry holds
  std::size_t class_count_ = 1;
  std::vector<std::uint16_t> next_;       // state * class_count_ + class -> state
  std::vector<std::uint64_t> found_;      // per state: the entries that end there
};

}  // namespace quellin
