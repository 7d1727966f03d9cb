// The settings in force for one file, each with where it came from: the command line, then
// the nearest quellin.toml (its matching [[overrides]] first), then .editorconfig, then the
// defaults.
#pragma once

#include <memory>
#include <string>

#include "cli_options.h"
#include "editorconfig_layout.h"
#include "project_config.h"

namespace quellin::cli {

struct FileSettings {
  SettingLayer layer;  // every setting set
  FileRun run;         // what the file is beautified with
  std::string error;   // a one-line message naming the config file at fault; empty when fine
};

class SettingsResolver {
 public:
  explicit SettingsResolver(const CliOptions& options);

  // name: the file's path, or standard input's name (may be empty).
  FileSettings For(const std::string& name);

  // The quellin.toml for files in an absolute folder, or null.
  std::shared_ptr<const ProjectConfig> ConfigFor(const std::string& folder);

 private:
  SettingLayer Defaults() const;

  const CliOptions& options_;
  ProjectConfigFinder configs_;
  EditorConfigCache editorconfig_;
};

}  // namespace quellin::cli
