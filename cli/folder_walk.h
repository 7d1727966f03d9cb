// Which files a folder argument stands for.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quellin::cli {

struct WalkRules {
  std::vector<std::string> extensions;  // lower case, with their dot
  std::vector<std::string> excludes;    // globs over the path below the folder
};

// Calls take(path) for every file below folder, in sorted order, whose name ends in one of
// the extensions (in any letter case). Hidden files and folders, symbolic links to folders
// and paths an exclude glob matches are skipped; a matching folder is skipped whole. A
// folder that cannot be read is reported as failed(path, reason) and the walk goes on.
void WalkFolder(const std::string& folder, const WalkRules& rules,
                const std::function<void(const std::string&)>& take,
                const std::function<void(const std::string&, const std::string&)>& failed);

}  // namespace quellin::cli
