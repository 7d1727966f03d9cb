// Indentation: every line gets the prefix of the HTML and script levels around it, and a
// one-line If is closed with " end if". Levels never stay below zero after a line. How HTML
// lines move the HTML level, or keep the indentation they came with, is the HTML layout's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "beautify.h"
#include "html_blocks.h"
#include "keyword_lists.h"
#include "keyword_matcher.h"
#include "line_sink.h"
#include "long_form.h"
#include "restoring.h"
#include "script_body.h"
#include "script_line_form.h"
#include "script_line_memo.h"
#include "stand_ins.h"
#include "text_primitives.h"

namespace quellin {

struct IndentOptions {
  char unit = ' ';  // a blank or a TAB
  int width = 2;    // units per level
  HtmlLayout html = HtmlLayout::Flat;
  bool doscript = true;
};

class IndentationPass final : public LineSink {
 public:
  // With script_throughout every line is a script line and delimiters class none; else the
  // walk starts in HTML. input_indent holds, while a line is indented, the blanks and TABs
  // that the input line it is a piece of began with, and pieces what the page scan found in
  // that input line.
  IndentationPass(const IndentOptions& options, const KeywordLists& lists, bool script_throughout,
                  const std::string_view& input_indent, const LinePieces& pieces, Restoring& next);

  void Line(std::string_view line) override;
  void VerbatimLine(std::string_view line, bool script_follows) override;
  void DelimiterLine(bool opening) override;

 private:
  using Moves = LevelMoves;

  [[gnu::noinline]] void LineWithPercent(std::string_view line);
  void ScriptLine(std::string_view line);
  void ShortScriptLine(std::string_view line);
  bool ScriptLineOfForm(std::string_view line, const ScriptLineForm& form,
                        ShortLineOutcome& outcome);
  bool WindowedScriptLine(std::string_view line, ScriptLineForm& form);
  std::string_view CloseOneLineIf(std::string_view line, std::size_t code_end, std::size_t comment);
  bool NeedsWholeSignature(std::uint64_t held) const;
  // Moves the level by what the line closes and opens, and writes it between the two.
  void MoveAndEmit(std::string_view line, std::string_view closing, Moves moves);
  bool SplitStatements(std::string_view code);
  void StatementsLine(std::string_view line);
  Moves MovesOf(std::string_view signature, std::uint64_t held) const;
  void HtmlLine(std::string_view line);
  void TagsLine(std::string_view line);
  void BlocksLine(std::string_view line);
  std::uint64_t Counted(std::string_view signature, std::uint64_t held) const;
  std::uint64_t Openings(std::uint64_t held) const;
  // The line with its prefix; what is appended goes after it, as part of the same line.
  void Emit(std::string_view line);
  void Emit(std::string_view line, std::string_view appended);
  std::string_view Prefix();
  [[gnu::noinline]] std::string_view AnchoredPrefix();
  [[gnu::noinline]] void KeptOpening();
  std::string_view LevelPrefix() const;
  void SetScriptLevel(int level);
  void SetHtmlLevel(int level);

  IndentOptions options_;
  // The script entries in the order the matcher reports them: outdent, indent,
  // "End " + indent, "Exit " + indent, "End If", "Resume Next", "Case Else".
  KeywordMatcher script_;
  std::size_t outdent_count_;
  std::size_t indent_count_;
  std::uint64_t outdents_;
  std::size_t end_if_bit_;
  std::size_t resume_next_bit_;
  std::size_t case_else_bit_;
  std::uint64_t loop_conditions_ = 0;  // outdent and indent entries that belong to a loop
  std::uint64_t nexts_ = 0;            // the outdent and indent entries "Next"
  std::uint64_t elses_ = 0;            // and "Else"
  KeywordMatcher html_closing_;
  KeywordMatcher html_opening_;
  std::string prefix_unit_;  // enough units for both halves of the longest prefix
  bool script_throughout_;
  bool in_script_;
  // Change only through SetHtmlLevel and SetScriptLevel, which keep level_prefix_ the
  // LevelPrefix of both.
  int html_level_ = 0;
  int script_level_ = 0;
  std::string_view level_prefix_;
  HtmlBlocks blocks_;
  ScriptBody script_body_;
  const std::string_view& input_indent_;
  const LinePieces& pieces_;
  std::string anchor_;  // kept indentation: that of the line that opened the script block
  std::string prefix_;
  SignatureBuffer signature_buffer_;
  // The If test of each statement while the split is tried: the line's own signature, in the
  // buffer above, is still read when the line turns out to hold one statement.
  SignatureBuffer statement_signature_buffer_;
  ScriptLineMemo memo_;
  LongFormReader long_form_;
  std::string closing_;  // what closes a one-line If, with the rest of its line
  std::string code_signature_;  // the code's, where the line's goes on with a TAB
  std::string closed_;   // a closed one-line If whole, when its statements are split
  std::vector<std::string_view> statements_;  // of the line being indented
  Restoring& next_;
};

}  // namespace quellin
