// A document coloured the way the editor colours it: whole at first, then after each edit
// again from the line the edit changed, from the state kept for that line. Each step is
// checked against colouring the whole text afresh.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "line_state.h"
#include "page_colouring.h"
#include "page_style.h"

namespace quellin::testing {

class ColouredDocument {
 public:
  explicit ColouredDocument(std::string text);

  // Replaces length bytes at `at` by inserted and colours again from the changed line.
  void Edit(std::size_t at, std::size_t length, std::string_view inserted);

  // What is wrong with the styles: a byte with none, or a difference from colouring the
  // whole text afresh; empty when nothing is.
  std::string Fault() const;

  const std::string& Text() const { return text_; }
  const std::vector<PageStyle>& Styles() const { return styles_; }

 private:
  // The line the byte at `at` is on, by the line states kept.
  std::size_t LineOf(std::size_t at) const;
  void ColourFrom(std::size_t line);

  std::string text_;
  Reading reading_ = Reading::Page;
  std::vector<PageStyle> styles_;
  std::vector<std::size_t> line_starts_;
  std::vector<LineState> line_states_;  // the state at the start of each line
};

// Colours text whole, in a fresh buffer filled with a value no style has.
std::vector<PageStyle> ColourWhole(std::string_view text,
                                   std::vector<LineState>* line_states = nullptr);

}  // namespace quellin::testing
