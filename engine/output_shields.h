// Output expressions "<%=" ... "%>" travel through the run as shields: each bracket becomes
// the stand-in kShield, which no rule matches.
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

  // Whether the text holds a "<%" anywhere, output expressions included.
  bool HoldsOpening() const { return holds_opening_; }

  // Called at every "<%=" in order; true when it is shielded.
  bool TakeOpening() {
    const bool shielded = opening_shielded_.back();
    opening_shielded_.pop_back();
    if (shielded) ++open_shields_;
    return shielded;
  }

  // Called at every "%>" in order; true when it closes a shield.
  bool TakeClosing() {
    if (open_shields_ == 0) return false;
    --open_shields_;
    return true;
  }

 private:
  std::vector<bool> opening_shielded_;  // one entry per "<%=", the last one first
  std::size_t open_shields_ = 0;
  bool holds_opening_ = false;
};

}  // namespace quellin
