#include "editorconfig_layout.h"

#include <editorconfig/editorconfig.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "message_text.h"

namespace quellin::cli {

namespace {

namespace fs = std::filesystem;

using Properties = std::map<std::string, std::string>;

std::optional<int> Number(const Properties& properties, const std::string& name) {
  const auto it = properties.find(name);
  if (it == properties.end() || it->second.empty() ||
      !std::all_of(it->second.begin(), it->second.end(),
                   [](unsigned char c) { return std::isdigit(c); }) ||
      it->second.size() > 4) {
    return std::nullopt;
  }
  return std::stoi(it->second);
}

std::string Value(const Properties& properties, const std::string& name) {
  const auto it = properties.find(name);
  return it == properties.end() ? std::string() : it->second;
}

// Whether a .editorconfig file sets name anywhere: the nearest such file is the one to name
// in a message about that property.
bool Mentions(const fs::path& file, const std::string& name) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    std::string key = line.substr(start, name.size());
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (key == name) return true;
  }
  return false;
}

std::string NearestFileSetting(const fs::path& file, const std::string& name) {
  for (fs::path folder = file.parent_path();; folder = folder.parent_path()) {
    const fs::path candidate = folder / ".editorconfig";
    std::error_code ignored;
    if (fs::is_regular_file(candidate, ignored) && Mentions(candidate, name)) {
      return candidate.string();
    }
    if (folder == folder.parent_path()) return ".editorconfig";
  }
}

// The indent the properties set; an error message when they set one this tool cannot use.
std::optional<IndentStyle> IndentOf(const Properties& properties, const fs::path& file,
                                    std::string& error) {
  const std::string style = Value(properties, "indent_style");
  const std::string size = Value(properties, "indent_size");
  if (style != "space" && style != "tab" && size.empty()) return std::nullopt;
  const bool tabs = style == "tab";
  IndentStyle indent{tabs ? IndentUnit::Tab : IndentUnit::Blank, tabs ? 1 : IndentStyle{}.width};
  if (size.empty() || size == "tab") return indent;
  const std::optional<int> columns = Number(properties, "indent_size");
  const int tab_width = Number(properties, "tab_width").value_or(columns.value_or(1));
  // A level of TABs is indent_size columns wide, each TAB tab_width columns.
  const bool whole = columns && (!tabs || (tab_width > 0 && *columns % tab_width == 0));
  if (whole) indent.width = tabs ? *columns / tab_width : *columns;
  const int most = tabs ? IndentStyle::kMaxTabs : IndentStyle::kMaxBlanks;
  if (!whole || indent.width < 1 || indent.width > most) {
    error = Quoted(NearestFileSetting(file, "indent_size")) + ": indent_size " + size +
            (tabs ? " with tab_width " + std::to_string(tab_width) + " is not 1 or 2 TABs"
                  : " is outside 1 to 8") +
            " (for " + Quoted(file.string()) + ")";
    return std::nullopt;
  }
  return indent;
}

std::optional<LineEndPolicy> LineEndsOf(const Properties& properties) {
  const std::string value = Value(properties, "end_of_line");
  if (value == "crlf") return LineEndPolicy::CrLf;
  if (value == "lf") return LineEndPolicy::Lf;
  if (value == "cr") return LineEndPolicy::Keep;  // never written: the file keeps its own
  return std::nullopt;
}

std::optional<EncodingChoice> EncodingOf(const Properties& properties) {
  const std::string value = Value(properties, "charset");
  if (value == "utf-8" || value == "utf-8-bom") return EncodingChoice::Utf8;
  if (value == "latin1") return EncodingChoice::Windows1252;
  return std::nullopt;
}

}  // namespace

EditorConfigLayout EditorConfigFor(const std::string& path) {
  EditorConfigLayout result;
  std::error_code error;
  const fs::path full = fs::absolute(path, error);
  if (error) return result;
  const std::unique_ptr<std::remove_pointer_t<editorconfig_handle>, int (*)(editorconfig_handle)>
      handle(editorconfig_handle_init(), editorconfig_handle_destroy);
  const int status = editorconfig_parse(full.c_str(), handle.get());
  if (status > 0) {
    const char* file = editorconfig_handle_get_err_file(handle.get());
    result.error =
        Quoted(file ? file : ".editorconfig") + ": cannot parse line " + std::to_string(status);
    return result;
  }
  if (status < 0) {
    result.error = Quoted(full.string()) + ": " + editorconfig_get_error_msg(status);
    return result;
  }
  Properties properties;
  for (int i = 0; i < editorconfig_handle_get_name_value_count(handle.get()); ++i) {
    const char* name = nullptr;
    const char* value = nullptr;
    editorconfig_handle_get_name_value(handle.get(), i, &name, &value);
    properties[name] = value;
  }
  result.layout.indent = IndentOf(properties, full, result.indent_error);
  result.layout.line_ends = LineEndsOf(properties);
  result.layout.encoding = EncodingOf(properties);
  return result;
}

LayoutChoice Overlaid(const LayoutChoice& choice, const LayoutChoice& fallback) {
  return {choice.indent ? choice.indent : fallback.indent,
          choice.encoding ? choice.encoding : fallback.encoding,
          choice.line_ends ? choice.line_ends : fallback.line_ends};
}

}  // namespace quellin::cli
