// Where an HTML line stands under each HTML layout: flat at the script levels around it, by
// its container tags, by the block tags a browser nests, or where it stood in the input.
#pragma once

#include <string_view>

#include "beautify.h"
#include "html_blocks.h"
#include "indent_keywords.h"
#include "indent_levels.h"
#include "script_body.h"
#include "text_primitives.h"

namespace quellin {

class HtmlLineLayout {
 public:
  HtmlLineLayout(HtmlLayout layout, const IndentKeywords& keywords, char unit, int width)
      : layout_(layout), keywords_(keywords), script_body_(unit, width) {}

  // The prefix of an HTML line whose input line began with the blanks and TABs input_indent;
  // it moves levels as the layout says. The view holds until the next call.
  std::string_view PrefixOf(std::string_view line, std::string_view input_indent,
                            IndentLevels& levels);

 private:
  std::string_view TagsPrefix(std::string_view line, IndentLevels& levels);
  std::string_view BlocksPrefix(std::string_view line, std::string_view input_indent,
                                IndentLevels& levels);

  HtmlLayout layout_;
  const IndentKeywords& keywords_;
  HtmlBlocks blocks_;
  ScriptBody script_body_;
  SignatureBuffer signature_buffer_;
};

}  // namespace quellin
