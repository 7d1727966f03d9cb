// Output expressions "<%=" ... "%>" travel through the run as shields: each bracket becomes
// the stand-in kShield, which no rule matches.
#pragma once

#include <cstddef>
#include <string_view>

namespace quellin {

// Decides which brackets become shields, reading the page as the ASP engine does: outside
// script, a "<%" opens a block that runs to the next "%>", and every "<%" inside a block is
// text. A block opened by "<%=" that some "%>" closes is a shield; one that closes nowhere
// runs to the end as script. The page scan tells the planner only of the "<%=" that stand
// outside script and outside a shield, and of every "%>" while a shield is open; the blocks
// it reads itself. The text ends at its first NUL.
class ShieldPlanner {
 public:
  explicit ShieldPlanner(std::string_view text) : text_(text) {}

  // Whether the text holds a "<%" anywhere, output expressions included: read up to the first.
  bool HoldsOpening() const;

  // Called at a "<%=" that stands outside script and outside a shield, with its "%", a place in
  // the text given to the planner; true when a "%>" follows it: the shield is then open.
  bool TakeOpening(const char* percent);

  // Whether a shield is open.
  bool Open() const { return open_; }

  // Called at the first "%>" after an open shield's "<%=": it closes the shield.
  void TakeClosing() { open_ = false; }

 private:
  std::string_view text_;
  bool open_ = false;
  // Where a "<%=" was found that no "%>" follows: none after it is closed either.
  const char* closed_nowhere_from_ = nullptr;
};

}  // namespace quellin
