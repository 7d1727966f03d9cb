#include "cli_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <map>

namespace quellin::cli {

namespace {

CLI::Validator WholeNumber(int low, int high) {
  return CLI::Validator(
      [low, high](std::string& value) -> std::string {
        const bool digit = value.size() == 1 && value[0] >= '0' + low && value[0] <= '0' + high;
        if (digit) return {};
        return "invalid value '" + value + "' (expected " + std::to_string(low) + " to " +
               std::to_string(high) + ")";
      },
      "");
}

// A validator that reads the value as the setting's table entry does.
CLI::Validator TableValue(const SettingEntry& entry) {
  return CLI::Validator(
      [&entry](std::string& value) -> std::string {
        SettingValues ignored;
        const std::string reason = entry.parse(ConfigValue(value), ignored);
        return reason.empty() ? reason : "invalid value '" + value + "' (" + reason + ")";
      },
      "");
}

// ".ASP" and "asp" both stand for the extension ".asp".
std::vector<std::string> ExtensionsOf(const std::vector<std::string>& lists) {
  std::vector<std::string> extensions;
  for (const std::string& list : lists) {
    std::size_t at = 0;
    while (at <= list.size()) {
      const std::size_t comma = std::min(list.find(',', at), list.size());
      std::string extension = list.substr(at, comma - at);
      std::transform(extension.begin(), extension.end(), extension.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (!extension.empty() && extension.front() != '.') extension.insert(extension.begin(), '.');
      if (!extension.empty()) extensions.push_back(std::move(extension));
      at = comma + 1;
    }
  }
  return extensions;
}

constexpr std::size_t kNameColumn = 26;
constexpr std::size_t kLineWidth = 79;

// Breaks a description into lines that fit beside the option names.
std::string Wrapped(const std::string& text) {
  const std::size_t width = kLineWidth - kNameColumn;
  std::string wrapped;
  std::size_t line_length = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::size_t word = end - at;
    if (line_length > 0 && line_length + 1 + word > width) {
      wrapped += '\n';
      line_length = 0;
    } else if (line_length > 0) {
      wrapped += ' ';
      ++line_length;
    }
    wrapped.append(text, at, word);
    line_length += word;
    at = end + 1;
  }
  return wrapped;
}

// --help as help2man reads it: the usage line first, then what the tool does, then the
// options with "-w, --write" spelled with a blank.
class HelpFormat : public CLI::Formatter {
 public:
  std::string make_description(const CLI::App*) const override { return {}; }
  std::string make_usage(const CLI::App* app, std::string name) const override {
    return CLI::Formatter::make_usage(app, name) + "\n" + app->get_description() + "\n";
  }
  // A repeatable option takes one value each time: no "..." after it.
  std::string make_option_opts(const CLI::Option* option) const override {
    std::string opts = CLI::Formatter::make_option_opts(option);
    if (opts.ends_with(" ...")) opts.resize(opts.size() - 4);
    return opts;
  }
  std::string make_option_name(const CLI::Option* option, bool positional) const override {
    std::string name = CLI::Formatter::make_option_name(option, positional);
    if (const std::size_t comma = name.find(','); comma != std::string::npos) {
      name.insert(comma + 1, " ");
    }
    return name;
  }
};

// The text options as given; the flags are read from the parser afterwards.
struct RawOptions {
  std::string spaces, tabs, stdin_filename, config, show_settings, jobs, output_format;
  std::vector<std::string> ext, exclude, files, lines;
  std::map<std::string, std::string> settings;  // the table's value options, last given
};

constexpr const char* kCommandLine = "command line";

// The options of the tool; the order here is the order of --help.
class OptionSet {
 public:
  OptionSet() : app_("Beautifies Classic ASP pages and VBScript.", "quellin-cli") {
    app_.set_help_flag();
    auto format = std::make_shared<HelpFormat>();
    format->column_width(kNameColumn);
    format->label("Positionals", "Arguments");
    app_.formatter(format);
    Add("FILE", raw_.files, "files and folders to beautify; none, or -, reads standard input")
        ->type_name("");

    Add("-w,--write", "beautify each file in place; list the files that changed");
    Add("--check", "write nothing; list the files whose beautified form differs; exit 1 if any");
    Add("--diff",
        "write nothing; print a unified diff for each file that would change; exit 1 "
        "if any");
    Add("--save", "write each result beside its file as \"beautified NAME\"; list them");
    Add("--show-settings", raw_.show_settings,
        "print the settings in force for FILE and where each comes from")
        ->type_name("FILE");
    Add("--lint",
        "write nothing; list the blocks that do not nest (an If never closed, a stray End If) "
        "as FILE:LINE:COL: message; exit 1 if any; --check lists them too");
    Add("--output-format", raw_.output_format,
        "how --lint and --check list those: concise, github (workflow annotations) or json "
        "(--lint only; default concise)")
        ->type_name("FORMAT");
    Add("--lines", raw_.lines,
        "beautify lines A to B only (1-based, inclusive; repeatable); every other line stays "
        "byte for byte")
        ->type_name("A:B");
    Add("--lsp", "serve the Language Server Protocol on standard input and output");

    Add("--spaces", raw_.spaces, "indent each level by N blanks, N = 1 to 8 (default 2)")
        ->type_name("N")
        ->check(WholeNumber(1, IndentStyle::kMaxBlanks));
    Add("--tabs", raw_.tabs, "indent each level by N TABs, N = 1 or 2")
        ->type_name("N")
        ->check(WholeNumber(1, IndentStyle::kMaxTabs));
    for (const SettingEntry& entry : SettingTable()) AddSetting(entry);
    Add("--html", "the same as --html-layout tags");
    Add("--no-vbscript", "the same as --no-vbscript-indent");

    Add("--ext", raw_.ext,
        "file name endings taken from folders, comma-separated (default .asp,.asa,.inc,.vbs)")
        ->type_name("LIST");
    Add("--exclude", raw_.exclude,
        "skip the paths below a folder argument that match GLOB, as .gitignore matches "
        "(repeatable)")
        ->type_name("GLOB");
    Add("--no-default-excludes", "walk node_modules, bower_components and vendor folders too");
    Add("--config", raw_.config, "read the settings from FILE instead of the nearest quellin.toml")
        ->type_name("FILE");
    Add("--no-config", "ignore quellin.toml files");
    Add("--no-editorconfig", "ignore .editorconfig files");
    Add("--stdin-filename", raw_.stdin_filename,
        "the name of standard input, for messages, the config files and the language")
        ->type_name("NAME");
    Add("-j,--jobs", raw_.jobs, "beautify N files at a time (default: one per core)")
        ->type_name("N");
    Add("-q,--quiet", "no summary and no notes on standard error, only errors");
    Add("-v,--verbose", "name every file on standard error with what became of it");
    Add("-z", "end each listed name with a NUL byte instead of a line break");

    Add("-h,--help", "show this text");
    Add("--version", "show the version");
    app_.footer(
        "Settings come from the command line, then from the nearest quellin.toml (or\n"
        ".quellin.toml), then from .editorconfig (indent_style, indent_size, end_of_line,\n"
        "charset), then from the defaults.\n\n"
        "Exit status: 0 success; 1 --check or --diff found files to change, or --lint or\n"
        "--check blocks that do not nest; 2 bad usage, or a file that could not be read,\n"
        "beautified or written.\n");
  }

  // Returns the error message of a bad command line, empty when it parsed.
  std::string Parse(const std::vector<std::string>& args) {
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // as CLI11 takes them
    try {
      app_.parse(reversed);
    } catch (const CLI::ExtrasError& error) {
      return UnknownOption(error);
    } catch (const CLI::ArgumentMismatch& error) {
      return Mismatch(error);
    } catch (const CLI::ParseError& error) {
      return error.what();
    }
    return {};
  }

  // The options as given; error is set when a value cannot be used.
  CliOptions Options(std::string& error) const {
    CliOptions options;
    ReadSettingsInOrder(options.settings);
    options.mode = ModeGiven();
    options.editorconfig = !Given("--no-editorconfig");
    options.project_config = !Given("--no-config");
    options.config_file = raw_.config;
    if (Given("--ext")) options.extensions = ExtensionsOf(raw_.ext);
    options.excludes = raw_.exclude;
    options.default_excludes = !Given("--no-default-excludes");
    options.stdin_filename = raw_.stdin_filename;
    options.quiet = Given("--quiet");
    options.verbose = Given("--verbose");
    options.null_separated = Given("-z");
    if (Given("--jobs")) {
      const bool digits = !raw_.jobs.empty() && raw_.jobs.size() < 5 &&
                          std::all_of(raw_.jobs.begin(), raw_.jobs.end(),
                                      [](unsigned char c) { return std::isdigit(c); });
      if (!digits || std::stoi(raw_.jobs) < 1) {
        error = "invalid value '" + raw_.jobs + "' for --jobs (expected 1 or more)";
      } else {
        options.jobs = static_cast<unsigned>(std::stoi(raw_.jobs));
      }
    }
    options.help = Given("--help");
    options.version = Given("--version");
    options.language_server = Given("--lsp");
    for (const std::string& lines : raw_.lines) {
      std::string reason;
      const std::optional<LineRange> range = ParseLineRange(lines, reason);
      if (!range) error = "invalid value '" + lines + "' for --lines (" + reason + ")";
      if (range) options.lines.push_back(*range);
    }
    if (Given("--output-format")) {
      const std::optional<LintFormat> format = LintFormatNamed(raw_.output_format);
      if (!format) {
        error = "invalid value '" + raw_.output_format +
                "' for --output-format (expected concise, github or json)";
      } else if (*format == LintFormat::Json && options.mode != Mode::Lint) {
        error = "--output-format json goes with --lint only";
      } else {
        options.lint_format = *format;
      }
    }
    options.files = raw_.files;
    if (options.mode == Mode::ShowSettings) options.files = {raw_.show_settings};
    return options;
  }

  std::string Help() const { return app_.help(); }

 private:
  using Option = CLI::Option;

  Option* Add(const std::string& name, const std::string& description) {
    const std::string wrapped = Wrapped(description);
    return app_.add_flag(name, wrapped)->disable_flag_override();
  }
  template <typename Value>
  Option* Add(const std::string& name, Value& value, const std::string& description) {
    Option* option = app_.add_option(name, value, Wrapped(description));
    if constexpr (std::is_same_v<Value, std::string>) {
      option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    } else if (!option->get_positional()) {
      option->allow_extra_args(false);  // each --exclude takes one value; the rest are FILEs
    }
    return option;
  }

  // A switch is --NAME and --no-NAME; any other setting is --NAME VALUE.
  void AddSetting(const SettingEntry& entry) {
    const std::string name = "--" + std::string(entry.name);
    if (entry.is_switch) {
      Add(name, std::string(entry.help));
      Add("--no-" + std::string(entry.name), "the opposite");
      return;
    }
    Add(name, raw_.settings[std::string(entry.name)], std::string(entry.help))
        ->type_name("V")
        ->check(TableValue(entry));
  }

  bool Given(const std::string& name) const { return app_.get_option(name)->count() > 0; }

  // Every setting option in the order given, so that the last one given wins
  // (--spaces 2 --tabs 1 is one TAB; --html --html-layout keep is keep).
  void ReadSettingsInOrder(SettingLayer& layer) const {
    std::map<const Option*, std::size_t> seen;
    for (const Option* option : app_.parse_order()) {
      const std::size_t occurrence = seen[option]++;
      const auto value = [&] { return option->results().at(occurrence); };
      const std::string name = option->get_name();
      if (name == "--spaces" || name == "--tabs") {
        const std::string width = value();
        Set(layer, "indent-style", std::string(name == "--tabs" ? "tab" : "space"), name, width);
        Set(layer, "indent-width", width, name, width);
      } else if (name == "--html") {
        Set(layer, "html-layout", std::string("tags"), name, "");
      } else if (name == "--no-vbscript") {
        Set(layer, "vbscript-indent", false, name, "");
      } else if (name.starts_with("--no-") && FindSetting(name.substr(5))) {
        Set(layer, name.substr(5), false, name, "");
      } else if (const SettingEntry* entry = FindSetting(name.substr(2))) {
        if (entry->is_switch) {
          Set(layer, entry->name, true, name, "");
        } else {
          Set(layer, entry->name, value(), name, value());
        }
      }
    }
  }

  static void Set(SettingLayer& layer, std::string_view entry, const ConfigValue& value,
                  const std::string& option, const std::string& written) {
    SetFromSource(layer, *FindSetting(entry), value, {kCommandLine, option, written});
  }

  Mode ModeGiven() const {
    if (Given("--show-settings")) return Mode::ShowSettings;
    if (Given("--lint")) return Mode::Lint;
    if (Given("--write")) return Mode::Write;
    if (Given("--save")) return Mode::Save;
    if (Given("--diff")) return Mode::Diff;
    if (Given("--check")) return Mode::Check;
    return Mode::Print;
  }

 public:
  // Modes that cannot go together, and standard input where a file is to be written. With
  // --check, --diff also decides the exit status, so the two go together.
  std::string Conflict() const {
    const std::vector<std::string> modes = {"--write", "--save", "--check", "--diff",
                                            "--show-settings", "--lint", "--lsp"};
    for (std::size_t i = 0; i < modes.size(); ++i) {
      for (std::size_t k = i + 1; k < modes.size(); ++k) {
        if (modes[i] == "--check" && modes[k] == "--diff") continue;
        if (Given(modes[i]) && Given(modes[k]))
          return modes[i] + " and " + modes[k] + " cannot be used together";
      }
    }
    if (Given("--show-settings") && !raw_.files.empty()) {
      return "--show-settings takes one FILE";
    }
    if (Given("--config") && Given("--no-config")) {
      return "--config and --no-config cannot be used together";
    }
    for (const std::string writer : {"--write", "--save"}) {
      if (!Given(writer)) continue;
      const bool from_stdin = raw_.files.empty() || std::find(raw_.files.begin(), raw_.files.end(),
                                                              "-") != raw_.files.end();
      if (from_stdin) return writer + " needs FILEs: standard input cannot be written back";
    }
    return {};
  }

 private:
  static std::string UnknownOption(const CLI::ExtrasError& error) {
    // "The following argument(s) was/were not expected: A B": name the first.
    const std::string text = error.what();
    const std::size_t colon = text.find(": ");
    std::string first = colon == std::string::npos ? text : text.substr(colon + 2);
    first = first.substr(0, first.find(' '));
    return "unknown option '" + first + "'";
  }

  // CLI11 says "NAME was given a disallowed flag override" or "--NAME: 1 required ...
  // missing"; the option's name is what the user needs.
  static std::string Mismatch(const CLI::ArgumentMismatch& error) {
    const std::string text = error.what();
    if (const std::size_t end = text.find(" was given a disallowed flag override");
        end != std::string::npos) {
      return "option '--" + text.substr(0, end) + "' takes no value";
    }
    if (text.find(" required") != std::string::npos && text.find("missing") != std::string::npos) {
      return "option '" + text.substr(0, text.find(':')) + "' needs a value";
    }
    return text;
  }

  CLI::App app_;
  RawOptions raw_;
};

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  OptionSet set;
  std::string error = set.Parse(args);
  if (error.empty()) error = set.Conflict();
  std::optional<CliOptions> options;
  if (error.empty()) options = set.Options(error);
  if (!error.empty()) return {std::nullopt, error + " (see 'quellin-cli --help')"};
  return {std::move(options), {}};
}

std::string UsageText() {
  return OptionSet().Help();
}

}  // namespace quellin::cli
