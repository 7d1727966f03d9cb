// Step 3 of the run: every line gets the prefix of the HTML and script levels around it,
// and a one-line If is closed with " end if".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "keyword_lists.h"
#include "keyword_matcher.h"
#include "line_sink.h"

namespace quellin {

struct IndentOptions {
  char unit = ' ';  // a blank or a TAB
  int width = 2;    // units per level
  bool dohtml = false;
  bool doscript = true;
};

class IndentationPass : public LineSink {
 public:
  // Lines before the first "<%" are script when the document holds none.
  IndentationPass(const IndentOptions& options, const KeywordLists& lists, bool starts_in_script,
                  IndentedLineSink& next);

  void Line(std::string_view line) override;

 private:
  void ScriptLine(std::string_view line);
  void HtmlLine(std::string_view line);
  std::uint64_t Openings(std::uint64_t held) const;
  void Emit(std::string_view line);

  IndentOptions options_;
  // The script entries in the order the matcher reports them: outdent, indent,
  // "End " + indent, "Exit " + indent, "End If".
  KeywordMatcher script_;
  std::size_t outdent_count_;
  std::size_t indent_count_;
  std::uint64_t outdents_;
  std::size_t end_if_bit_;
  std::uint64_t loop_conditions_ = 0;  // outdent and indent entries that belong to a loop
  KeywordMatcher html_closing_;
  KeywordMatcher html_opening_;
  std::string prefix_unit_;  // enough units for both halves of the longest prefix
  bool in_script_;
  int html_level_ = 0;
  int script_level_ = 0;
  std::string signature_buffer_;
  std::string closed_;
  IndentedLineSink& next_;
};

}  // namespace quellin
