// The command line of quellin-cli, parsed into what a run needs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "beautify.h"
#include "character_set.h"
#include "line_end.h"

namespace quellin::cli {

// Print: results to standard output. Save: beside each file as "beautified NAME".
// Write: each changed file in place. Check: list the files that would change. Diff: print
// how they would change.
enum class Mode { Print, Save, Write, Check, Diff };

// What the command line says about how a document is laid out. Unset values come from
// .editorconfig, then from the defaults.
struct LayoutChoice {
  std::optional<IndentStyle> indent;
  std::optional<EncodingChoice> encoding;
  std::optional<LineEndPolicy> line_ends;
};

struct CliOptions {
  LayoutChoice layout;
  HtmlLayout html = HtmlLayout::Flat;
  bool doscript = true;
  std::optional<DocumentKind> language;  // unset: by file name
  std::optional<bool> stamp;             // unset: a stamp where a new result is made
  Mode mode = Mode::Print;
  bool editorconfig = true;
  std::vector<std::string> extensions;  // lower case, with their dot
  std::vector<std::string> excludes;
  std::string stdin_filename;  // empty: standard input has no name
  bool help = false;
  bool version = false;
  std::vector<std::string> files;  // "-" is standard input; none means standard input

  // A run that checks or rewrites files in place must find a formatted file unchanged, so
  // it adds no stamp unless asked.
  bool Stamps() const { return stamp.value_or(mode == Mode::Print || mode == Mode::Save); }
};

struct ParsedOptions {
  std::optional<CliOptions> options;
  std::string error;  // set when options is empty: a one-line usage message
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);

std::string UsageText();

}  // namespace quellin::cli
