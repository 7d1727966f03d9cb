// The colouring of ASP pages and VBScript files for the editor: one style per byte, read as
// the engine reads a page, without Qt and without any demand on the bytes.
//
// A "<%" in HTML, wherever it stands (text, a tag, an attribute value, a comment, a <script>
// or <style> body), opens script up to the next "%>"; inside script a further "<%" is plain
// text, so a "<%" in a VBScript string or comment opens nothing, and the "%" of "<%>" closes
// nothing. A "%>" with no script open is plain text. A tag is "<" followed by a letter, "/" or
// "!"; a quote inside a tag opens a value that the same quote closes. The body of
// <script language="vbscript"> (or of a server script that names no language) is VBScript,
// other script bodies JavaScript, <style> bodies CSS, each up to its closing tag. A VBScript
// document is VBScript throughout: its "<%" and "%>" are code like any other.
#pragma once

#include <string_view>
#include <vector>

#include "line_state.h"
#include "page_style.h"

namespace quellin {

enum class Reading { Page, VBScript };

// How a document whose kind is left to its content is read: as a page when it holds a "<%".
Reading ReadingOfContent(std::string_view document);

// Colours text, which starts at the start of a line read in state start, into styles (one per
// byte of text). After each line break in text the state at the start of the next line is
// appended to next_lines. A CR LF, a lone CR and a lone LF each end a line.
void ColourText(std::string_view text, Reading reading, LineState start, PageStyle* styles,
                std::vector<LineState>& next_lines);

}  // namespace quellin
