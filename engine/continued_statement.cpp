#include "continued_statement.h"

namespace quellin {

namespace {

std::string_view CodeWithoutContinuation(std::string_view code) {
  if (!code.empty() && code.back() == '_') code.remove_suffix(1);
  while (!code.empty() && (code.back() == ' ' || code.back() == '\t')) code.remove_suffix(1);
  return code;
}

}  // namespace

void ContinuedStatement::Add(const ScriptLineFacts& facts, bool close_one_line_ifs,
                             const char* input_line, bool keeps_comment) {
  if (held_ == lines_.size()) lines_.emplace_back();
  HeldLine& held = lines_[held_++];
  held.code.assign(close_one_line_ifs ? facts.code : facts.text);
  held.appended.assign(close_one_line_ifs ? facts.appended : std::string_view());
  held.code_end = facts.code_end;
  held.input_line = input_line;
  held.keeps_comment = keeps_comment;
  const std::string_view code = facts.code.substr(0, facts.code_end);
  // A line of "_" alone adds no code, and no blank for the next line's code to stand after.
  if (!on_one_line_.empty()) on_one_line_ += ' ';
  on_one_line_ += facts.continues ? CodeWithoutContinuation(code) : code;
  if (!facts.appended.empty()) on_one_line_ += kOneLineIfClosing;
}

}  // namespace quellin
