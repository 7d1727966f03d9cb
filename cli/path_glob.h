// The globs of quellin.toml, --exclude and .editorconfig sections, matched against a path
// relative to the folder the glob belongs to, as git matches .gitignore lines:
// - a glob without "/" (but for a trailing one) matches a name at any depth;
// - one with "/" is anchored to the folder ("/x" and "x/y" alike);
// - "*" and "?" stay within one name, "**" crosses folders, "[a-z]" and "[!a]" are classes,
//   "{a,b}" are alternatives and "{1..9}" a number in a range (as .editorconfig has them);
// - a trailing "/" matches folders only.
#pragma once

#include <string>
#include <string_view>

namespace quellin::cli {

class PathGlob {
 public:
  explicit PathGlob(std::string_view glob);

  // path is relative to the glob's folder, "/"-separated, without a leading "/".
  bool Matches(std::string_view path, bool is_folder) const;
  const std::string& text() const { return text_; }

 private:
  std::string text_;     // as written
  std::string pattern_;  // anchored: "**/" in front of a glob that has no "/"
  // The pattern's end after its last wildcard or "/" ("**/" may match nothing), which every
  // path it matches ends with: most paths are told apart by it before the pattern is matched.
  std::string literal_end_;
  bool folders_only_ = false;
};

}  // namespace quellin::cli
