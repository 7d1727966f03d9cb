// The layout of a <script> or <style> body in the block layout: the body keeps its own
// layout, moved so that its first line stands one level in from the line that opened it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quellin {

class ScriptBody {
 public:
  // unit is a blank or a TAB; a level is width units.
  ScriptBody(char unit, int width) : unit_(unit), width_(width) {}

  // A body opens on a line that was given opening_prefix.
  void Open(std::string_view opening_prefix);

  // A new body opens where the last one did.
  void Reopen() { first_line_seen_ = false; }

  // The prefix of the line that opened the body, which its closing line takes too.
  std::string_view OpeningPrefix() const { return opening_; }

  // The prefix of a body line whose input line began with the blanks and TABs input_indent:
  // the first body line stands one level in from the opening line, every later one as many
  // columns further right of the first as it stood in the input (never left of it).
  std::string_view LinePrefix(std::string_view input_indent);

 private:
  char unit_;
  int width_;
  std::string opening_;
  bool first_line_seen_ = false;
  std::size_t first_columns_ = 0;
  std::string prefix_;
};

}  // namespace quellin
