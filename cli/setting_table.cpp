#include "setting_table.h"

#include <algorithm>
#include <cctype>

namespace quellin::cli {

namespace {

const ChoiceNames<IndentUnit> kIndentStyles = {{"space", IndentUnit::Blank},
                                               {"tab", IndentUnit::Tab}};
const ChoiceNames<HtmlLayout> kHtmlLayouts = {{"flat", HtmlLayout::Flat},
                                              {"tags", HtmlLayout::Tags},
                                              {"blocks", HtmlLayout::Blocks},
                                              {"keep", HtmlLayout::Keep}};
const ChoiceNames<DocumentKind> kLanguages = {{"auto", DocumentKind::Auto},
                                              {"asp", DocumentKind::Asp},
                                              {"vbscript", DocumentKind::VBScript}};
const ChoiceNames<EncodingChoice> kEncodings = {{"auto", EncodingChoice::Auto},
                                                {"utf-8", EncodingChoice::Utf8},
                                                {"windows-1252", EncodingChoice::Windows1252}};
const ChoiceNames<BlankLines> kBlankLines = {{"remove", BlankLines::Remove},
                                             {"keep", BlankLines::Keep}};
const ChoiceNames<OneLineBlocks> kOneLineBlocks = {{"split", OneLineBlocks::Split},
                                                   {"keep", OneLineBlocks::Keep}};
const ChoiceNames<KeywordCase> kKeywordCases = {{"keep", KeywordCase::Keep},
                                                {"pascal", KeywordCase::Pascal},
                                                {"upper", KeywordCase::Upper},
                                                {"lower", KeywordCase::Lower}};
const ChoiceNames<LineEndPolicy> kLineEnds = {
    {"crlf", LineEndPolicy::CrLf}, {"lf", LineEndPolicy::Lf}, {"keep", LineEndPolicy::Keep}};

template <typename Value>
using Parser = std::function<std::optional<Value>(const ConfigValue&, std::string& reason)>;
template <typename Value>
using Shower = std::function<std::string(const Value&)>;
template <typename Value>
using Applier = std::function<void(const Value&, FileRun&)>;

template <typename Value>
std::string Expected(const ChoiceNames<Value>& names) {
  std::string text = "expected ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += names[i].first;
  }
  return text;
}

template <typename Value>
Parser<Value> Choice(const ChoiceNames<Value>& names) {
  return [&names](const ConfigValue& value, std::string& reason) -> std::optional<Value> {
    if (const auto* text = std::get_if<std::string>(&value)) {
      const std::string lower = Lowered(*text);
      for (const auto& [name, choice] : names) {
        if (name == lower) return choice;
      }
    }
    reason = Expected(names);
    return std::nullopt;
  };
}

template <typename Value>
Shower<Value> ChoiceName(const ChoiceNames<Value>& names) {
  return [&names](const Value& value) {
    for (const auto& [name, choice] : names) {
      if (choice == value) return "\"" + std::string(name) + "\"";
    }
    return std::string("?");
  };
}

// A whole number from 1 to most; the command line gives it as text.
Parser<int> Count(int most) {
  return [most](const ConfigValue& value, std::string& reason) -> std::optional<int> {
    std::optional<std::int64_t> number;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) number = *integer;
    if (const auto* text = std::get_if<std::string>(&value)) {
      const bool digits = !text->empty() && text->size() < 4 &&
                          std::all_of(text->begin(), text->end(),
                                      [](unsigned char c) { return std::isdigit(c); });
      if (digits) number = std::stoi(*text);
    }
    if (number && *number >= 1 && *number <= most) return static_cast<int>(*number);
    reason = "expected 1 to " + std::to_string(most);
    return std::nullopt;
  };
}

Parser<bool> Switch() {
  return [](const ConfigValue& value, std::string& reason) -> std::optional<bool> {
    if (const auto* on = std::get_if<bool>(&value)) return *on;
    reason = "expected true or false";
    return std::nullopt;
  };
}

std::string ShowSwitch(const bool& on) { return on ? "true" : "false"; }

template <typename Value>
SettingEntry Entry(std::string_view name, std::string_view help,
                   std::optional<Value> SettingValues::*field, Parser<Value> parse,
                   Shower<Value> show, Applier<Value> apply) {
  SettingEntry entry;
  entry.name = name;
  entry.is_switch = std::is_same_v<Value, bool>;
  entry.help = help;
  entry.parse = [field, parse](const ConfigValue& value, SettingValues& values) {
    std::string reason;
    if (std::optional<Value> parsed = parse(value, reason)) values.*field = *parsed;
    return reason;
  };
  entry.is_set = [field](const SettingValues& values) { return (values.*field).has_value(); };
  entry.copy = [field](const SettingValues& from, SettingValues& into) {
    into.*field = from.*field;
  };
  entry.show = [field, show](const SettingValues& values) {
    return values.*field ? show(*(values.*field)) : std::string("(by file name)");
  };
  entry.apply = [field, apply](const SettingValues& values, FileRun& run) {
    if (values.*field) apply(*(values.*field), run);
  };
  return entry;
}

std::vector<SettingEntry> MakeTable() {
  return {
      Entry<IndentUnit>("indent-style", "indent with space (default) or tab", &SettingValues::indent_style,
                        Choice(kIndentStyles), ChoiceName(kIndentStyles),
                        [](const IndentUnit& unit, FileRun& run) {
                          run.settings.indent.unit = unit;
                        }),
      Entry<int>("indent-width", "blanks (1 to 8, default 2) or TABs (1 or 2) per level",
                 &SettingValues::indent_width, Count(IndentStyle::kMaxBlanks),
                 [](const int& width) { return std::to_string(width); },
                 [](const int& width, FileRun& run) { run.settings.indent.width = width; }),
      Entry<HtmlLayout>("html-layout", "lines outside script: flat (default, at the script's level), tags (the container tags html, body, table, tr, td, font nest), blocks (block tags nest, <script> and <style> bodies keep their own layout one level in) or keep (as indented in the input)", &SettingValues::html_layout,
                        Choice(kHtmlLayouts), ChoiceName(kHtmlLayouts),
                        [](const HtmlLayout& layout, FileRun& run) { run.settings.html = layout; }),
      Entry<bool>("vbscript-indent", "indent VBScript blocks (default on)", &SettingValues::vbscript_indent,
                  Switch(), ShowSwitch,
                  [](const bool& on, FileRun& run) { run.settings.doscript = on; }),
      Entry<DocumentKind>("language", "asp, vbscript or auto (default by file name: .asp .asa .inc .htm .html .aspx are asp, .vbs is vbscript, others auto)", &SettingValues::language,
                          Choice(kLanguages), ChoiceName(kLanguages),
                          [](const DocumentKind& kind, FileRun& run) { run.settings.kind = kind; }),
      Entry<EncodingChoice>(
          "encoding", "auto, utf-8 or windows-1252 (default auto: UTF-8 when the bytes are valid UTF-8, else Windows-1252); a byte-order mark stays first, UTF-16 is known by its mark", &SettingValues::encoding, Choice(kEncodings),
          ChoiceName(kEncodings),
          [](const EncodingChoice& encoding, FileRun& run) { run.format.encoding = encoding; }),
      Entry<LineEndPolicy>(
          "eol", "line ends of the result: crlf, lf, or keep the input's first line break (default keep; crlf for --save)", &SettingValues::eol, Choice(kLineEnds), ChoiceName(kLineEnds),
          [](const LineEndPolicy& policy, FileRun& run) { run.format.line_ends = policy; }),
      Entry<bool>("stamp", "begin each result with the \"Code beautified\" comment line (default for standard output and --save)", &SettingValues::stamp, Switch(),
                  ShowSwitch, [](const bool&, FileRun&) {}),
      Entry<BlankLines>(
          "blank-lines", "remove (default) every blank line, or keep each run of blank lines as one empty line", &SettingValues::blank_lines, Choice(kBlankLines),
          ChoiceName(kBlankLines),
          [](const BlankLines& blank, FileRun& run) { run.settings.blank_lines = blank; }),
      Entry<OneLineBlocks>(
          "one-line-blocks", "split (default) a script block written on one line (<% If a Then %>) and a directive (<%@ ... %>) into lines of their own, or keep each as one line", &SettingValues::one_line_blocks,
          Choice(kOneLineBlocks), ChoiceName(kOneLineBlocks),
          [](const OneLineBlocks& blocks, FileRun& run) { run.settings.one_line_blocks = blocks; }),
      Entry<bool>("end-if", "close each one-line If with \" end if\" (default on); off, it keeps its text", &SettingValues::end_if, Switch(), ShowSwitch,
                  [](const bool& on, FileRun& run) { run.settings.close_one_line_ifs = on; }),
      Entry<KeywordCase>(
          "keyword-case", "write VBScript keywords as they came (keep, default), or in pascal (ElseIf, End If), upper or lower case; strings, comments and HTML stay", &SettingValues::keyword_case,
          Choice(kKeywordCases), ChoiceName(kKeywordCases),
          [](const KeywordCase& keyword_case, FileRun& run) {
            run.settings.keyword_case = keyword_case;
          }),
  };
}

}  // namespace

std::string Lowered(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

const std::vector<SettingEntry>& SettingTable() {
  static const std::vector<SettingEntry> table = MakeTable();
  return table;
}

const SettingEntry* FindSetting(std::string_view name) {
  for (const SettingEntry& entry : SettingTable()) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

std::string SetFromSource(SettingLayer& layer, const SettingEntry& entry, const ConfigValue& value,
                          Origin origin) {
  std::string reason = entry.parse(value, layer.values);
  if (reason.empty()) layer.origins.insert_or_assign(std::string(entry.name), std::move(origin));
  return reason;
}

void FillFrom(SettingLayer& into, const SettingLayer& fallback) {
  for (const SettingEntry& entry : SettingTable()) {
    if (entry.is_set(into.values) || !entry.is_set(fallback.values)) continue;
    entry.copy(fallback.values, into.values);
    into.origins.insert_or_assign(std::string(entry.name),
                                  fallback.origins.at(std::string(entry.name)));
  }
}

}  // namespace quellin::cli
