// Script delimiters on lines of their own: every "<%" that does not start "<%=" or "<%@" and
// every "%>" is split off its line; then lines are trimmed and empty ones dropped, the first
// line of the document too: a result never begins with an empty line. Delimiters that are
// plain text carry no "%" here and stay.
#pragma once

#include <string_view>

#include "indentation.h"
#include "line_sink.h"
#include "stand_ins.h"

namespace quellin {

class DelimiterSplit final : public LineSink {
 public:
  // With script_throughout, delimiters are plain text and no line is split. pieces tells
  // whether the line holds a "%" at all.
  DelimiterSplit(bool script_throughout, const LinePieces& pieces, IndentationPass& next)
      : script_throughout_(script_throughout), pieces_(pieces), next_(next) {}

  void Line(std::string_view line) override;
  void VerbatimLine(std::string_view line, bool script_follows) override;

 private:
  void Split(std::string_view line, std::size_t delimiters);
  void Emit(std::string_view piece);
  void EmitTrimmed(std::string_view piece) {
    if (!piece.empty()) next_.Line(piece);
  }
  void EmitDelimiter(bool opening) { next_.DelimiterLine(opening); }

  bool script_throughout_;
  const LinePieces& pieces_;
  IndentationPass& next_;
};

}  // namespace quellin
