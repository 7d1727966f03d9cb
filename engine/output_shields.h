// Output expressions "<%=" ... "%>" travel through the run as shields: each bracket becomes
// one NUL byte, which no rule matches and no text holds once it is split into lines. The
// brackets' kinds are kept aside, in document order, to be put back at the end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quellin {

inline constexpr char kShield = '\0';

// Decides, reading the text left to right, which brackets become shields. An "<%=" is
// shielded when a "%>" after it is left for it once every later "<%=" has taken the first
// one free after itself.
class ShieldPlanner {
 public:
  explicit ShieldPlanner(std::string_view text);

  // Called at every "<%=" in order; true when it is shielded.
  bool TakeOpening();
  // Called at every "%>" in order; true when it closes a shield.
  bool TakeClosing();

  // The kinds of the shields handed out so far: true for a closing bracket.
  std::vector<bool>&& ReleaseKinds() { return std::move(kinds_); }

 private:
  std::vector<bool> opening_shielded_;  // one entry per "<%=", the last one first
  std::vector<bool> kinds_;
  std::size_t open_shields_ = 0;
};

// Puts the brackets back in place of the shields.
std::string RestoreShields(std::string_view text, const std::vector<bool>& closing_kinds);

}  // namespace quellin
