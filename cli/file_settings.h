// The settings in force for one file, each with where it came from: the command line, then
// the nearest quellin.toml (its matching [[overrides]] first), then .editorconfig, then the
// defaults.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "cli_options.h"
#include "editorconfig_layout.h"
#include "project_config.h"

namespace quellin::cli {

struct FileSettings {
  SettingLayer layer;  // every setting set
  FileRun run;         // what the file is beautified with
  std::string error;   // a one-line message naming the config file at fault; empty when fine
};

// Finds the config files of a folder and builds settings from them; safe to use from
// several threads. Files are looked up through a SettingsMemo.
class SettingsResolver {
 public:
  explicit SettingsResolver(const CliOptions& options);

  // The config files that apply in an absolute, lexically normal folder.
  struct FolderConfigs {
    std::shared_ptr<const ProjectConfig> config;          // null: none
    std::shared_ptr<const EditorConfigCache::Chain> chain;  // null: .editorconfig ignored
  };
  FolderConfigs ForFolder(const std::string& folder);

  // The quellin.toml for files in an absolute folder, or null.
  std::shared_ptr<const ProjectConfig> ConfigFor(const std::string& folder);

  // name: the file's path, or standard input's name (may be empty); absolute: its absolute
  // path (empty with the name). The places are what the configs' globs matched.
  FileSettings Build(const std::string& name, const std::string& absolute,
                     const FolderConfigs& configs, const std::vector<std::size_t>& overrides,
                     const std::vector<EditorConfigCache::SectionPlace>& sections) const;

 private:
  const CliOptions& options_;
  SettingLayer defaults_;
  ProjectConfigFinder configs_;
  EditorConfigCache editorconfig_;
};

// One thread's way to the settings of its files. Files whose folder, matching globs and
// language by name are those of a file before get that file's settings again, and the
// files of the folder it had last find their config files without a lock: a walk pays for
// the settings once per folder and kind of file, not once per file.
class SettingsMemo {
 public:
  explicit SettingsMemo(SettingsResolver& resolver) : resolver_(resolver) {}

  // name: the file's path, or standard input's name (may be empty).
  std::shared_ptr<const FileSettings> For(const std::string& name);

 private:
  SettingsResolver& resolver_;
  bool looked_up_ = false;
  std::string folder_;  // of the last file
  SettingsResolver::FolderConfigs configs_;
  std::unordered_map<std::string, std::shared_ptr<const FileSettings>> built_;
};

}  // namespace quellin::cli
