#include "indent_levels.h"

#include <algorithm>

namespace quellin {

namespace {

// A prefix half is cut from 129 blanks or 80 TABs.
std::size_t UnitLength(char unit) {
  return unit == '\t' ? 80 : 129;
}

}  // namespace

IndentLevels::IndentLevels(char unit, int width, bool doscript)
    : unit_(unit), width_(width), doscript_(doscript), prefix_unit_(2 * UnitLength(unit), unit) {}

IndentLevels::ScriptPlacement IndentLevels::PlaceScriptLine(
    std::span<const LevelMoves> statements) const {
  const int level = script_level_;
  int prefix_level = level;
  int change = 0;
  bool only_closed = true;
  for (const LevelMoves moves : statements) {
    if (only_closed) prefix_level -= moves.closes;
    only_closed = only_closed && moves.closes > 0 && moves.opens == 0;
    change += moves.opens - moves.closes;
  }
  return {prefix_level, std::max(level + change, 0)};
}

std::string_view IndentLevels::ScriptLine(std::span<const LevelMoves> statements) {
  if (!doscript_) return Prefix();
  const ScriptPlacement placement = PlaceScriptLine(statements);
  SetScriptLevel(placement.prefix_level);
  const std::string_view prefix = Prefix();
  SetScriptLevel(placement.level_after);
  return prefix;
}

IndentLevels::StatementPrefixes IndentLevels::ContinuedStatement(
    std::span<const LevelMoves> statements) {
  if (!doscript_) {
    first_prefix_.assign(Prefix());
    return {first_prefix_, first_prefix_};
  }
  const ScriptPlacement placement = PlaceScriptLine(statements);
  SetScriptLevel(placement.prefix_level);
  first_prefix_.assign(Prefix());
  SetScriptLevel(placement.prefix_level + 1);
  further_prefix_.assign(Prefix());
  SetScriptLevel(placement.level_after);
  return {first_prefix_, further_prefix_};
}

std::string_view IndentLevels::TagLine(LevelMoves moves) {
  SetHtmlLevel(html_level_ - moves.closes);
  const std::string_view prefix = Prefix();
  SetHtmlLevel(std::max(html_level_ + moves.opens, 0));
  return prefix;
}

void IndentLevels::NestIn(std::string_view line_prefix) {
  anchor_.assign(line_prefix);
  SetHtmlLevel(1);
  SetScriptLevel(0);
}

std::string_view IndentLevels::AnchoredPrefix() {
  prefix_.assign(anchor_);
  prefix_ += level_prefix_;
  return prefix_;
}

void IndentLevels::SetScriptLevel(int level) {
  if (level == script_level_) return;
  script_level_ = level;
  level_prefix_ = CutPrefix();
}

void IndentLevels::SetHtmlLevel(int level) {
  if (level == html_level_) return;
  html_level_ = level;
  level_prefix_ = CutPrefix();
}

// The HTML half, then the script half; each half is at most one unit string long.
std::string_view IndentLevels::CutPrefix() const {
  const std::size_t most = UnitLength(unit_);
  auto half = [&](int level) {
    return level <= 0 ? 0 : std::min(most, static_cast<std::size_t>(level) * width_);
  };
  return std::string_view(prefix_unit_).substr(0, half(html_level_) + half(script_level_));
}

}  // namespace quellin
