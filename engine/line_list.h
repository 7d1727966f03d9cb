// An ordered list of 8-bit text lines and its CR LF text form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quellin {

class LineList {
 public:
  int Count() const { return static_cast<int>(lines_.size()); }
  // The accessors throw std::out_of_range naming the index when it is outside the
  // range they allow; the list is then unchanged.
  std::string Get(int index) const;
  void Put(int index, std::string line);
  void Insert(int index, std::string line);
  void Add(std::string line);
  void Clear();

  // Every line, the last one included, followed by CR LF.
  std::string Text() const;
  // Splits at CR LF, lone CR and lone LF; stops at the first NUL byte.
  void SetText(std::string_view text);

 private:
  void CheckIndex(int index, int limit) const;
  std::vector<std::string> lines_;
};

}  // namespace quellin
