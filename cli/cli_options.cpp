#include "cli_options.h"

#include <string_view>

namespace quellin::cli {

namespace {

// Only the options named here take a value, given as "--opt VALUE" or "--opt=VALUE".
bool TakesValue(std::string_view name) {
  return name == "--spaces" || name == "--tabs" || name == "--encoding";
}

void SetIndent(BeautifySettings& settings, bool tabs, int width) {
  settings.indent = {tabs ? IndentUnit::Tab : IndentUnit::Blank, width};
}

// Applies one option with its value; returns an error message, empty on success.
std::string Apply(CliOptions& options, std::string_view name, std::string_view value) {
  if (name == "--spaces" || name == "--tabs") {
    const bool tabs = name == "--tabs";
    const std::string_view allowed = tabs ? "12" : "123";
    if (value.size() != 1 || allowed.find(value[0]) == std::string_view::npos) {
      return "invalid value '" + std::string(value) + "' for " + std::string(name) +
             (tabs ? " (expected 1 or 2)" : " (expected 1, 2 or 3)");
    }
    SetIndent(options.settings, tabs, value[0] - '0');
  } else if (name == "--encoding") {
    if (value == "auto") {
      options.encoding = EncodingChoice::Auto;
    } else if (value == "utf-8") {
      options.encoding = EncodingChoice::Utf8;
    } else if (value == "windows-1252") {
      options.encoding = EncodingChoice::Windows1252;
    } else {
      return "invalid value '" + std::string(value) +
             "' for --encoding (expected auto, utf-8 or windows-1252)";
    }
  } else if (name == "--html") {
    options.settings.dohtml = true;
  } else if (name == "--no-vbscript") {
    options.settings.doscript = false;
  } else if (name == "--no-stamp") {
    options.stamp = false;
  } else if (name == "--save" || name == "--check") {
    const Mode mode = name == "--save" ? Mode::Save : Mode::Check;
    if (options.mode != Mode::Print && options.mode != mode) {
      return "--save and --check cannot be used together";
    }
    options.mode = mode;
  } else if (name == "--help" || name == "-h") {
    options.help = true;
  } else if (name == "--version") {
    options.version = true;
  } else {
    return "unknown option '" + std::string(name) + "'";
  }
  return {};
}

ParsedOptions Failure(std::string message) {
  return {std::nullopt, std::move(message) + " (see 'quellin-cli --help')"};
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  CliOptions options;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (options_ended || arg == "-" || !arg.starts_with("-")) {
      options.files.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    std::string_view name = arg;
    std::string_view value;
    const std::size_t equals = arg.find('=');
    if (equals != std::string_view::npos && arg.starts_with("--")) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
      if (!TakesValue(name)) return Failure("option '" + std::string(name) + "' takes no value");
    } else if (TakesValue(name)) {
      if (i + 1 == args.size()) return Failure("option '" + std::string(name) + "' needs a value");
      value = args[++i];
    }
    if (std::string error = Apply(options, name, value); !error.empty()) {
      return Failure(std::move(error));
    }
  }
  if (options.mode == Mode::Save) {
    for (const std::string& file : options.files) {
      if (file == "-") return Failure("--save needs files; it cannot save standard input");
    }
    if (options.files.empty()) return Failure("--save needs at least one FILE");
  }
  return {std::move(options), {}};
}

std::string UsageText() {
  return R"(Usage: quellin-cli [OPTIONS] [FILE...]
Beautifies Classic ASP pages and VBScript. With no FILE, or with "-", reads standard
input and writes the result to standard output.

Options:
  --spaces N       indent each level by N blanks (N = 1, 2 or 3; default 2)
  --tabs N         indent each level by N tabs (N = 1 or 2)
  --html           indent HTML container tags as well (default off)
  --no-vbscript    do not indent VBScript blocks (default on)
  --no-stamp       leave out the "Code beautified" comment line at the top
  --encoding E     auto, utf-8 or windows-1252 (default auto: UTF-8 when the
                   bytes are valid UTF-8, else Windows-1252)
  --save           write each FILE's result beside it as "beautified NAME"
                   and print the written paths
  --check          write nothing; list the files that would change
  --help           show this text
  --version        show the version

Exit status: 0 success; 1 --check found files to change; 2 bad usage or a file
that could not be read or written.
)";
}

}  // namespace quellin::cli
