// The run is a chain of line stages: each step takes the lines the step before it gives,
// in document order, and hands its own lines on. A stage holds the next one by its own type,
// not by these interfaces, so that the calls along the chain are direct: four calls through
// the interfaces for every line cost about a twentieth of a run.
#pragma once

#include <string_view>

namespace quellin {

class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void Line(std::string_view line) = 0;
  // A line inside <pre> or <textarea>: it passes every stage as it is. script_follows tells
  // whether the text after it is script.
  virtual void VerbatimLine(std::string_view line, bool script_follows) = 0;
  // A line that is a script delimiter alone, split off the line it stood in: "<%" when
  // opening, else "%>". Only the stage after the split is told it apart from other lines.
  virtual void DelimiterLine(bool opening) { Line(opening ? "<%" : "%>"); }
};

// A line with the indentation that goes in front of it.
class IndentedLineSink {
 public:
  virtual ~IndentedLineSink() = default;
  virtual void Line(std::string_view prefix, std::string_view line) = 0;
  // One line given in two parts, head and then tail: as Line(prefix, head + tail), without
  // the two being put together first.
  virtual void Line(std::string_view prefix, std::string_view head, std::string_view tail) = 0;
  virtual void VerbatimLine(std::string_view line) = 0;
  // A line of a script delimiter alone, "<%" when opening, else "%>": nothing to restore.
  virtual void DelimiterLine(std::string_view prefix, bool opening) {
    Line(prefix, opening ? "<%" : "%>");
  }
};

}  // namespace quellin
