#include "file_settings.h"

#include <filesystem>

#include "document_kind.h"
#include "message_text.h"
#include "stamp_line.h"

namespace quellin::cli {

namespace {

constexpr const char* kDefault = "default";

std::shared_ptr<const ProjectConfig> FixedConfig(const CliOptions& options) {
  if (options.config_file.empty()) return nullptr;
  return LoadProjectConfig(options.config_file);
}

// An indent width the indent style cannot have, named where it was set.
std::string IndentError(const SettingLayer& layer, const std::string& name) {
  const IndentUnit unit = *layer.values.indent_style;
  const int width = *layer.values.indent_width;
  const int most = unit == IndentUnit::Tab ? IndentStyle::kMaxTabs : IndentStyle::kMaxBlanks;
  if (width >= 1 && width <= most) return {};
  const Origin& origin = layer.origins.at("indent-width");
  return origin.where + ": " + origin.key + " " + origin.written +
         (unit == IndentUnit::Tab ? " is not 1 or 2 TABs" : " is outside 1 to 8") + " (for " +
         Quoted(name) + ")";
}

SettingLayer DefaultsFor(Mode mode) {
  SettingLayer defaults;
  const bool new_result = mode == Mode::Print || mode == Mode::Save;
  const std::pair<std::string_view, ConfigValue> values[] = {
      {"indent-style", std::string("space")},
      {"indent-width", std::int64_t{IndentStyle{}.width}},
      {"html-layout", std::string("flat")},
      {"vbscript-indent", true},
      {"encoding", std::string("auto")},
      // The window's batch writes CR LF; in place, a file keeps the line ends it has.
      {"eol", std::string(mode == Mode::Save ? "crlf" : "keep")},
      // A run that checks or rewrites files in place must find a formatted file unchanged,
      // so it adds no stamp unless asked.
      {"stamp", new_result},
  };
  for (const auto& [name, value] : values) {
    SetFromSource(defaults, *FindSetting(name), value, {kDefault, std::string(name), ""});
  }
  return defaults;
}

// Appends the bytes of plain values to a memo key.
template <typename Value>
void AppendBytes(std::string& key, const Value& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

std::string FolderOf(const std::string& absolute) {
  const std::size_t slash = absolute.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : absolute.substr(0, slash);
}

}  // namespace

SettingsResolver::SettingsResolver(const CliOptions& options)
    : options_(options), defaults_(DefaultsFor(options.mode)),
      configs_(FixedConfig(options), options.project_config) {}

std::shared_ptr<const ProjectConfig> SettingsResolver::ConfigFor(const std::string& folder) {
  return configs_.ForFolder(folder);
}

SettingsResolver::FolderConfigs SettingsResolver::ForFolder(const std::string& folder) {
  return {configs_.ForFolder(folder),
          options_.editorconfig ? editorconfig_.ChainFor(folder) : nullptr};
}

FileSettings SettingsResolver::Build(
    const std::string& name, const std::string& absolute, const FolderConfigs& configs,
    const std::vector<std::size_t>& overrides,
    const std::vector<EditorConfigCache::SectionPlace>& sections) const {
  FileSettings result;
  result.layer = options_.settings;
  if (const ProjectConfig* config = configs.config.get()) {
    if (!config->error.empty()) {
      result.error = config->error;
      return result;
    }
    FillFrom(result.layer, name.empty() ? config->top : config->LayerOf(overrides));
  }
  if (configs.chain && !name.empty()) {
    EditorConfigLayout found = EditorConfigCache::LayoutOf(*configs.chain, sections);
    if (!found.error.empty()) {
      result.error = found.error;
      return result;
    }
    FillFrom(result.layer, found.layer);
  }
  FillFrom(result.layer, defaults_);
  if (!result.layer.values.language) {
    result.layer.values.language = DocumentKindOfName(name);
    result.layer.origins.insert_or_assign("language", Origin{"default (by file name)", "", ""});
  }
  result.error = IndentError(result.layer, absolute.empty() ? name : absolute);
  if (!result.error.empty()) return result;
  for (const SettingEntry& entry : SettingTable()) entry.apply(result.layer.values, result.run);
  if (*result.layer.values.stamp) {
    result.run.format.stamp = StampLineNow;
    result.run.format.replace_old_stamp = true;
  }
  return result;
}

std::shared_ptr<const FileSettings> SettingsMemo::For(const std::string& name) {
  const std::string absolute = name.empty() ? std::string() : AbsolutePath(name);
  std::string folder = name.empty() ? AbsolutePath(".") : FolderOf(absolute);
  if (folder.size() > 1 && folder.ends_with('/')) folder.pop_back();
  if (!looked_up_ || folder != folder_) {
    configs_ = resolver_.ForFolder(folder);
    folder_ = std::move(folder);
    looked_up_ = true;
  }
  std::vector<std::size_t> overrides;
  std::vector<EditorConfigCache::SectionPlace> sections;
  if (!name.empty() && configs_.config && configs_.config->error.empty()) {
    overrides = configs_.config->OverridesFor(absolute);
  }
  if (!name.empty() && configs_.chain) {
    sections = EditorConfigCache::MatchingSections(*configs_.chain, absolute);
  }
  std::string key;
  AppendBytes(key, configs_.config.get());
  AppendBytes(key, configs_.chain.get());
  AppendBytes(key, name.empty());
  AppendBytes(key, DocumentKindOfName(name));
  for (const std::size_t place : overrides) AppendBytes(key, place);
  AppendBytes(key, '/');
  for (const auto& place : sections) AppendBytes(key, place);
  if (const auto it = built_.find(key); it != built_.end()) return it->second;
  auto settings = std::make_shared<const FileSettings>(
      resolver_.Build(name, absolute, configs_, overrides, sections));
  // An error names its file, so it is not handed to another.
  if (settings->error.empty()) built_.emplace(std::move(key), settings);
  return settings;
}

}  // namespace quellin::cli
