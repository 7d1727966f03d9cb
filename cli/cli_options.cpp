#include "cli_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <map>

namespace quellin::cli {

namespace {

const std::vector<std::string> kDefaultExtensions = {".asp", ".asa", ".inc", ".vbs"};

const std::map<std::string, EncodingChoice> kEncodings = {
    {"auto", EncodingChoice::Auto},
    {"utf-8", EncodingChoice::Utf8},
    {"windows-1252", EncodingChoice::Windows1252}};
const std::map<std::string, LineEndPolicy> kLineEnds = {
    {"crlf", LineEndPolicy::CrLf}, {"lf", LineEndPolicy::Lf}, {"keep", LineEndPolicy::Keep}};
const std::map<std::string, DocumentKind> kLanguages = {
    {"auto", DocumentKind::Auto}, {"asp", DocumentKind::Asp}, {"vbscript", DocumentKind::VBScript}};
const std::map<std::string, HtmlLayout> kHtmlLayouts = {{"flat", HtmlLayout::Flat},
                                                        {"tags", HtmlLayout::Tags},
                                                        {"blocks", HtmlLayout::Blocks},
                                                        {"keep", HtmlLayout::Keep}};

template <typename Value>
std::string Names(const std::map<std::string, Value>& choices) {
  std::string names;
  for (const auto& [name, value] : choices) names += (names.empty() ? "" : ", ") + name;
  return names;
}

// A validator that accepts the names of a table and says which ones it expected.
template <typename Value>
CLI::Validator OneOf(const std::map<std::string, Value>& choices) {
  return CLI::Validator(
      [&choices](std::string& value) -> std::string {
        if (choices.contains(value)) return {};
        return "invalid value '" + value + "' (expected " + Names(choices) + ")";
      },
      "");
}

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
  std::string spaces, tabs, html_layout, encoding, eol, language, stdin_filename;
  std::vector<std::string> ext, exclude, files;
};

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

    Add("--spaces", raw_.spaces, "indent each level by N blanks, N = 1 to 8 (default 2)")
        ->type_name("N")
        ->check(WholeNumber(1, IndentStyle::kMaxBlanks));
    Add("--tabs", raw_.tabs, "indent each level by N TABs, N = 1 or 2")
        ->type_name("N")
        ->check(WholeNumber(1, IndentStyle::kMaxTabs));
    Add("--html-layout", raw_.html_layout,
        "lines outside script: flat (default, at the script's level), tags (the container "
        "tags html, body, table, tr, td, font nest), blocks (block tags nest, <script> and "
        "<style> bodies keep their own layout one level in) or keep (as indented in the input)")
        ->type_name("L")
        ->check(OneOf(kHtmlLayouts));
    Add("--html", "the same as --html-layout tags");
    Add("--no-vbscript", "leave VBScript blocks unindented (default on)");
    Add("--language", raw_.language,
        "asp, vbscript or auto (default by file name: .asp .asa .inc .htm .html .aspx are asp, "
        ".vbs is vbscript, others auto)")
        ->type_name("L")
        ->check(OneOf(kLanguages));
    Add("--encoding", raw_.encoding,
        "auto, utf-8 or windows-1252 (default auto: UTF-8 when the bytes are valid UTF-8, else "
        "Windows-1252); a byte-order mark stays first")
        ->type_name("E")
        ->check(OneOf(kEncodings));
    Add("--eol", raw_.eol,
        "line ends of the result: crlf (default), lf, or keep the input's first line break")
        ->type_name("E")
        ->check(OneOf(kLineEnds));
    Add("--stamp",
        "begin each result with the \"Code beautified\" comment line (default, except "
        "with --write, --check and --diff)");
    Add("--no-stamp", "leave the stamp line out");

    Add("--ext", raw_.ext,
        "file name endings taken from folders, comma-separated (default .asp,.asa,.inc,.vbs)")
        ->type_name("LIST");
    Add("--exclude", raw_.exclude,
        "skip the paths below a folder argument that match GLOB (repeatable)")
        ->type_name("GLOB");
    Add("--no-editorconfig", "ignore .editorconfig files");
    Add("--stdin-filename", raw_.stdin_filename,
        "the name of standard input, for messages, .editorconfig and the language")
        ->type_name("NAME");

    Add("-h,--help", "show this text");
    Add("--version", "show the version");
    app_.footer(
        "Settings come from the command line, then from .editorconfig (indent_style,\n"
        "indent_size, end_of_line, charset), then from the defaults.\n\n"
        "Exit status: 0 success; 1 --check or --diff found files to change; 2 bad usage,\n"
        "or a file that could not be read, beautified or written.\n");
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

  CliOptions Options() const {
    CliOptions options;
    options.layout.indent = LastIndent();
    if (Given("--encoding")) options.layout.encoding = kEncodings.at(raw_.encoding);
    if (Given("--eol")) options.layout.line_ends = kLineEnds.at(raw_.eol);
    if (Given("--language")) options.language = kLanguages.at(raw_.language);
    if (const Option* html = Last({"--html", "--html-layout"})) {
      options.html =
          html->check_name("--html") ? HtmlLayout::Tags : kHtmlLayouts.at(raw_.html_layout);
    }
    options.doscript = !Given("--no-vbscript");
    if (const Option* stamp = Last({"--stamp", "--no-stamp"})) {
      options.stamp = stamp->check_name("--stamp");
    }
    options.mode = ModeGiven();
    options.editorconfig = !Given("--no-editorconfig");
    options.extensions = Given("--ext") ? ExtensionsOf(raw_.ext) : kDefaultExtensions;
    options.excludes = raw_.exclude;
    options.stdin_filename = raw_.stdin_filename;
    options.help = Given("--help");
    options.version = Given("--version");
    options.files = raw_.files;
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

  bool Given(const std::string& name) const { return app_.get_option(name)->count() > 0; }

  // The option among names that came last on the command line.
  const Option* Last(std::initializer_list<std::string_view> names) const {
    const auto& order = app_.parse_order();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      for (std::string_view name : names) {
        if ((*it)->check_name(std::string(name))) return *it;
      }
    }
    return nullptr;
  }

  std::optional<IndentStyle> LastIndent() const {
    const Option* last = Last({"--spaces", "--tabs"});
    if (!last) return std::nullopt;
    const bool tabs = last->check_name("--tabs");
    const std::string& width = tabs ? raw_.tabs : raw_.spaces;
    return IndentStyle{tabs ? IndentUnit::Tab : IndentUnit::Blank, width[0] - '0'};
  }

  Mode ModeGiven() const {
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
    const std::vector<std::pair<std::string, std::string>> exclusive = {{"--write", "--save"},
                                                                        {"--write", "--check"},
                                                                        {"--write", "--diff"},
                                                                        {"--save", "--check"},
                                                                        {"--save", "--diff"}};
    for (const auto& [first, second] : exclusive) {
      if (Given(first) && Given(second))
        return first + " and " + second + " cannot be used together";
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
  if (!error.empty()) return {std::nullopt, error + " (see 'quellin-cli --help')"};
  return {set.Options(), {}};
}

std::string UsageText() {
  return OptionSet().Help();
}

}  // namespace quellin::cli
