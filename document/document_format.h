// One document between its bytes and the engine, the same for every front end: the
// byte-order mark kept first, the stamp line after it, NUL bytes refused, the encoding
// chosen, line ends written as asked.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "beautify.h"
#include "character_set.h"
#include "line_end.h"

namespace quellin {

// The stamp line (without line end) in the document's encoding.
using StampSource = std::function<std::string(Encoding)>;

struct DocumentFormat {
  EncodingChoice encoding = EncodingChoice::Auto;
  LineEndPolicy line_ends = LineEndPolicy::CrLf;
  StampSource stamp;  // empty: no stamp line
};

// Input holding a NUL byte is not text: the engine would drop everything after it.
class NotTextError : public std::runtime_error {
 public:
  explicit NotTextError(std::size_t offset);
  std::size_t offset() const { return offset_; }

 private:
  std::size_t offset_;
};

// A document's bytes as the engine is to see them.
struct SourceDocument {
  std::string_view bom;   // kUtf8Bom or empty
  std::string_view text;  // everything after the mark
  Encoding encoding = Encoding::Utf8;
  LineEnd line_end = LineEnd::CrLf;  // what the result's lines end with
};

// Throws NotTextError when the bytes hold a NUL.
SourceDocument ReadSource(std::string_view bytes, const DocumentFormat& format);

// The settings for a run over the document: the given ones in the document's encoding.
BeautifySettings SettingsFor(const SourceDocument& source, BeautifySettings settings);

// The result's first bytes: the byte-order mark and the stamp line, if any, with its break.
std::string ResultHead(const SourceDocument& source, const DocumentFormat& format);

// Beautifies a whole document and hands the result on in pieces, its head first. The
// stamp is taken when the first piece is ready.
void FormatDocument(std::string_view bytes, const BeautifySettings& settings,
                    const DocumentFormat& format, const StatusSink& status, const ResultSink& sink);

// The same, the result as one string; the stamp carries the time the run ended.
std::string FormatDocument(std::string_view bytes, const BeautifySettings& settings,
                           const DocumentFormat& format, const StatusSink& status = {});

}  // namespace quellin
