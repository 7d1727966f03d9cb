// The beautify run: white space, script delimiters, indentation.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "keyword_lists.h"
#include "line_list.h"

namespace quellin {

enum class Encoding { Windows1252, Utf8 };

enum class IndentUnit { Blank, Tab };

// One indentation level: width units of one kind. Prefixes are cut from 129 blanks or 80
// TABs, so deep levels stop growing there.
struct IndentStyle {
  static constexpr int kMaxBlanks = 8;
  static constexpr int kMaxTabs = 2;
  IndentUnit unit = IndentUnit::Blank;
  int width = 2;
  bool operator==(const IndentStyle&) const = default;
};

// How a document is read. Asp: HTML with script between "<%" and "%>". VBScript: script
// throughout, delimiters are plain text. Auto: VBScript when the document holds no "<%".
enum class DocumentKind { Auto, Asp, VBScript };

// How lines outside script are laid out. Flat: at the column the open script blocks give.
// Tags: the container tags html, body, table, tr, td and font nest. Blocks: block tags nest
// the way a browser closes them, and <script> and <style> bodies keep their own layout one
// level in. Keep: every HTML line keeps the indentation it came with.
enum class HtmlLayout { Flat, Tags, Blocks, Keep };

// What becomes of blank input lines. Remove: every one goes. Keep: each run of them between
// two other lines comes out as one empty line.
enum class BlankLines { Remove, Keep };

// What becomes of a script block written on one line ("<% If a Then %>") and of a directive
// closed on its line ("<%@ Language=VBScript %>"). Split: their delimiters go on lines of
// their own. Keep: each stays one line.
enum class OneLineBlocks { Split, Keep };

// The case VBScript's keywords are written in: as they came, Pascal ("ElseIf", "End If"),
// upper or lower.
enum class KeywordCase { Keep, Pascal, Upper, Lower };

// Everything a run reads from its host. The defaults are the program's start-up
// settings: two blanks per level, VBScript indentation on, HTML flat, blank lines removed,
// one-line Ifs closed with " end if".
struct BeautifySettings {
  IndentStyle indent = {};
  HtmlLayout html = HtmlLayout::Flat;
  bool doscript = true;
  DocumentKind kind = DocumentKind::Auto;
  KeywordLists keywords = NormalisedKeywordLists();  // in comparison form
  Encoding encoding = Encoding::Windows1252;
  BlankLines blank_lines = BlankLines::Remove;
  // Off, a one-line If keeps its text, and moves the levels as it would with " end if".
  bool close_one_line_ifs = true;
  KeywordCase keyword_case = KeywordCase::Keep;
  OneLineBlocks one_line_blocks = OneLineBlocks::Split;
};

// Receives "Working: Step 1", "Working: Step 2", "Working: Step 3", "Working: Step 6".
using StatusSink = std::function<void(const std::string&)>;

// The whole run on a document's bytes; the result is in CR LF text form.
std::string Beautify(std::string_view text, const BeautifySettings& settings,
                     const StatusSink& status = {});

// The same, replacing the content of result. A caller that keeps the string from run to run
// keeps its memory too, and one that reserves it may choose how that memory is provided.
void Beautify(std::string_view text, const BeautifySettings& settings, const StatusSink& status,
              std::string& result);

// Receives the result in pieces, in document order, each a run of whole lines. A sink may
// throw to stop the run, for example once the result outgrows what its reader can take.
using ResultSink = std::function<void(std::string_view piece)>;

// The same, handing the result on in pieces as lines are finished, so that no caller needs
// memory for all of it.
void Beautify(std::string_view text, const BeautifySettings& settings, const StatusSink& status,
              const ResultSink& sink);

// What a window (or any other caller) offers a run.
class BeautifyHost {
 public:
  virtual ~BeautifyHost() = default;
  virtual BeautifySettings RunSettings() const = 0;
  virtual void ShowStatus(const std::string& text) = 0;
};

// Rewrites the list in place with the host's settings, reporting to the host.
void BeautifyLines(BeautifyHost& host, LineList& lines);

}  // namespace quellin
