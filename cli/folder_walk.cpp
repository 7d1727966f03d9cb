#include "folder_walk.h"

#include <limits.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "git_ignore.h"
#include "message_text.h"

namespace quellin::cli {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDefaultExcludes[] = {"node_modules", "bower_components", "vendor"};

bool EndsWithAnyOf(const std::string& name, const std::vector<std::string>& extensions) {
  const std::string lower = Lowered(name);
  return std::any_of(extensions.begin(), extensions.end(),
                     [&](const std::string& extension) { return lower.ends_with(extension); });
}

std::optional<std::string> RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
  return std::string(resolved);
}

class Walk {
 public:
  Walk(const std::string& argument, const WalkRules& rules, const WalkEvents& events)
      : argument_(argument),
        absolute_(AbsolutePath(argument.empty() ? "." : argument)),
        real_(RealPath(argument.empty() ? "." : argument).value_or(absolute_)),
        rules_(rules),
        events_(events),
        git_(GitListing::Of(absolute_)) {}

  // shown is how the folder's paths are written: the argument, then the path below it.
  void Folder(const std::string& shown, const std::string& below) {
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(shown.empty() ? "." : shown, error), end; !error && it != end;
         it.increment(error)) {
      entries.push_back(*it);
    }
    if (error) return events_.failed(shown.empty() ? "." : shown, error.message());
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
      return a.path().filename().native() < b.path().filename().native();
    });
    const std::string absolute_folder = below.empty() ? absolute_ : absolute_ + "/" + below;
    const std::shared_ptr<const ProjectConfig> config =
        rules_.config_for ? rules_.config_for(absolute_folder) : nullptr;
    const bool config_usable = config && config->error.empty();
    const std::vector<std::string>& extensions =
        rules_.extensions                     ? *rules_.extensions
        : config_usable && config->extensions ? *config->extensions
                                              : kDefaultExtensions;
    for (const fs::directory_entry& entry : entries) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with('.')) continue;
      const std::string relative = below.empty() ? name : below + "/" + name;
      const std::string path = shown.empty() ? name : (shown == "/" ? "" : shown) + "/" + name;
      std::error_code ignored;
      const bool is_folder = entry.is_directory(ignored);
      if (is_folder && entry.is_symlink(ignored)) continue;
      if (Excluded(relative, name, is_folder) ||
          (config_usable && config->Excludes(absolute_folder + "/" + name, is_folder))) {
        continue;
      }
      if (is_folder) {
        if (!git_ || git_->HasFolder(relative)) Folder(path, relative);
      } else if (entry.is_regular_file(ignored) && EndsWithAnyOf(name, extensions) &&
                 (!git_ || git_->HasFile(relative)) && Inside(entry, path)) {
        ++taken_;
        events_.take(path);
      }
    }
  }

  std::size_t taken() const { return taken_; }

 private:
  bool Excluded(const std::string& relative, const std::string& name, bool is_folder) const {
    if (rules_.default_excludes && is_folder &&
        std::find(std::begin(kDefaultExcludes), std::end(kDefaultExcludes), name) !=
            std::end(kDefaultExcludes)) {
      return true;
    }
    return std::any_of(rules_.excludes.begin(), rules_.excludes.end(),
                       [&](const PathGlob& glob) { return glob.Matches(relative, is_folder); });
  }

  // A symbolic link is taken only when its file lies inside the folder argument: a walk
  // must not write through a link into another tree.
  bool Inside(const fs::directory_entry& entry, const std::string& path) const {
    std::error_code ignored;
    if (!entry.is_symlink(ignored)) return true;
    const std::optional<std::string> target = RealPath(path);
    if (target && target->starts_with(real_ == "/" ? real_ : real_ + "/")) return true;
    if (events_.note) {
      events_.note("skipping " + Quoted(path) + ": a symbolic link to a file outside " +
                   Quoted(argument_.empty() ? "." : argument_));
    }
    return false;
  }

  std::string argument_;
  std::string absolute_;
  std::string real_;
  const WalkRules& rules_;
  const WalkEvents& events_;
  std::optional<GitListing> git_;
  std::size_t taken_ = 0;
};

}  // namespace

std::size_t WalkFolder(const std::string& folder, const WalkRules& rules,
                       const WalkEvents& events) {
  // "." lists its files by their own names, as "x.asp" rather than "./x.asp".
  std::string shown = folder == "." ? std::string() : folder;
  while (shown.size() > 1 && shown.ends_with('/')) shown.pop_back();
  Walk walk(shown, rules, events);
  walk.Folder(shown, {});
  return walk.taken();
}

}  // namespace quellin::cli
