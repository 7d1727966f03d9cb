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

}  // namespace

SettingsResolver::SettingsResolver(const CliOptions& options)
    : options_(options), configs_(FixedConfig(options), options.project_config) {}

std::shared_ptr<const ProjectConfig> SettingsResolver::ConfigFor(const std::string& folder) {
  return configs_.ForFolder(folder);
}

SettingLayer SettingsResolver::Defaults() const {
  SettingLayer defaults;
  const bool new_result = options_.mode == Mode::Print || options_.mode == Mode::Save;
  const std::pair<std::string_view, ConfigValue> values[] = {
      {"indent-style", std::string("space")},
      {"indent-width", std::int64_t{IndentStyle{}.width}},
      {"html-layout", std::string("flat")},
      {"vbscript-indent", true},
      {"encoding", std::string("auto")},
      // The window's batch writes CR LF; in place, a file keeps the line ends it has.
      {"eol", std::string(options_.mode == Mode::Save ? "crlf" : "keep")},
      // A run that checks or rewrites files in place must find a formatted file unchanged,
      // so it adds no stamp unless asked.
      {"stamp", new_result},
  };
  for (const auto& [name, value] : values) {
    SetFromSource(defaults, *FindSetting(name), value, {kDefault, std::string(name), ""});
  }
  return defaults;
}

FileSettings SettingsResolver::For(const std::string& name) {
  FileSettings result;
  result.layer = options_.settings;
  const std::string absolute = name.empty() ? std::string() : AbsolutePath(name);
  const std::string folder =
      name.empty() ? AbsolutePath(".") : std::filesystem::path(absolute).parent_path().string();
  if (const std::shared_ptr<const ProjectConfig> config = configs_.ForFolder(folder)) {
    if (!config->error.empty()) {
      result.error = config->error;
      return result;
    }
    FillFrom(result.layer, name.empty() ? config->top : config->LayerFor(absolute));
  }
  if (options_.editorconfig && !name.empty()) {
    EditorConfigLayout found = editorconfig_.For(name);
    if (!found.error.empty()) {
      result.error = found.error;
      return result;
    }
    FillFrom(result.layer, found.layer);
  }
  FillFrom(result.layer, Defaults());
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

}  // namespace quellin::cli
