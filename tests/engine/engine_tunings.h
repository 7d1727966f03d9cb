// The engine's speed settings the tests run with: production, each fast way switched off, and
// each forced onto lines it would never take in production, so that every way of reading a
// line is held to the same bytes.
#pragma once

#include <string>
#include <vector>

#include "engine_tuning.h"

namespace quellin::testing {

struct NamedTuning {
  std::string name;
  EngineTuning tuning;
};

const std::vector<NamedTuning>& EngineTunings();

}  // namespace quellin::testing
