// The engine's speed settings: which of its faster ways of reading a line it takes, and from
// what size on. Every choice gives the same bytes; a run uses the production values, and the
// tests run with each fast way switched off and forced, so that a slip in one cannot hide.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "beautify.h"

namespace quellin {

struct EngineTuning {
  // Script lines are read sixteen bytes a step where the processor allows; off, byte by byte.
  bool read_in_blocks = true;
  // A script line's code of more than this many bytes of form is matched in two parts, the
  // end apart from the rest, so that a closed one-line If is matched again only at its end.
  std::size_t long_form = 1024;
  // A script line of at least this many bytes is read through a window that stays in the
  // cache, instead of into a signature of its own size.
  std::size_t windowed_line = std::size_t{1} << 13;
  // The code of such a line written into the window at a time.
  std::size_t window_piece = std::size_t{1} << 12;
  // The facts of a short plain script line are remembered, and a line met again comes to them.
  bool remember_short_lines = true;
  // The lines of a statement continued over lines move nothing of their own (the statement on
  // one line moves the levels): where a line's code holds no "if" (so no one-line If to close
  // and no "endif" to read as restored), its form is not read.
  bool read_statement_lines_lightly = true;
  // For the tests only: every short line is read twice, so that what the memo kept the first
  // time is what the line comes to.
  bool read_short_lines_twice = false;

  bool operator==(const EngineTuning&) const = default;
};

// The values every run outside the tests uses.
inline constexpr EngineTuning kProductionTuning{};

// Beautify, with the given speed settings.
std::string Beautify(std::string_view text, const BeautifySettings& settings,
                     const EngineTuning& tuning);

}  // namespace quellin
