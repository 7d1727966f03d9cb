// Indentation: every line gets the prefix of the HTML and script levels around it, and a
// one-line If is closed with " end if". Each line is told by its kind (script, HTML, or a
// line that opens or closes a script block) and goes one way: a script line's facts are read
// (ScriptLineReader) and the levels turn them into its prefix (IndentLevels); an HTML line is
// placed by the HTML layout (HtmlLineLayout). The HTML lines of a VBScript <script> element's
// body are script to the browser: they are read as script lines and placed by levels of
// their own, nested in the element's opening line, with nothing appended.
#pragma once

#include <string_view>

#include "beautify.h"
#include "continued_statement.h"
#include "engine_tuning.h"
#include "html_line_layout.h"
#include "indent_keywords.h"
#include "indent_levels.h"
#include "line_observer.h"
#include "line_sink.h"
#include "restoring.h"
#include "script_line_facts.h"
#include "stand_ins.h"

namespace quellin {

struct IndentOptions {
  char unit = ' ';  // a blank or a TAB
  int width = 2;    // units per level
  HtmlLayout html = HtmlLayout::Flat;
  bool doscript = true;
  bool close_one_line_ifs = true;
  KeywordCase keyword_case = KeywordCase::Keep;
};

class IndentationPass final : public LineSink {
 public:
  // With script_throughout every line is a script line and delimiters class none; else the
  // walk starts in HTML. input_indent holds, while a line is indented, the blanks and TABs
  // that the input line it is a piece of began with, and pieces what the page scan found in
  // that input line.
  IndentationPass(const IndentOptions& options, const IndentKeywords& keywords,
                  const EngineTuning& tuning, bool script_throughout,
                  const std::string_view& input_indent, const LinePieces& pieces, Restoring& next);

  // Tells observer of every line; text is where the input lines' offsets are counted from.
  void Observe(LineObserver& observer, const char* text) {
    observer_ = &observer;
    text_ = text;
  }

  void Line(std::string_view line) override { Indent(KindOf(line), line, false); }
  void VerbatimLine(std::string_view line, bool script_follows) override;
  // A kept blank line: empty, with no prefix. It ends a statement continued over lines.
  void BlankLine();
  // A script block kept on one line, given by its code: written "<% " + code + " %>", it
  // moves the levels as a script line would, and the walk stays outside script.
  void OneLineBlock(std::string_view code);
  // A directive kept on its line: an HTML line, whatever delimiters it holds.
  void DirectiveLine(std::string_view line) { Indent(LineKind::Html, line, false); }
  // The end of the document, which ends a statement still continued.
  void Finish() { EndStatement(); }
  // As Line gives a line of "<%" or "%>", without looking for them.
  void DelimiterLine(bool opening) override {
    Indent(opening ? LineKind::Opening : LineKind::Closing, opening ? "<%" : "%>", true);
  }

 private:
  enum class LineKind { Script, Html, Opening, Closing };

  LineKind KindOf(std::string_view line) const {
    // A piece of an input line without a "%" opens and closes nothing.
    if (script_throughout_ || (in_script_ && !pieces_.holds_percent)) return LineKind::Script;
    return pieces_.holds_percent ? KindOfLineWithPercent(line) : LineKind::Html;
  }
  [[gnu::noinline]] LineKind KindOfLineWithPercent(std::string_view line) const;
  void Indent(LineKind kind, std::string_view line, bool delimiter_alone);
  ScriptLineFacts ReadScriptLine(std::string_view line);
  void ScriptLine(std::string_view line);
  void HtmlLine(std::string_view line);
  void ElementLine(std::string_view line);
  void ContinueStatement(const ScriptLineFacts& facts, bool in_element);
  void WriteScriptLine(std::string_view prefix, std::string_view code, std::size_t code_end,
                       std::string_view appended);
  [[gnu::noinline]] void WriteInKeywordCase(std::string_view prefix, std::string_view code,
                                            std::size_t code_end, std::string_view appended);
  void AppendWritten(std::string_view code, std::size_t code_end, std::string_view appended);
  // A line that is not script, or the end, ends a statement continued over lines.
  void EndStatement() {
    if (statement_.Open()) WriteStatement();
  }
  [[gnu::noinline]] void WriteStatement();
  void DelimiterOrLine(std::string_view prefix, std::string_view line, bool delimiter_alone);
  [[gnu::noinline]] void Tell(ObservedLine::Kind kind, std::string_view line,
                              const ScriptLineFacts* facts = nullptr, int level_before = 0,
                              const char* input_line = nullptr);

  IndentOptions options_;
  bool script_throughout_;
  bool in_script_;
  IndentLevels levels_;
  // The levels of the VBScript element whose body the walk is in, if any.
  IndentLevels element_levels_;
  bool in_vbscript_element_ = false;
  bool statement_in_element_ = false;
  ScriptLineReader script_lines_;
  HtmlLineLayout html_lines_;
  ContinuedStatement statement_;
  std::string cased_;  // a line with its keywords in the case asked
  std::string closed_code_;  // the code of a one-line If with its closing words
  std::string restored_html_;  // an HTML line with its "endif"s written as restored
  const std::string_view& input_indent_;
  const LinePieces& pieces_;
  Restoring& next_;
  LineObserver* observer_ = nullptr;
  const char* text_ = nullptr;
};

}  // namespace quellin
