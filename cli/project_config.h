// quellin.toml (or .quellin.toml): a project's settings, found in a file's folder or above
// it, the nearest one winning. It holds every setting under its command-line name, the
// [files] a walk takes (extensions, exclude) and [[overrides]] for the files their globs
// match. Each file is read once; safe to use from several threads.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "path_glob.h"
#include "setting_table.h"

namespace quellin::cli {

struct ProjectConfig {
  struct Override {
    std::vector<PathGlob> files;
    SettingLayer layer;
  };
  std::string path;
  std::string folder;  // the globs' folder, with its trailing "/"
  SettingLayer top;
  std::optional<std::vector<std::string>> extensions;  // lower case, with their dot
  std::vector<PathGlob> excludes;
  std::vector<Override> overrides;  // later ones win
  std::string error;                // "'FILE':LINE:COLUMN: reason"; empty when fine

  // The places of the overrides whose globs match a file below folder.
  std::vector<std::size_t> OverridesFor(std::string_view absolute_path) const;
  // The settings those overrides give over the top level.
  SettingLayer LayerOf(const std::vector<std::size_t>& matching_overrides) const;
  bool Excludes(const std::string& absolute_path, bool is_folder) const;
};

// Reads a config file; an unreadable or bad one comes back with its error set.
std::shared_ptr<const ProjectConfig> LoadProjectConfig(const std::string& path);

class ProjectConfigFinder {
 public:
  // fixed: the --config file for every path; none: look for the nearest one.
  explicit ProjectConfigFinder(std::shared_ptr<const ProjectConfig> fixed, bool look);

  // The config for a file in folder (absolute, normal); null when none applies.
  std::shared_ptr<const ProjectConfig> ForFolder(const std::string& folder);

 private:
  std::shared_ptr<const ProjectConfig> fixed_;
  bool look_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const ProjectConfig>> nearest_;
};

// "x.asp" as an absolute, lexically normal path.
std::string AbsolutePath(const std::string& path);

}  // namespace quellin::cli
