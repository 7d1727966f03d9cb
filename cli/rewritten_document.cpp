#include "rewritten_document.h"

#include "stamp_comment.h"

namespace quellin::cli {

namespace {

struct StampedText {
  std::string_view stamp_line;  // without its line break; empty when the text has none
  std::string_view rest;
};

StampedText SplitLeadingStamp(std::string_view text) {
  const std::size_t end = text.find_first_of("\r\n");
  const std::string_view first_line = text.substr(0, end);
  if (!IsStampLine(first_line)) return {{}, text};
  if (end == std::string_view::npos) return {first_line, {}};
  std::size_t rest = end;
  if (text[rest] == '\r') ++rest;
  if (rest < text.size() && text[rest] == '\n') ++rest;
  return {first_line, text.substr(rest)};
}

}  // namespace

RewrittenDocument RewriteDocument(std::string_view bytes, const BeautifySettings& settings,
                                  const DocumentFormat& format) {
  const SourceDocument source = ReadSource(bytes, format);
  const StampedText stamped = SplitLeadingStamp(source.text);
  std::string body;
  AppendWithLineEnd(body, Beautify(stamped.rest, SettingsFor(source, settings)), source.line_end);
  RewrittenDocument result;
  result.changed = body != stamped.rest;
  if (!result.changed) return result;
  result.bytes = ResultHead(source, format);
  if (!format.stamp && !stamped.stamp_line.empty()) {
    result.bytes += stamped.stamp_line;
    result.bytes += LineBreakOf(source.line_end);
  }
  result.bytes += body;
  return result;
}

}  // namespace quellin::cli
