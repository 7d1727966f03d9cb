// Comparing the engine with the oracle on whole documents, and shrinking a document on
// which they differ to a small one that still shows the difference.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "beautify.h"

namespace quellin::testing {

// The combinations of indent style, HTML layout, VBScript indentation, the encoding, the
// document kind and the options (blank lines, one-line Ifs closed, one-line blocks, keyword
// case), by number: the options vary slowest.
constexpr int kSettingsCombinations = 10 * 4 * 4 * 3 * 32;
BeautifySettings SettingsNumber(int number);
std::string Describe(const BeautifySettings& settings);

// A report naming the settings, the input and both results when the engine, under any of the
// speed settings of EngineTunings, and the oracle give different bytes (or either throws);
// nothing when they agree.
std::optional<std::string> Difference(std::string_view document, const BeautifySettings& settings);

// A report naming the settings, the input and both results when beautifying the engine's
// result again changes it; nothing when a second run leaves it as it is.
std::optional<std::string> SecondRunChange(std::string_view document,
                                           const BeautifySettings& settings);

// A smaller document, by whole lines first and then by bytes, that still shows what found
// says it shows (Difference by default).
using Finding = std::optional<std::string> (*)(std::string_view, const BeautifySettings&);
std::string Shrink(std::string document, const BeautifySettings& settings,
                   Finding found = Difference);

}  // namespace quellin::testing
