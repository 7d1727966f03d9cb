// Documents for the differential tests, built from a fixed rng start value: random
// arrangements of the bytes and words the run singles out, and a realistic page with
// random damage.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace quellin::testing {

class DocumentMaker {
 public:
  explicit DocumentMaker(std::uint32_t start) : rng_(start) {}

  // Up to max_pieces fragments joined by white space and mixed line breaks.
  std::string Tricky(int max_pieces);
  // The typical page, each line indented at random, as pages are left.
  std::string TypicalPage();
  // A typical page with lines dropped, doubled, re-indented or cut.
  std::string DamagedPage();
  // One line (no line break) of tricky fragments.
  std::string TrickyLine(int max_pieces);

 private:
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  std::string Separator(bool breaks);

  std::mt19937 rng_;
};

}  // namespace quellin::testing
