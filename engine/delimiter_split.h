// Step 2 of the run: every "<% ", every "<%" that ends a line and every "%>" goes onto a line
// of its own; then lines are trimmed and empty ones dropped, except an empty first line.
#pragma once

#include <string_view>

#include "line_sink.h"

namespace quellin {

class DelimiterSplit : public LineSink {
 public:
  explicit DelimiterSplit(LineSink& next) : next_(next) {}

  void Line(std::string_view line) override;

 private:
  using Stage = void (DelimiterSplit::*)(std::string_view);

  void PeelOpenings(std::string_view piece, Stage next);
  void SplitClosings(std::string_view piece);
  void Emit(std::string_view piece);

  LineSink& next_;
  bool first_ = true;
};

}  // namespace quellin
