#include "line_list.h"

#include <stdexcept>

namespace quellin {

void LineList::CheckIndex(int index, int limit) const {
  if (index < 0 || index > limit) {
    throw std::out_of_range("line index " + std::to_string(index) + " out of range (list has " +
                            std::to_string(lines_.size()) + " lines)");
  }
}

std::string LineList::Get(int index) const {
  CheckIndex(index, Count() - 1);
  return lines_[index];
}

void LineList::Put(int index, std::string line) {
  CheckIndex(index, Count() - 1);
  lines_[index] = std::move(line);
}

void LineList::Insert(int index, std::string line) {
  CheckIndex(index, Count());
  lines_.insert(lines_.begin() + index, std::move(line));
}

void LineList::Add(std::string line) {
  lines_.push_back(std::move(line));
}

void LineList::Clear() {
  lines_.clear();
}

std::string LineList::Text() const {
  std::size_t size = 0;
  for (const std::string& line : lines_) size += line.size() + 2;
  std::string text;
  text.reserve(size);
  for (const std::string& line : lines_) {
    text += line;
    text += "\r\n";
  }
  return text;
}

void LineList::SetText(std::string_view text) {
  Clear();
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] != '\0') {
    const std::size_t end = text.find_first_of(std::string_view("\r\n\0", 3), pos);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    Add(std::string(text.substr(pos, stop - pos)));
    pos = stop;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
}

}  // namespace quellin
