#include "editorconfig_layout.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "message_text.h"
#include "path_glob.h"

namespace quellin::cli {

namespace {

namespace fs = std::filesystem;

// The properties this tool reads; the others are dropped as the file is read, so that a
// large file costs nothing per document for what it says to other tools.
constexpr std::string_view kReadProperties[] = {"indent_style", "indent_size", "tab_width",
                                                "end_of_line", "charset"};

std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\r");
  if (start == std::string_view::npos) return {};
  const std::size_t end = text.find_last_not_of(" \t\r");
  return text.substr(start, end - start + 1);
}

struct Property {
  std::string value;
  std::string file;  // the .editorconfig that set it
};
using Properties = std::map<std::string, Property, std::less<>>;

std::optional<int> Number(const std::string& text) {
  if (text.empty() || text.size() > 4 ||
      !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) {
    return std::nullopt;
  }
  return std::stoi(text);
}

const Property* Find(const Properties& properties, std::string_view name) {
  const auto it = properties.find(name);
  return it == properties.end() ? nullptr : &it->second;
}

void Set(SettingLayer& layer, std::string_view entry, const ConfigValue& value,
         const Property& property, std::string_view key, std::string written) {
  SetFromSource(layer, *FindSetting(entry), value, {Quoted(property.file), std::string(key),
                                                    std::move(written)});
}

// indent_style and indent_size as this tool's indent style and width. A width it cannot
// use is kept as 0, for the check of the settings in force to report where it came from.
void ReadIndent(const Properties& properties, SettingLayer& layer) {
  const Property* style = Find(properties, "indent_style");
  const Property* size = Find(properties, "indent_size");
  const bool tabs = style && style->value == "tab";
  if (style && (tabs || style->value == "space")) {
    Set(layer, "indent-style", tabs ? "tab" : "space", *style, "indent_style", style->value);
  }
  if (tabs && (!size || size->value == "tab")) {
    Set(layer, "indent-width", std::int64_t{1}, *style, "indent_style", style->value);
    return;
  }
  if (!size || size->value == "tab") return;
  const std::optional<int> columns = Number(size->value);
  const Property* tab_property = Find(properties, "tab_width");
  const int tab_width =
      (tab_property ? Number(tab_property->value) : std::nullopt).value_or(columns.value_or(1));
  const bool whole = columns && (!tabs || (tab_width > 0 && *columns % tab_width == 0));
  const int width = whole ? (tabs ? *columns / tab_width : *columns) : 0;
  std::string written = size->value;
  if (tabs) written += " with tab_width " + std::to_string(tab_width);
  SettingValues& values = layer.values;
  values.indent_width = width;
  layer.origins.insert_or_assign("indent-width",
                                 Origin{Quoted(size->file), "indent_size", std::move(written)});
}

void ReadLineEnds(const Properties& properties, SettingLayer& layer) {
  const Property* property = Find(properties, "end_of_line");
  if (!property) return;
  // cr is never written: the file keeps its own.
  const std::string& value = property->value;
  const char* policy = value == "crlf" ? "crlf" : value == "lf" ? "lf" : value == "cr" ? "keep"
                                                                                       : nullptr;
  if (policy) Set(layer, "eol", std::string(policy), *property, "end_of_line", value);
}

void ReadCharset(const Properties& properties, SettingLayer& layer) {
  const Property* property = Find(properties, "charset");
  if (!property) return;
  const std::string& value = property->value;
  const char* encoding = value == "utf-8" || value == "utf-8-bom" ? "utf-8"
                         : value == "latin1"                      ? "windows-1252"
                                                                  : nullptr;
  if (encoding) Set(layer, "encoding", std::string(encoding), *property, "charset", value);
}

}  // namespace

struct EditorConfigCache::ParsedFile {
  struct Section {
    PathGlob glob;
    std::vector<std::pair<std::string, std::string>> properties;  // only those read
  };
  std::string path;
  std::string folder;  // with its trailing "/"
  bool root = false;
  std::vector<Section> sections;
  std::string error;
};

struct EditorConfigCache::Chain {
  std::vector<std::shared_ptr<const ParsedFile>> files;  // the outermost first
  std::string error;
};

EditorConfigCache::EditorConfigCache() = default;
EditorConfigCache::~EditorConfigCache() = default;

std::shared_ptr<const EditorConfigCache::ParsedFile> EditorConfigCache::Parse(
    const std::string& folder) {
  auto parsed = std::make_shared<ParsedFile>();
  parsed->folder = folder.ends_with('/') ? folder : folder + "/";
  parsed->path = parsed->folder + ".editorconfig";
  std::ifstream in(parsed->path, std::ios::binary);
  if (!in) return nullptr;
  std::string line;
  bool in_section = false;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string_view text = Trimmed(line);
    if (text.empty() || text.front() == '#' || text.front() == ';') continue;
    if (text.front() == '[') {
      const std::size_t close = text.rfind(']');
      if (close == std::string_view::npos) {
        parsed->error = Quoted(parsed->path) + ": cannot parse line " + std::to_string(number);
        break;
      }
      parsed->sections.push_back({PathGlob(text.substr(1, close - 1)), {}});
      in_section = true;
      continue;
    }
    const std::size_t equals = text.find_first_of("=:");
    if (equals == std::string_view::npos) {
      parsed->error = Quoted(parsed->path) + ": cannot parse line " + std::to_string(number);
      break;
    }
    const std::string key = Lowered(Trimmed(text.substr(0, equals)));
    const std::string value = Lowered(Trimmed(text.substr(equals + 1)));
    if (!in_section) {
      parsed->root = parsed->root || (key == "root" && value == "true");
      continue;
    }
    if (std::find(std::begin(kReadProperties), std::end(kReadProperties), key) !=
        std::end(kReadProperties)) {
      parsed->sections.back().properties.emplace_back(key, value);
    }
  }
  std::erase_if(parsed->sections, [](const auto& section) { return section.properties.empty(); });
  return parsed;
}

std::shared_ptr<const EditorConfigCache::Chain> EditorConfigCache::ChainOf(
    const std::string& folder) {
  if (const auto it = chains_.find(folder); it != chains_.end()) return it->second;
  std::shared_ptr<const ParsedFile> own = Parse(folder);
  auto chain = std::make_shared<Chain>();
  const std::string parent = fs::path(folder).parent_path().string();
  if ((!own || !own->root) && parent != folder && !parent.empty()) *chain = *ChainOf(parent);
  if (own) {
    chain->files.push_back(own);
    if (chain->error.empty()) chain->error = own->error;
  }
  chains_.emplace(folder, chain);
  return chain;
}

std::shared_ptr<const EditorConfigCache::Chain> EditorConfigCache::ChainFor(
    const std::string& folder) {
  const std::lock_guard lock(mutex_);
  return ChainOf(folder);
}

std::vector<EditorConfigCache::SectionPlace> EditorConfigCache::MatchingSections(
    const Chain& chain, std::string_view file) {
  std::vector<SectionPlace> sections;
  for (std::uint32_t f = 0; f < chain.files.size(); ++f) {
    const ParsedFile& parsed = *chain.files[f];
    const std::string_view relative = file.substr(parsed.folder.size());
    for (std::uint32_t s = 0; s < parsed.sections.size(); ++s) {
      if (parsed.sections[s].glob.Matches(relative, false)) sections.emplace_back(f, s);
    }
  }
  return sections;
}

EditorConfigLayout EditorConfigCache::LayoutOf(const Chain& chain,
                                               const std::vector<SectionPlace>& sections) {
  EditorConfigLayout result;
  if (!chain.error.empty()) {
    result.error = chain.error;
    return result;
  }
  Properties properties;
  for (const auto& [file, section] : sections) {
    const ParsedFile& parsed = *chain.files[file];
    for (const auto& [key, value] : parsed.sections[section].properties) {
      properties.insert_or_assign(key, Property{value, parsed.path});
    }
  }
  ReadIndent(properties, result.layer);
  ReadLineEnds(properties, result.layer);
  ReadCharset(properties, result.layer);
  return result;
}

}  // namespace quellin::cli
