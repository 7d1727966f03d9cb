#include "html_line_layout.h"

#include "comment_start.h"

namespace quellin {

std::string_view HtmlLineLayout::PrefixOf(std::string_view line, std::string_view input_indent,
                                          IndentLevels& levels) {
  switch (layout_) {
    case HtmlLayout::Flat:
      return levels.Prefix();
    case HtmlLayout::Tags:
      return TagsPrefix(line, levels);
    case HtmlLayout::Blocks:
      return BlocksPrefix(line, input_indent, levels);
    case HtmlLayout::Keep:
      // The indentation the line came with.
      return input_indent;
  }
  return levels.Prefix();
}

// The container tags move the HTML level by the keyword lists.
std::string_view HtmlLineLayout::TagsPrefix(std::string_view line, IndentLevels& levels) {
  const std::string_view signature =
      CodeSignature(line.substr(0, CommentStart(line)), signature_buffer_);
  return levels.TagLine(keywords_.TagMoves(signature));
}

// A line stands at the depth of the blocks open before it, less those it ends before it opens
// one; the lines of a <script> or <style> body keep their own layout.
std::string_view HtmlLineLayout::BlocksPrefix(std::string_view line,
                                              std::string_view input_indent,
                                              IndentLevels& levels) {
  const HtmlBlocks::Reading reading = blocks_.Read(line);
  std::string_view prefix;
  if (!reading.starts_in_body) {
    levels.SetHtmlLevel(reading.stands_at);
    prefix = levels.LevelPrefix();
  } else if (reading.begins_with_closing) {
    prefix = script_body_.OpeningPrefix();
  } else {
    prefix = script_body_.LinePrefix(input_indent);
  }
  // A body opened on a line that began in one stands where that one did: taking the line's
  // own prefix would move each such body a level further in, without end.
  if (reading.opens_body && reading.starts_in_body) {
    script_body_.Reopen();
  } else if (reading.opens_body) {
    script_body_.Open(prefix);
  }
  levels.SetHtmlLevel(blocks_.Depth());
  return prefix;
}

}  // namespace quellin
