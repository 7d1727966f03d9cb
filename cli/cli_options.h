// The command line of quellin-cli, parsed into what a run needs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "beautify.h"

namespace quellin::cli {

enum class EncodingChoice { Auto, Utf8, Windows1252 };

enum class Mode { Print, Save, Check };

struct CliOptions {
  BeautifySettings settings;  // indentation; the encoding is decided per document
  EncodingChoice encoding = EncodingChoice::Auto;
  Mode mode = Mode::Print;
  bool stamp = true;
  bool help = false;
  bool version = false;
  std::vector<std::string> files;  // "-" is standard input; none means standard input
};

struct ParsedOptions {
  std::optional<CliOptions> options;
  std::string error;  // set when options is empty: a one-line usage message
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);

std::string UsageText();

}  // namespace quellin::cli
