// Which files a folder argument stands for.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "path_glob.h"
#include "project_config.h"

namespace quellin::cli {

inline const std::vector<std::string> kDefaultExtensions = {".asp", ".asa", ".inc", ".vbs"};

struct WalkRules {
  // From the command line; unset: the nearest quellin.toml's [files] extensions, else the
  // default set. Lower case, with their dot.
  std::optional<std::vector<std::string>> extensions;
  std::vector<PathGlob> excludes;  // relative to the folder argument
  bool default_excludes = true;    // node_modules, bower_components, vendor
  // The quellin.toml for an absolute folder (its extensions and excludes), or null.
  std::function<std::shared_ptr<const ProjectConfig>(const std::string&)> config_for;
};

struct WalkEvents {
  std::function<void(const std::string& path)> take;
  std::function<void(const std::string& path, const std::string& reason)> failed;
  std::function<void(const std::string& message)> note;  // a path skipped on purpose
};

// Calls take(path) for every file below folder, in sorted order, whose name ends in one of
// the extensions (in any letter case). Skipped: hidden files and folders, symbolic links
// to folders, symbolic links to files outside the folder (noted), paths an exclude glob
// matches (a matching folder whole), the default excludes, and inside a git work tree what
// .gitignore ignores. A folder that cannot be read is reported as failed(path, reason) and
// the walk goes on. Returns how many files were taken.
std::size_t WalkFolder(const std::string& folder, const WalkRules& rules,
                       const WalkEvents& events);

}  // namespace quellin::cli
