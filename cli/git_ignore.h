// What .gitignore leaves to a folder walk inside a git work tree, as git itself says: the
// files git lists as tracked or as untracked and not ignored.
#pragma once

#include <optional>
#include <string>
#include <unordered_set>

namespace quellin::cli {

class GitListing {
 public:
  // The listing for a folder (absolute); none when the folder is not in a git work tree
  // or git cannot say.
  static std::optional<GitListing> Of(const std::string& folder);

  // relative: below the folder, "/"-separated.
  bool HasFile(const std::string& relative) const { return files_.contains(relative); }
  bool HasFolder(const std::string& relative) const { return folders_.contains(relative); }

 private:
  std::unordered_set<std::string> files_;
  std::unordered_set<std::string> folders_;  // every folder that holds a listed file
};

}  // namespace quellin::cli
