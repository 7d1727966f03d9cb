#include "rewritten_document.h"

#include "stamp_line.h"

namespace quellin::cli {

namespace {

// Thrown from the result sink to end a run once its answer is known.
struct Differs {};

}  // namespace

RewrittenDocument RewriteDocument(std::string_view bytes, const BeautifySettings& settings,
                                  const DocumentFormat& format, bool keep_bytes) {
  const SourceDocument source = ReadSource(bytes, format);
  const StampedText stamped = SplitLeadingStamp(source.text);
  RewrittenDocument result;
  if (keep_bytes) {
    result.bytes = ResultHead(source, format, settings.kind);
    if (!format.stamp && !stamped.stamp_line.empty()) {
      result.bytes += FileBytesOf(
          source, std::string(stamped.stamp_line) + std::string(LineBreakOf(source.line_end)));
    }
  }
  std::string_view unmatched = stamped.rest;
  bool same = true;
  try {
    FormatText(source, stamped.rest, settings, {}, [&](std::string_view piece) {
      if (same && unmatched.starts_with(piece)) {
        unmatched.remove_prefix(piece.size());
      } else {
        same = false;
        if (!keep_bytes) throw Differs{};
      }
      if (!keep_bytes) return;
      if (source.utf16) {
        result.bytes += FileBytesOf(source, piece);
      } else {
        result.bytes += piece;
      }
    });
  } catch (const Differs&) {
  }
  result.changed = !same || !unmatched.empty();
  if (!result.changed) result.bytes.clear();
  return result;
}

}  // namespace quellin::cli
