// What .editorconfig files say about a document's layout: indent_style and indent_size
// (with tab_width, indent_size counts TABs), end_of_line (crlf, lf; cr keeps the file's own
// line ends) and charset (utf-8, utf-8-bom, latin1).
//
// Each .editorconfig is read once and each folder's chain of them (up to one with
// root = true) is found once, so a walk under a large file costs its parse once and a
// match of its sections per file. Safe to use from several threads; a caller that keeps the
// chain of a folder matches its files without a lock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "setting_table.h"

namespace quellin::cli {

struct EditorConfigLayout {
  SettingLayer layer;  // the settings that are set, each with the file that set it
  std::string error;   // a one-line message naming the .editorconfig file; empty when fine
};

class EditorConfigCache {
 public:
  struct Chain;  // the .editorconfig files that apply in one folder, the outermost first
  // A section by its file's place in the chain and its own place in that file.
  using SectionPlace = std::pair<std::uint32_t, std::uint32_t>;

  EditorConfigCache();
  ~EditorConfigCache();

  // The chain for files in an absolute, lexically normal folder.
  std::shared_ptr<const Chain> ChainFor(const std::string& folder);

  // The sections of chain that match file (absolute, lexically normal, in the chain's
  // folder), by their places: files with the same places get the same layout.
  static std::vector<SectionPlace> MatchingSections(const Chain& chain, std::string_view file);

  // The layout those sections give; the error of a chain that holds a bad file.
  static EditorConfigLayout LayoutOf(const Chain& chain, const std::vector<SectionPlace>& sections);

 private:
  struct ParsedFile;
  std::shared_ptr<const Chain> ChainOf(const std::string& folder);
  std::shared_ptr<const ParsedFile> Parse(const std::string& folder);

  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const Chain>> chains_;  // by folder
};

}  // namespace quellin::cli
