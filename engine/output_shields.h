// Output expressions "<%=" ... "%>" travel through the run as shields: each bracket becomes
// the stand-in kShield, which no rule matches. The brackets' kinds are kept aside, in document
// order, to be put back at the end.
#pragma once

#include <string_view>
#include <vector>

namespace quellin {

// Decides which brackets become shields: every "<%=" takes the first "%>" after it that no
// later "<%=" took. Built by one scan of the whole text; then asked at every bracket, in
// document order.
class ShieldPlanner {
 public:
  explicit ShieldPlanner(std::string_view text);

  // Called at every "<%=" in order; true when it is shielded.
  bool TakeOpening();
  // Called at every "%>" in order; true when it closes a shield.
  bool TakeClosing();

  // The kinds of the shields handed out so far, true for a closing bracket; it grows as the
  // brackets are taken.
  const std::vector<bool>& Kinds() const { return kinds_; }

 private:
  std::vector<bool> opening_shielded_;  // one entry per "<%=", the last one first
  std::vector<bool> kinds_;
  std::size_t open_shields_ = 0;
};

}  // namespace quellin
