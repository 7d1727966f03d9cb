// The run is a chain of line stages: each step takes the lines the step before it gives,
// in document order, and hands its own lines on.
#pragma once

#include <string_view>

namespace quellin {

class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void Line(std::string_view line) = 0;
};

// A line with the indentation that goes in front of it.
class IndentedLineSink {
 public:
  virtual ~IndentedLineSink() = default;
  virtual void Line(std::string_view prefix, std::string_view line) = 0;
};

}  // namespace quellin
