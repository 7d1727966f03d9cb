#include "document_format.h"

namespace quellin {

NotTextError::NotTextError(std::size_t offset)
    : std::runtime_error("is not a text file: NUL byte at offset " + std::to_string(offset)),
      offset_(offset) {}

SourceDocument ReadSource(std::string_view bytes, const DocumentFormat& format) {
  const SplitDocument split = SplitBom(bytes);
  const TextCheck check = CheckText(split.text, format.encoding);
  if (check.first_nul != std::string_view::npos) {
    throw NotTextError(split.bom.size() + check.first_nul);
  }
  return {split.bom, split.text, check.encoding, ResolveLineEnd(format.line_ends, split.text)};
}

BeautifySettings SettingsFor(const SourceDocument& source, BeautifySettings settings) {
  settings.encoding = source.encoding;
  return settings;
}

std::string ResultHead(const SourceDocument& source, const DocumentFormat& format) {
  std::string head(source.bom);
  if (format.stamp) {
    head += format.stamp(source.encoding);
    head += LineBreakOf(source.line_end);
  }
  return head;
}

void FormatDocument(std::string_view bytes, const BeautifySettings& settings,
                    const DocumentFormat& format, const StatusSink& status,
                    const ResultSink& sink) {
  const SourceDocument source = ReadSource(bytes, format);
  bool head_written = false;
  std::string piece;
  const auto write_head = [&] {
    if (head_written) return;
    head_written = true;
    if (const std::string head = ResultHead(source, format); !head.empty()) sink(head);
  };
  Beautify(source.text, SettingsFor(source, settings), status, [&](std::string_view lines) {
    write_head();
    if (source.line_end == LineEnd::CrLf) return sink(lines);
    piece.clear();
    AppendWithLineEnd(piece, lines, source.line_end);
    sink(piece);
  });
  write_head();
}

std::string FormatDocument(std::string_view bytes, const BeautifySettings& settings,
                           const DocumentFormat& format, const StatusSink& status) {
  const SourceDocument source = ReadSource(bytes, format);
  const std::string body = Beautify(source.text, SettingsFor(source, settings), status);
  std::string result = ResultHead(source, format);
  AppendWithLineEnd(result, body, source.line_end);
  return result;
}

}  // namespace quellin
