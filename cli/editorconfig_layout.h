// What .editorconfig files say about a document's layout.
#pragma once

#include <string>

#include "cli_options.h"

namespace quellin::cli {

struct EditorConfigLayout {
  LayoutChoice layout;  // the properties that are set
  // One-line messages naming the .editorconfig file; empty when fine. An indent the tool
  // cannot use matters only where the command line sets none.
  std::string error;
  std::string indent_error;
};

// The layout the .editorconfig files above path set for it: indent_style and indent_size
// (with tab_width, indent_size counts TABs), end_of_line (crlf, lf; cr keeps the file's own
// line ends) and charset (utf-8, utf-8-bom, latin1). path need not exist.
EditorConfigLayout EditorConfigFor(const std::string& path);

// Fills what choice leaves unset from fallback.
LayoutChoice Overlaid(const LayoutChoice& choice, const LayoutChoice& fallback);

}  // namespace quellin::cli
