// Output expressions "<%=" ... "%>" travel through the run as shields: each bracket becomes
// the stand-in kShield, which no rule matches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quellin {

// Decides which brackets become shields: every "<%=" takes the first "%>" after it that no
// later "<%=" took. That is so exactly when, somewhere after it, the "%>" come to outnumber
// the "<%=" since it: each "<%=" is decided by reading on from it, mostly no further than the
// "%>" on its own line, so the text is not read once more for the plan. Where the readings
// grow long (a page whose "<%=" close nowhere), the rest of the text is planned at once by a
// backward scan. Asked at every bracket in document order. The text ends at its first NUL.
class ShieldPlanner {
 public:
  // The readings on may take a sixteenth of the text up to the "<%=" asked about and this many
  // bytes more: a reading that goes on past the "%>" of its own line is rare, and this bounds
  // what such readings cost before the plan.
  static constexpr std::size_t kSpareReading = std::size_t{64} << 10;

  explicit ShieldPlanner(std::string_view text, std::size_t spare_reading = kSpareReading);

  // Whether the text holds a "<%" anywhere, output expressions included: read up to the first.
  bool HoldsOpening() const;

  // Called at every "<%=" in order, with its "%", a place in the text given to the planner;
  // true when it is shielded.
  bool TakeOpening(const char* percent);

  // Whether no bracket of the line is a shield: none is open, and the line holds no "<%=".
  bool NoneIn(std::string_view line) const;

  // Called at every "%>" in order; true when it closes a shield.
  bool TakeClosing() {
    if (open_shields_ == 0) return false;
    --open_shields_;
    return true;
  }

 private:
  // The decisions of a backward scan of a text, for its "<%=" in document order.
  class BackwardPlan {
   public:
    explicit BackwardPlan(std::string_view text);
    bool Take();

   private:
    // One bit per "<%=", the last one first: the scan runs backward and the run forward.
    std::vector<std::uint64_t> shielded_;
    std::size_t openings_left_ = 0;
  };

  // Decides the "<%=" whose "%" is at text_[at] by reading on from it; nullopt when the
  // readings took more than their room.
  std::optional<bool> ReadOn(std::size_t at);

  std::string_view text_;
  std::size_t spare_reading_;
  std::size_t read_ = 0;              // what the readings on took so far
  std::optional<BackwardPlan> plan_;  // the rest of the text, once the readings grew long
  std::size_t open_shields_ = 0;
};

}  // namespace quellin
