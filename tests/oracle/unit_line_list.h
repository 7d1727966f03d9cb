// The line list on 16-bit text: the same contract as the engine's LineList.
#pragma once

#include <vector>

#include "units.h"

namespace quellin::oracle {

class UnitLineList {
 public:
  int Count() const { return static_cast<int>(lines_.size()); }
  Units Get(int index) const;
  void Put(int index, Units line);
  void Add(Units line) { lines_.push_back(std::move(line)); }
  void Clear() { lines_.clear(); }
  Units Text() const;
  void SetText(const Units& text);

 private:
  void Check(int index) const;
  std::vector<Units> lines_;
};

}  // namespace quellin::oracle
