// A beautify run's result on its way into the editor.
#pragma once

#include <QtGlobal>
#include <string>
#include <string_view>

#include "command_error.h"
#include "memo_edit.h"

namespace quellin {

// Collects the result piece by piece and stops the run, with the editor's capacity error, as
// soon as the editor could not take it: a result many times the size of its input would
// otherwise fill the memory before the editor refused it.
class EditorResult {
 public:
  explicit EditorResult(qsizetype capacity) : capacity_(capacity) {}

  void Add(std::string_view piece) {
    size_ += Utf16Size(piece);
    if (size_ > capacity_) throw CommandError(kMemoCapacityMessage);
    text_.append(piece);
  }

  // CR LF text in UTF-8.
  std::string_view Text() const { return text_; }
  // In characters, as the editor counts them.
  qsizetype Size() const { return size_; }

 private:
  qsizetype capacity_;
  qsizetype size_ = 0;
  std::string text_;
};

}  // namespace quellin
