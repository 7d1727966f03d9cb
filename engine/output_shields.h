// Output expressions "<%=" ... "%>" travel through the run as shields: each bracket becomes
// the stand-in kShield, which no rule matches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quellin {

// Decides which brackets become shields: every "<%=" takes the first "%>" after it that no
// later "<%=" took. Built by one scan of the whole text; then asked at every bracket, in
// document order. The text ends at its first NUL: the same scan finds it, so that the text
// is not read once more for it alone.
class ShieldPlanner {
 public:
  explicit ShieldPlanner(std::string_view text);

  // How many bytes of the text stand before its first NUL: all of them when it has none.
  std::size_t TextLength() const { return text_length_; }

  // Whether the text holds a "<%" anywhere, output expressions included.
  bool HoldsOpening() const { return holds_opening_; }

  // Called at every "<%=" in order; true when it is shielded.
  bool TakeOpening() {
    --openings_left_;
    const bool shielded = (shielded_[openings_left_ / 64] >> (openings_left_ % 64)) & 1;
    if (shielded) ++open_shields_;
    return shielded;
  }

  // Whether no bracket from here on is a shield: no "<%=" is left, and none is open.
  bool Exhausted() const { return openings_left_ == 0 && open_shields_ == 0; }

  // Called at every "%>" in order; true when it closes a shield.
  bool TakeClosing() {
    if (open_shields_ == 0) return false;
    --open_shields_;
    return true;
  }

 private:
  // One bit per "<%=", the last one first: the scan runs backward and the run forward.
  std::vector<std::uint64_t> shielded_;
  std::size_t openings_left_ = 0;
  std::size_t open_shields_ = 0;
  bool holds_opening_ = false;
  std::size_t text_length_;
};

}  // namespace quellin
