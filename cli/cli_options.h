// The command line of quellin-cli, parsed into what a run needs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "line_ranges.h"
#include "lint_report.h"
#include "setting_table.h"

namespace quellin::cli {

// Print: results to standard output. Save: beside each file as "beautified NAME".
// Write: each changed file in place. Check: list the files that would change. Diff: print
// how they would change. ShowSettings: print the settings in force for a file. Lint: list
// the nesting faults of each file.
enum class Mode { Print, Save, Write, Check, Diff, ShowSettings, Lint };

struct CliOptions {
  SettingLayer settings;  // what the command line sets, over quellin.toml and .editorconfig
  Mode mode = Mode::Print;
  bool editorconfig = true;
  bool project_config = true;
  std::string config_file;                             // --config; empty: look for one
  std::optional<std::vector<std::string>> extensions;  // lower case, with their dot
  std::vector<std::string> excludes;
  bool default_excludes = true;
  std::string stdin_filename;  // empty: standard input has no name
  bool quiet = false;
  bool verbose = false;
  bool null_separated = false;  // -z: listed names end in NUL, not escaped
  unsigned jobs = 0;            // 0: one per core
  bool help = false;
  bool version = false;
  bool language_server = false;                      // --lsp
  std::vector<LineRange> lines;                      // --lines; none: every line
  LintFormat lint_format = LintFormat::Concise;      // --output-format
  std::vector<std::string> files;  // "-" is standard input; none means standard input
};

struct ParsedOptions {
  std::optional<CliOptions> options;
  std::string error;  // set when options is empty: a one-line usage message
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);

std::string UsageText();

}  // namespace quellin::cli
