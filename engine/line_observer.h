// What a caller may learn of each result line as the indentation writes it: the input line it
// is (a piece of), what kind of line it is and, for a script line, its facts and the script
// level before and after it. The structure report for editors and the formatting of a range of
// lines are built on it; a run without an observer pays nothing for it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "beautify.h"
#include "script_line_facts.h"

namespace quellin {

struct ObservedLine {
  enum class Kind { Script, Html, Opening, Closing, Verbatim, Blank };  // Blank: a kept one
  Kind kind;
  // Where the input line this line is (a piece of) begins, as an offset into the text.
  std::size_t input_offset;
  std::string_view text;  // the line as it goes to the restoring, without its prefix
  // For a script line: its facts, and the script level before it and after it (with VBScript
  // indentation off, both stay 0); otherwise null and 0. Text and facts hold during the call.
  // A statement continued over lines with "_" comes as its first line, whose facts are those
  // of the whole statement written on one line (facts->code is that line), and its further
  // lines, which have no facts, move nothing and come with `continuation` set.
  const ScriptLineFacts* facts = nullptr;
  int level_before = 0;
  int level_after = 0;
  bool continuation = false;
};

class LineObserver {
 public:
  virtual ~LineObserver() = default;
  virtual void Line(const ObservedLine& line) = 0;
};

// Beautify, telling the observer of every result line in order (one call per line of the
// result, the stamp aside: a run writes none).
std::string Beautify(std::string_view text, const BeautifySettings& settings,
                     LineObserver& observer);

}  // namespace quellin
