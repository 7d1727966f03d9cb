// Feeds arbitrary documents to the engine and the oracle and stops at the first input on
// which their bytes differ, or on which a second run changes the engine's result. The first two bytes pick the settings (HTML layout and document
// kind included), the rest is the document.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "differential.h"

namespace {

// The oracle rescans the whole text after every replacement, so long inputs are slow; pages
// of a few dozen kilobytes still show faults that only long stretches reach.
constexpr std::size_t kLongestDocument = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > kLongestDocument + 2) return 0;
  const int number = data[0] + 256 * data[1];
  const auto settings =
      quellin::testing::SettingsNumber(number % quellin::testing::kSettingsCombinations);
  const std::string_view document(reinterpret_cast<const char*>(data) + 2, size - 2);
  for (const quellin::testing::Finding found :
       {quellin::testing::Finding{quellin::testing::Difference},
        quellin::testing::Finding{quellin::testing::SecondRunChange}}) {
    if (auto finding = found(document, settings)) {
      std::fprintf(stderr, "%s\n", finding->c_str());
      auto shrunken = quellin::testing::Shrink(std::string(document), settings, found);
      std::fprintf(stderr, "shrunken:\n%s\n", found(shrunken, settings)->c_str());
      std::abort();
    }
  }
  return 0;
}
