#include "keyword_automaton.h"

#include <deque>
#include <stdexcept>

namespace quellin {

namespace {

struct Trie {
  std::vector<std::vector<int>> edges;  // -1 where there is no edge
  std::vector<std::uint64_t> ends;      // the entries that end at each state
};

}  // namespace

KeywordAutomaton::KeywordAutomaton(const std::vector<std::string>& entries) : byte_class_(256, 0) {
  std::size_t classes = 1;
  for (const std::string& entry : entries) {
    for (const char c : entry) {
      std::uint8_t& cls = byte_class_[static_cast<unsigned char>(c)];
      if (cls == 0) cls = static_cast<std::uint8_t>(classes++);
    }
  }
  Trie trie{{std::vector<int>(classes, -1)}, {0}};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].empty()) continue;
    int state = 0;
    for (const char c : entries[i]) {
      int& edge = trie.edges[state][byte_class_[static_cast<unsigned char>(c)]];
      if (edge < 0) {
        edge = static_cast<int>(trie.edges.size());
        trie.edges.emplace_back(classes, -1);
        trie.ends.push_back(0);
      }
      state = trie.edges[state][byte_class_[static_cast<unsigned char>(c)]];
    }
    trie.ends[state] |= std::uint64_t{1} << i;
  }
  const std::size_t states = trie.edges.size();
  if (states * classes > kRowMask) throw std::length_error("keyword entries too long to match");

  // Breadth first, every state learns what its longest proper suffix found, and every missing
  // edge borrows the edge of that suffix.
  std::vector<int> next(states * classes, 0);
  std::vector<int> suffix(states, 0);
  std::deque<int> queue;
  for (std::size_t cls = 0; cls < classes; ++cls) {
    if (trie.edges[0][cls] > 0) {
      next[cls] = trie.edges[0][cls];
      queue.push_back(trie.edges[0][cls]);
    }
  }
  while (!queue.empty()) {
    const int state = queue.front();
    queue.pop_front();
    trie.ends[state] |= trie.ends[suffix[state]];
    for (std::size_t cls = 0; cls < classes; ++cls) {
      const int child = trie.edges[state][cls];
      const int borrowed = next[suffix[state] * classes + cls];
      next[state * classes + cls] = child < 0 ? borrowed : child;
      if (child >= 0) {
        suffix[child] = borrowed;
        queue.push_back(child);
      }
    }
  }

  classes_ = static_cast<std::uint32_t>(classes);
  stays_at_start_.resize(256);
  for (int c = 0; c < 256; ++c) stays_at_start_[c] = next[byte_class_[c]] == 0;
  found_ = std::move(trie.ends);
  steps_.resize(next.size());
  for (std::size_t i = 0; i < next.size(); ++i) {
    const int target = next[i];
    steps_[i] = static_cast<std::uint16_t>(target * classes) | (found_[target] ? kFoundFlag : 0);
  }
}

}  // namespace quellin
