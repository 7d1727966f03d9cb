// The settings a file is beautified with, and the table that names them: each setting is
// one entry (its name on the command line and in quellin.toml, how its value is read, how
// it is shown and where it goes in a run), so that a new engine option is one more entry.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "beautify.h"
#include "character_set.h"
#include "document_format.h"
#include "line_end.h"

namespace quellin::cli {

// A value as a source gives it: a TOML boolean, integer or string; the command line gives
// strings and switches.
using ConfigValue = std::variant<bool, std::int64_t, std::string>;

// Every setting, unset where a source says nothing about it.
struct SettingValues {
  std::optional<IndentUnit> indent_style;
  std::optional<int> indent_width;
  std::optional<HtmlLayout> html_layout;
  std::optional<bool> vbscript_indent;
  std::optional<DocumentKind> language;
  std::optional<EncodingChoice> encoding;
  std::optional<LineEndPolicy> eol;
  std::optional<bool> stamp;
  std::optional<BlankLines> blank_lines;
  std::optional<bool> end_if;
  std::optional<KeywordCase> keyword_case;
  std::optional<OneLineBlocks> one_line_blocks;
};

// Where a setting's value was written, for --show-settings and for messages about it.
struct Origin {
  std::string where;    // "command line", "default", "'FILE'" or "'FILE':LINE:COLUMN"
  std::string key;      // the name there: "indent-width", "indent_size"
  std::string written;  // the value as written there
};

// The settings one source gives, each with its origin.
struct SettingLayer {
  SettingValues values;
  std::map<std::string, Origin, std::less<>> origins;  // by entry name
};

// What one file is beautified with.
struct FileRun {
  BeautifySettings settings;
  DocumentFormat format;
};

struct SettingEntry {
  std::string_view name;  // kebab-case: --NAME VALUE, or --NAME and --no-NAME for a switch
  bool is_switch;
  std::string_view help;
  // Reads value into values; returns why it cannot be read ("expected space or tab").
  std::function<std::string(const ConfigValue& value, SettingValues& values)> parse;
  std::function<bool(const SettingValues&)> is_set;
  std::function<void(const SettingValues& from, SettingValues& into)> copy;
  std::function<std::string(const SettingValues&)> show;  // as TOML writes it
  std::function<void(const SettingValues&, FileRun&)> apply;
};

const std::vector<SettingEntry>& SettingTable();
const SettingEntry* FindSetting(std::string_view name);

// Sets a value from a source into layer; returns the reason when it cannot be read.
std::string SetFromSource(SettingLayer& layer, const SettingEntry& entry, const ConfigValue& value,
                          Origin origin);

// Fills what into leaves unset from fallback, origins with them.
void FillFrom(SettingLayer& into, const SettingLayer& fallback);

// The case-blind names of a choice; "expected a, b or c" for the rest.
template <typename Value>
using ChoiceNames = std::vector<std::pair<std::string_view, Value>>;

std::string Lowered(std::string_view text);

}  // namespace quellin::cli
