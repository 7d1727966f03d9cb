#include "keyword_matcher.h"

#include <array>
#include <deque>
#include <stdexcept>

namespace quellin {

KeywordMatcher::KeywordMatcher(const std::vector<std::string>& entries) : byte_class_(256, 0) {
  if (entries.size() > kMaxEntries) {
    throw std::length_error("keyword list holds " + std::to_string(entries.size()) +
                            " entries; at most " + std::to_string(kMaxEntries) + " are matched");
  }
  for (const std::string& entry : entries) {
    for (const char c : entry) {
      std::uint8_t& cls = byte_class_[static_cast<unsigned char>(c)];
      if (cls == 0) cls = static_cast<std::uint8_t>(class_count_++);
    }
  }
  // The trie of all entries; -1 where it has no edge.
  std::vector<std::vector<int>> edges{std::vector<int>(class_count_, -1)};
  found_.assign(1, 0);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].empty()) continue;
    int state = 0;
    for (const char c : entries[i]) {
      const std::uint8_t cls = byte_class_[static_cast<unsigned char>(c)];
      if (edges[state][cls] < 0) {
        edges[state][cls] = static_cast<int>(edges.size());
        edges.emplace_back(class_count_, -1);
        found_.push_back(0);
      }
      state = edges[state][cls];
    }
    found_[state] |= std::uint64_t{1} << i;
  }
  if (edges.size() > 65535) throw std::length_error("keyword lists too long to match");
  // Breadth first, every missing edge borrows the edge of the longest proper suffix.
  next_.assign(edges.size() * class_count_, 0);
  std::vector<int> suffix(edges.size(), 0);
  std::deque<int> queue;
  for (std::size_t cls = 0; cls < class_count_; ++cls) {
    const int child = edges[0][cls];
    if (child > 0) {
      next_[cls] = static_cast<std::uint16_t>(child);
      queue.push_back(child);
    }
  }
  while (!queue.empty()) {
    const int state = queue.front();
    queue.pop_front();
    found_[state] |= found_[suffix[state]];
    for (std::size_t cls = 0; cls < class_count_; ++cls) {
      const int child = edges[state][cls];
      const std::uint16_t borrowed = next_[suffix[state] * class_count_ + cls];
      if (child < 0) {
        next_[state * class_count_ + cls] = borrowed;
      } else {
        next_[state * class_count_ + cls] = static_cast<std::uint16_t>(child);
        suffix[child] = borrowed;
        queue.push_back(child);
      }
    }
  }
}

std::uint64_t KeywordMatcher::Find(std::string_view text) const {
  std::uint64_t held = 0;
  std::size_t state = 0;
  for (const char c : text) {
    state = next_[state * class_count_ + byte_class_[static_cast<unsigned char>(c)]];
    held |= found_[state];
  }
  return held;
}

}  // namespace quellin
