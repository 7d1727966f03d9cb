#include "output_shields.h"

#include <cstring>

namespace quellin {

ShieldPlanner::ShieldPlanner(std::string_view text) {
  // Right to left, every "<%=" takes the nearest "%>" after it that no later one took.
  std::size_t free_closings = 0;
  const char* const begin = text.data();
  std::size_t end = text.size();
  while (end > 0) {
    const void* found = memrchr(begin, '%', end);
    if (found == nullptr) break;
    const std::size_t at = static_cast<const char*>(found) - begin;
    if (at + 1 < text.size() && text[at + 1] == '>') {
      ++free_closings;
    } else if (at > 0 && at + 1 < text.size() && text[at - 1] == '<' && text[at + 1] == '=') {
      const bool shielded = free_closings > 0;
      if (shielded) --free_closings;
      opening_shielded_.push_back(shielded);
    }
    end = at;
  }
}

bool ShieldPlanner::TakeOpening() {
  const bool shielded = opening_shielded_.back();
  opening_shielded_.pop_back();
  if (shielded) {
    ++open_shields_;
    kinds_.push_back(false);
  }
  return shielded;
}

bool ShieldPlanner::TakeClosing() {
  if (open_shields_ == 0) return false;
  --open_shields_;
  kinds_.push_back(true);
  return true;
}

std::string RestoreShields(std::string_view text, const std::vector<bool>& closing_kinds) {
  std::string out;
  out.reserve(text.size() + closing_kinds.size() * 2);
  std::size_t copied = 0;
  for (const bool closing : closing_kinds) {
    const std::size_t at = text.find(kShield, copied);
    out.append(text, copied, at - copied);
    out += closing ? "%>" : "<%=";
    copied = at + 1;
  }
  out.append(text, copied, text.size() - copied);
  return out;
}

}  // namespace quellin
