#include "project_config.h"

#include <algorithm>
#include <filesystem>
#include <toml++/toml.h>

#include "message_text.h"

namespace quellin::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kConfigNames[] = {"quellin.toml", ".quellin.toml"};

std::string Where(const std::string& path, const toml::source_region& region) {
  return Quoted(path) + ":" + std::to_string(region.begin.line) + ":" +
         std::to_string(region.begin.column);
}

// A failure to read the file, naming the place in it.
struct ConfigError {
  std::string message;
};

[[noreturn]] void Fail(const std::string& path, const toml::node& node, const std::string& reason) {
  throw ConfigError{Where(path, node.source()) + ": " + reason};
}

std::optional<ConfigValue> ValueOf(const toml::node& node) {
  if (const auto* flag = node.as_boolean()) return ConfigValue(flag->get());
  if (const auto* integer = node.as_integer()) return ConfigValue(integer->get());
  if (const auto* text = node.as_string()) return ConfigValue(text->get());
  return std::nullopt;
}

std::string Written(const toml::node& node) {
  if (const auto* text = node.as_string()) return text->get();
  if (const auto* flag = node.as_boolean()) return flag->get() ? "true" : "false";
  if (const auto* integer = node.as_integer()) return std::to_string(integer->get());
  return "?";
}

// A setting key of a table; false when the key names no setting.
bool ReadSetting(const std::string& path, const std::string& key, const toml::node& node,
                 SettingLayer& layer) {
  const SettingEntry* entry = FindSetting(key);
  if (!entry) return false;
  const std::optional<ConfigValue> value = ValueOf(node);
  const std::string reason =
      value ? SetFromSource(layer, *entry, *value, {Where(path, node.source()), key, Written(node)})
            : "expected a value";
  if (!reason.empty()) Fail(path, node, "bad value for " + key + ": " + reason);
  return true;
}

std::vector<std::string> Strings(const std::string& path, const std::string& key,
                                 const toml::node& node) {
  const toml::array* array = node.as_array();
  if (!array) Fail(path, node, key + " must be a list of strings");
  std::vector<std::string> strings;
  for (const toml::node& item : *array) {
    const auto* text = item.as_string();
    if (!text) Fail(path, item, key + " must be a list of strings");
    strings.push_back(text->get());
  }
  return strings;
}

std::vector<PathGlob> Globs(const std::vector<std::string>& texts) {
  return {texts.begin(), texts.end()};
}

std::vector<std::string> Extensions(const std::vector<std::string>& names) {
  std::vector<std::string> extensions;
  for (const std::string& name : names) {
    std::string extension = Lowered(name);
    if (!extension.empty() && extension.front() != '.') extension.insert(extension.begin(), '.');
    if (!extension.empty()) extensions.push_back(std::move(extension));
  }
  return extensions;
}

void ReadFiles(ProjectConfig& config, const toml::node& node) {
  const toml::table* table = node.as_table();
  if (!table) Fail(config.path, node, "files must be a table");
  for (const auto& [key, value] : *table) {
    const std::string name(key.str());
    if (name == "extensions") {
      config.extensions = Extensions(Strings(config.path, name, value));
    } else if (name == "exclude") {
      config.excludes = Globs(Strings(config.path, name, value));
    } else {
      Fail(config.path, value, "unknown key 'files." + name + "'");
    }
  }
}

void ReadOverrides(ProjectConfig& config, const toml::node& node) {
  const toml::array* array = node.as_array();
  if (!array) Fail(config.path, node, "overrides must be an array of tables ([[overrides]])");
  for (const toml::node& item : *array) {
    const toml::table* table = item.as_table();
    if (!table) Fail(config.path, item, "overrides must be an array of tables ([[overrides]])");
    ProjectConfig::Override override;
    bool has_files = false;
    for (const auto& [key, value] : *table) {
      const std::string name(key.str());
      if (name == "files") {
        override.files = Globs(Strings(config.path, name, value));
        has_files = true;
      } else if (!ReadSetting(config.path, name, value, override.layer)) {
        Fail(config.path, value, "unknown key '" + name + "' in [[overrides]]");
      }
    }
    if (!has_files) Fail(config.path, item, "an [[overrides]] table needs files = [...]");
    config.overrides.push_back(std::move(override));
  }
}

void Read(ProjectConfig& config) {
  const toml::table document = toml::parse_file(config.path);
  for (const auto& [key, value] : document) {
    const std::string name(key.str());
    if (name == "files") {
      ReadFiles(config, value);
    } else if (name == "overrides") {
      ReadOverrides(config, value);
    } else if (!ReadSetting(config.path, name, value, config.top)) {
      Fail(config.path, value, "unknown key '" + name + "'");
    }
  }
}

}  // namespace

namespace {

// The folder relative paths start from, asked of the system once: the tool never changes it,
// and a walk would otherwise ask for it once for every file.
const std::string& WorkingFolder() {
  static const std::string folder = [] {
    std::error_code ignored;
    return fs::current_path(ignored).string();
  }();
  return folder;
}

// Whether an absolute path is already lexically normal: no empty, "." or ".." name in it and
// no trailing "/".
bool IsNormalAbsolute(std::string_view path) {
  if (path == "/") return true;
  if (!path.starts_with('/') || path.ends_with('/')) return false;
  for (std::size_t at = 1; at <= path.size();) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    const std::string_view name = path.substr(at, end - at);
    if (name.empty() || name == "." || name == "..") return false;
    at = end + 1;
  }
  return true;
}

}  // namespace

std::string AbsolutePath(const std::string& path) {
  const std::string& working = WorkingFolder();
  if (!path.empty() && !working.empty()) {
    std::string joined = path.starts_with('/') ? path : working + "/" + path;
    if (IsNormalAbsolute(joined)) return joined;
  }
  std::error_code ignored;
  return fs::absolute(path, ignored).lexically_normal().string();
}

std::vector<std::size_t> ProjectConfig::OverridesFor(std::string_view absolute_path) const {
  // A file outside the folder (named with --config) is matched by its name alone.
  const std::string_view relative =
      absolute_path.starts_with(folder) ? absolute_path.substr(folder.size())
                                        : absolute_path.substr(absolute_path.rfind('/') + 1);
  std::vector<std::size_t> matching;
  for (std::size_t at = 0; at < overrides.size(); ++at) {
    const std::vector<PathGlob>& globs = overrides[at].files;
    if (std::any_of(globs.begin(), globs.end(),
                    [&](const PathGlob& glob) { return glob.Matches(relative, false); })) {
      matching.push_back(at);
    }
  }
  return matching;
}

SettingLayer ProjectConfig::LayerOf(const std::vector<std::size_t>& matching_overrides) const {
  SettingLayer layer;
  // Later overrides win: they fill the layer first.
  for (auto it = matching_overrides.rbegin(); it != matching_overrides.rend(); ++it) {
    FillFrom(layer, overrides[*it].layer);
  }
  FillFrom(layer, top);
  return layer;
}

bool ProjectConfig::Excludes(const std::string& absolute_path, bool is_folder) const {
  if (!absolute_path.starts_with(folder)) return false;
  const std::string_view relative = std::string_view(absolute_path).substr(folder.size());
  return std::any_of(excludes.begin(), excludes.end(),
                     [&](const PathGlob& glob) { return glob.Matches(relative, is_folder); });
}

std::shared_ptr<const ProjectConfig> LoadProjectConfig(const std::string& path) {
  auto config = std::make_shared<ProjectConfig>();
  config->path = path;
  config->folder = fs::path(AbsolutePath(path)).parent_path().string();
  if (!config->folder.ends_with('/')) config->folder += '/';
  try {
    Read(*config);
  } catch (const toml::parse_error& error) {
    config->error = Where(path, error.source()) + ": " + std::string(error.description());
  } catch (const ConfigError& error) {
    config->error = error.message;
  }
  return config;
}

ProjectConfigFinder::ProjectConfigFinder(std::shared_ptr<const ProjectConfig> fixed, bool look)
    : fixed_(std::move(fixed)), look_(look) {}

std::shared_ptr<const ProjectConfig> ProjectConfigFinder::ForFolder(const std::string& folder) {
  if (fixed_ || !look_) return fixed_;
  const std::lock_guard lock(mutex_);
  std::vector<std::string> unknown;
  std::shared_ptr<const ProjectConfig> found;
  for (fs::path at = folder;; at = at.parent_path()) {
    if (const auto it = nearest_.find(at.string()); it != nearest_.end()) {
      found = it->second;
      break;
    }
    unknown.push_back(at.string());
    std::error_code ignored;
    for (const char* name : kConfigNames) {
      if (fs::is_regular_file(at / name, ignored)) {
        found = LoadProjectConfig((at / name).string());
        break;
      }
    }
    if (found || at == at.parent_path()) break;
  }
  for (const std::string& path : unknown) nearest_.emplace(path, found);
  return found;
}

}  // namespace quellin::cli
