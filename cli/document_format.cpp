#include "document_format.h"

#include "beautify.h"
#include "input_encoding.h"
#include "large_buffer.h"
#include "stamp_comment.h"
#include "stamp_locale.h"

namespace quellin::cli {

namespace {

BeautifySettings SettingsFor(std::string_view text, const CliOptions& options) {
  BeautifySettings settings = options.settings;
  settings.encoding = ResolveEncoding(text, options.encoding);
  return settings;
}

// The text after a first line that is a stamp, or the whole text when it starts otherwise.
std::string_view WithoutLeadingStamp(std::string_view text) {
  const std::size_t end = text.find_first_of("\r\n");
  const std::string_view first_line = text.substr(0, end);
  if (!IsStampLine(first_line)) return text;
  if (end == std::string_view::npos) return {};
  std::size_t rest = end;
  if (text[rest] == '\r') ++rest;
  if (rest < text.size() && text[rest] == '\n') ++rest;
  return text.substr(rest);
}

}  // namespace

std::optional<std::size_t> FirstNulOffset(std::string_view bytes) {
  const std::size_t at = bytes.find('\0');
  if (at == std::string_view::npos) return std::nullopt;
  return at;
}

FormattedDocument FormatDocument(std::string_view bytes, const CliOptions& options) {
  const SplitDocument document = SplitBom(bytes);
  const BeautifySettings settings = SettingsFor(document.text, options);
  FormattedDocument result;
  result.bom = document.bom;
  // Room for the usual growth by indentation; a larger result grows the string as needed.
  ReserveLarge(result.body, document.text.size() + document.text.size() / 4 + 4096);
  Beautify(document.text, settings, {}, result.body);
  // Stamped after the run, so the stamp carries the time the run ended.
  if (options.stamp) result.stamp_line = StampLineNow(settings.encoding) + "\r\n";
  return result;
}

bool NeedsFormatting(std::string_view bytes, const CliOptions& options) {
  const std::string_view text = WithoutLeadingStamp(SplitBom(bytes).text);
  return Beautify(text, SettingsFor(text, options)) != text;
}

}  // namespace quellin::cli
