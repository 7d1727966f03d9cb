#include "engine_tunings.h"

#include <cstdint>

namespace quellin::testing {

const std::vector<NamedTuning>& EngineTunings() {
  static const std::vector<NamedTuning> tunings = [] {
    constexpr std::size_t kNever = SIZE_MAX;
    std::vector<NamedTuning> all;
    all.push_back({"production", kProductionTuning});
    EngineTuning bytewise = kProductionTuning;
    bytewise.read_in_blocks = false;
    all.push_back({"byte by byte", bytewise});
    EngineTuning windowed = kProductionTuning;
    windowed.windowed_line = 1;
    windowed.window_piece = 16;
    all.push_back({"every line windowed, small windows", windowed});
    EngineTuning split = kProductionTuning;
    split.long_form = 0;
    all.push_back({"every form matched in two parts", split});
    EngineTuning twice = kProductionTuning;
    twice.read_short_lines_twice = true;
    all.push_back({"every short line read twice, the second time from the memo", twice});
    EngineTuning plain = kProductionTuning;
    plain.remember_short_lines = false;
    plain.read_in_blocks = false;
    plain.windowed_line = kNever;
    plain.long_form = kNever;
    plain.read_statement_lines_lightly = false;
    all.push_back({"no fast way", plain});
    return all;
  }();
  return tunings;
}

}  // namespace quellin::testing
