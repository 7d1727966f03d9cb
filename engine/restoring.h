// Restoring: "endif" becomes "end if" outside string literals (quotes counted from the start
// of each line), and every stand-in gives back the text it stood for. Writes the result text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "line_sink.h"

namespace quellin {

class Restoring : public IndentedLineSink {
 public:
  // shield_kinds grows while the run goes on, true for a closing bracket; a shield's kind is
  // known before its line arrives here.
  Restoring(const std::vector<bool>& shield_kinds, std::string& out)
      : shield_kinds_(shield_kinds), out_(out) {}

  void Line(std::string_view prefix, std::string_view line) override;
  void VerbatimLine(std::string_view line) override;

 private:
  std::size_t Special(std::string_view line, std::size_t at);
  bool InQuotes(std::string_view line, std::size_t at);

  const std::vector<bool>& shield_kinds_;
  std::size_t next_shield_ = 0;
  bool quoted_ = false;  // at quotes_counted_ in the line being written
  std::size_t quotes_counted_ = 0;
  std::string& out_;
};

}  // namespace quellin
