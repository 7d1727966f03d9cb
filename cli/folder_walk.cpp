#include "folder_walk.h"

#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace quellin::cli {

namespace {

namespace fs = std::filesystem;

bool EndsWithAnyOf(const std::string& name, const std::vector<std::string>& extensions) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::any_of(extensions.begin(), extensions.end(),
                     [&](const std::string& extension) { return lower.ends_with(extension); });
}

class Walk {
 public:
  Walk(const WalkRules& rules, const std::function<void(const std::string&)>& take,
       const std::function<void(const std::string&, const std::string&)>& failed)
      : rules_(rules), take_(take), failed_(failed) {}

  // shown is how the folder's paths are written: the argument, then the path below it.
  void Folder(const std::string& shown, const std::string& below) {
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(shown.empty() ? "." : shown, error), end; !error && it != end;
         it.increment(error)) {
      entries.push_back(*it);
    }
    if (error) return failed_(shown.empty() ? "." : shown, error.message());
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
      return a.path().filename().native() < b.path().filename().native();
    });
    for (const fs::directory_entry& entry : entries) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with('.')) continue;
      const std::string relative = below.empty() ? name : below + "/" + name;
      if (Excluded(relative)) continue;
      const std::string path = shown.empty() ? name : (shown == "/" ? "" : shown) + "/" + name;
      std::error_code ignored;
      if (entry.is_directory(ignored)) {
        if (!entry.is_symlink(ignored)) Folder(path, relative);
      } else if (entry.is_regular_file(ignored) && EndsWithAnyOf(name, rules_.extensions)) {
        take_(path);
      }
    }
  }

 private:
  bool Excluded(const std::string& relative) const {
    return std::any_of(
        rules_.excludes.begin(), rules_.excludes.end(),
        [&](const std::string& glob) { return ::fnmatch(glob.c_str(), relative.c_str(), 0) == 0; });
  }

  const WalkRules& rules_;
  const std::function<void(const std::string&)>& take_;
  const std::function<void(const std::string&, const std::string&)>& failed_;
};

}  // namespace

void WalkFolder(const std::string& folder, const WalkRules& rules,
                const std::function<void(const std::string&)>& take,
                const std::function<void(const std::string&, const std::string&)>& failed) {
  // "." lists its files by their own names, as "x.asp" rather than "./x.asp".
  std::string shown = folder == "." ? std::string() : folder;
  while (shown.size() > 1 && shown.ends_with('/')) shown.pop_back();
  Walk(rules, take, failed).Folder(shown, {});
}

}  // namespace quellin::cli
