// What .editorconfig files say about a document's layout: indent_style and indent_size
// (with tab_width, indent_size counts TABs), end_of_line (crlf, lf; cr keeps the file's own
// line ends) and charset (utf-8, utf-8-bom, latin1).
//
// Each .editorconfig is read once and each folder's chain of them (up to one with
// root = true) is found once, so a walk under a large file costs its parse once and a
// match of its sections per file. Safe to use from several threads.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "setting_table.h"

namespace quellin::cli {

struct EditorConfigLayout {
  SettingLayer layer;  // the settings that are set, each with the file that set it
  std::string error;   // a one-line message naming the .editorconfig file; empty when fine
};

class EditorConfigCache {
 public:
  EditorConfigCache();
  ~EditorConfigCache();

  // The layout for path (which need not exist), from the .editorconfig files above it.
  EditorConfigLayout For(const std::string& path);

 private:
  struct ParsedFile;
  struct Chain;
  std::shared_ptr<const Chain> ChainOf(const std::string& folder);
  std::shared_ptr<const ParsedFile> Parse(const std::string& folder);

  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const Chain>> chains_;  // by folder
};

}  // namespace quellin::cli
