// Step 3 of the run: every line gets the prefix of the HTML and script levels around it.
#pragma once

#include <string>
#include <string_view>

#include "keyword_lists.h"

namespace quellin {

struct IndentOptions {
  std::string_view unit;  // 129 blanks or 80 TABs; each half of a prefix is cut from it
  int width = 2;          // units per level
  bool dohtml = false;
  bool doscript = true;
};

// Indents a CR LF text whose script delimiters stand on lines of their own. A text that
// holds no "<%" is script throughout.
std::string IndentLines(std::string_view text, const IndentOptions& options,
                        const KeywordLists& lists);

}  // namespace quellin
