#include "unit_line_list.h"

#include <stdexcept>
#include <string>

namespace quellin::oracle {

void UnitLineList::Check(int index) const {
  if (index < 0 || index >= Count()) {
    throw std::out_of_range("line index " + std::to_string(index) + " out of range");
  }
}

Units UnitLineList::Get(int index) const {
  Check(index);
  return lines_[index];
}

void UnitLineList::Put(int index, Units line) {
  Check(index);
  lines_[index] = std::move(line);
}

Units UnitLineList::Text() const {
  Units text;
  for (const Units& line : lines_) text += line + u"\r\n";
  return text;
}

void UnitLineList::SetText(const Units& text) {
  Clear();
  std::size_t i = 0;
  while (i < text.size() && text[i] != 0) {
    std::size_t end = i;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n' && text[end] != 0) ++end;
    Add(text.substr(i, end - i));
    i = end;
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
  }
}

}  // namespace quellin::oracle
