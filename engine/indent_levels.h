// The levels of indentation where the walk through a document stands, and the prefix they
// give a line: the HTML level, the script level, and for the kept HTML layout the anchor of
// the script block. Every rule of how a line moves the levels is applied here: closers act
// before the line's prefix, openers after it, and a level never stays below zero after a line.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "indent_keywords.h"

namespace quellin {

class IndentLevels {
 public:
  // unit: a blank or a TAB; a level is width units. With doscript off, script lines move no
  // level.
  IndentLevels(char unit, int width, bool doscript);

  // The prefix of a line that moves nothing: the anchor, then the levels.
  std::string_view Prefix() { return anchor_.empty() ? level_prefix_ : AnchoredPrefix(); }

  // The prefix of a script line whose statements move the levels so. The prefix takes off what
  // the first statement closes, and what each further one closes as long as all before it only
  // closed ("End With : End Sub" stands where "Sub" and "With" did); the level after is the
  // level before, moved by every statement. The view holds until the next call.
  std::string_view ScriptLine(std::span<const LevelMoves> statements);

  // The prefixes of a statement continued over lines, whose statements (as if written on one
  // line) move the levels so: its first line's, as ScriptLine gives it, and that of each
  // further line, one level in from the first (with VBScript indentation off, the same).
  struct StatementPrefixes {
    std::string_view first;
    std::string_view further;
  };
  StatementPrefixes ContinuedStatement(std::span<const LevelMoves> statements);

  // The prefix of an HTML line whose container tags move the HTML level so.
  std::string_view TagLine(LevelMoves moves);

  // A kept script block stands where its opening line stood, given by that line's blanks and
  // TABs, and its lines in from there: the opening line's prefix.
  std::string_view Anchor(std::string_view input_indent) {
    anchor_.assign(input_indent);
    return anchor_;
  }

  // Levels nested in a line, as a VBScript element's body is in its opening line: they stand
  // one level in from that line's prefix, with the script level at zero.
  void NestIn(std::string_view line_prefix);

  // The prefix of the levels alone, for a layout that sets the HTML level itself.
  std::string_view LevelPrefix() const { return level_prefix_; }
  void SetHtmlLevel(int level);
  int ScriptLevel() const { return script_level_; }

 private:
  [[gnu::noinline]] std::string_view AnchoredPrefix();
  // The level a script line's prefix stands at, and the level after it.
  struct ScriptPlacement {
    int prefix_level;
    int level_after;
  };
  ScriptPlacement PlaceScriptLine(std::span<const LevelMoves> statements) const;
  void SetScriptLevel(int level);
  std::string_view CutPrefix() const;

  char unit_;
  int width_;
  bool doscript_;
  std::string prefix_unit_;  // enough units for both halves of the longest prefix
  // Change only through SetHtmlLevel and SetScriptLevel, which keep level_prefix_ the
  // prefix of both; most lines move no level, so it is cut again only when one moves.
  int html_level_ = 0;
  int script_level_ = 0;
  std::string_view level_prefix_;
  std::string anchor_;
  std::string prefix_;
  std::string first_prefix_;    // of a continued statement
  std::string further_prefix_;
};

}  // namespace quellin
