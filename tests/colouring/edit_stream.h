// Random edits of the kind that trouble a page's reading: the delimiters, quotes and comment
// starts a page is read by, line breaks, and any bytes but NUL.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "coloured_document.h"

namespace quellin::testing {

class EditStream {
 public:
  explicit EditStream(std::uint32_t key) : rng_(key) {}

  // Applies edits random edits to document, checking the colouring after each; returns the
  // first fault with the edit that caused it, or empty.
  std::string Run(ColouredDocument& document, int edits);

 private:
  std::string Piece();
  std::size_t Below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }

  std::mt19937 rng_;
};

}  // namespace quellin::testing
