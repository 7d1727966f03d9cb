#include "document_format.h"

#include "document_kind.h"
#include "stamp_line.h"

namespace quellin {

namespace {

// A UTF-16 document's text as the engine reads it; the refusals name the file's offsets.
SourceDocument ReadUtf16(std::string_view bytes, Utf16Order order, const DocumentFormat& format) {
  const std::string_view bom = order == Utf16Order::LittleEndian ? kUtf16LeBom : kUtf16BeBom;
  Utf16Fault fault{};
  std::optional<std::string> decoded = DecodeUtf16(bytes.substr(bom.size()), order, fault);
  if (!decoded) {
    throw NotTextError(std::string("is not UTF-16 text: ") + fault.reason + " at offset " +
                           std::to_string(bom.size() + fault.offset),
                       bom.size() + fault.offset);
  }
  if (const std::size_t nul = decoded->find('\0'); nul != std::string::npos) {
    // Every character before it is one unit; a NUL is one unit itself, unless a
    // character before it took two.
    std::size_t units = 0;
    for (std::size_t at = 0; at < nul; ++at) {
      const auto byte = static_cast<unsigned char>((*decoded)[at]);
      if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
    }
    throw NotTextError(bom.size() + 2 * units);
  }
  SourceDocument source;
  source.bom = bom;
  source.decoded = std::make_shared<const std::string>(std::move(*decoded));
  source.text = *source.decoded;
  source.encoding = Encoding::Utf8;
  source.line_end = ResolveLineEnd(format.line_ends, source.text);
  source.utf16 = order;
  return source;
}

// The text without a stamp line at its top when a new stamp replaces it.
std::string_view TextToBeautify(const SourceDocument& source, const DocumentFormat& format) {
  if (!format.stamp || !format.replace_old_stamp) return source.text;
  return SplitLeadingStamp(source.text).rest;
}

}  // namespace

NotTextError::NotTextError(std::size_t offset)
    : NotTextError("is not a text file: NUL byte at offset " + std::to_string(offset), offset) {}

NotTextError::NotTextError(const std::string& reason, std::size_t offset)
    : std::runtime_error(reason), offset_(offset) {}

SourceDocument ReadSource(std::string_view bytes, const DocumentFormat& format) {
  if (const std::optional<Utf16Order> order = Utf16OrderOfMark(bytes)) {
    return ReadUtf16(bytes, *order, format);
  }
  const SplitDocument split = SplitBom(bytes);
  const TextCheck check = CheckText(split.text, format.encoding);
  if (check.first_nul != std::string_view::npos) {
    const std::size_t offset = split.bom.size() + check.first_nul;
    if (split.bom.empty() && LooksLikeUnmarkedUtf16(bytes)) {
      throw NotTextError("is UTF-16 without a byte-order mark (NUL byte at offset " +
                             std::to_string(offset) +
                             "); only UTF-16 that begins with its mark can be read",
                         offset);
    }
    throw NotTextError(offset);
  }
  return {split.bom, split.text, check.encoding, ResolveLineEnd(format.line_ends, split.text),
          std::nullopt, nullptr};
}

BeautifySettings SettingsFor(const SourceDocument& source, BeautifySettings settings) {
  settings.encoding = source.encoding;
  return settings;
}

std::string FileBytesOf(const SourceDocument& source, std::string_view text) {
  if (!source.utf16) return std::string(text);
  std::string bytes;
  AppendUtf16(bytes, text, *source.utf16);
  return bytes;
}

std::string ResultText(const SourceDocument& source, std::string_view result) {
  const std::string_view after_mark = result.substr(std::min(source.bom.size(), result.size()));
  if (!source.utf16) return std::string(after_mark);
  Utf16Fault ignored{};
  return DecodeUtf16(after_mark, *source.utf16, ignored).value_or(std::string());
}

std::string StampFor(const SourceDocument& source, const DocumentFormat& format,
                     DocumentKind kind) {
  if (!format.stamp) return {};
  const std::string stamp = format.stamp(source.encoding);
  return IsReadAsVBScript(kind, source.text) ? ScriptStampOf(stamp) : stamp;
}

std::string ResultHead(const SourceDocument& source, const DocumentFormat& format,
                       DocumentKind kind) {
  std::string head(source.bom);
  if (format.stamp) {
    std::string stamp = StampFor(source, format, kind);
    stamp += LineBreakOf(source.line_end);
    head += FileBytesOf(source, stamp);
  }
  return head;
}

void FormatText(const SourceDocument& source, std::string_view text,
                const BeautifySettings& settings, const StatusSink& status,
                const ResultSink& sink) {
  std::string piece;
  Beautify(text, SettingsFor(source, settings), status, [&](std::string_view lines) {
    if (source.line_end == LineEnd::CrLf) return sink(lines);
    piece.clear();
    AppendWithLineEnd(piece, lines, source.line_end);
    sink(piece);
  });
}

void FormatDocument(std::string_view bytes, const BeautifySettings& settings,
                    const DocumentFormat& format, const StatusSink& status,
                    const ResultSink& sink) {
  const SourceDocument source = ReadSource(bytes, format);
  bool head_written = false;
  const auto write_head = [&] {
    if (head_written) return;
    head_written = true;
    if (const std::string head = ResultHead(source, format, settings.kind); !head.empty()) {
      sink(head);
    }
  };
  FormatText(source, TextToBeautify(source, format), settings, status,
             [&](std::string_view piece) {
               write_head();
               if (!source.utf16) return sink(piece);
               sink(FileBytesOf(source, piece));
             });
  write_head();
}

std::string FormatDocument(std::string_view bytes, const BeautifySettings& settings,
                           const DocumentFormat& format, const StatusSink& status) {
  const SourceDocument source = ReadSource(bytes, format);
  const std::string body =
      Beautify(TextToBeautify(source, format), SettingsFor(source, settings), status);
  std::string result = ResultHead(source, format, settings.kind);
  if (!source.utf16) {
    AppendWithLineEnd(result, body, source.line_end);
    return result;
  }
  std::string text;
  AppendWithLineEnd(text, body, source.line_end);
  return result + FileBytesOf(source, text);
}

}  // namespace quellin
