// One document between its bytes and the engine, the same for every front end: the
// byte-order mark kept first, the stamp line after it, NUL bytes refused, the encoding
// chosen (UTF-16 read as UTF-8 and written back as it came), line ends written as asked.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "beautify.h"
#include "character_set.h"
#include "line_end.h"
#include "utf16.h"

namespace quellin {

// The stamp line (without line end) in the engine's encoding of the document, as an HTML
// comment; a document read as VBScript gets it as a VBScript comment instead.
using StampSource = std::function<std::string(Encoding)>;

struct DocumentFormat {
  EncodingChoice encoding = EncodingChoice::Auto;
  LineEndPolicy line_ends = LineEndPolicy::CrLf;
  StampSource stamp;  // empty: no stamp line
  // With a stamp, one already at the top of the input is replaced rather than kept below
  // the new one, so that a result run through again still has one stamp.
  bool replace_old_stamp = false;
};

// Input the engine cannot take as text: a NUL byte (the engine would drop everything after
// it) or UTF-16 that is not well-formed.
class NotTextError : public std::runtime_error {
 public:
  explicit NotTextError(std::size_t offset);
  NotTextError(const std::string& reason, std::size_t offset);
  std::size_t offset() const { return offset_; }

 private:
  std::size_t offset_;
};

// A document's bytes as the engine is to see them.
struct SourceDocument {
  std::string_view bom;   // kUtf8Bom, kUtf16LeBom, kUtf16BeBom or empty
  std::string_view text;  // everything after the mark, UTF-16 as UTF-8
  Encoding encoding = Encoding::Utf8;
  LineEnd line_end = LineEnd::CrLf;  // what the result's lines end with
  std::optional<Utf16Order> utf16;   // set: the file is UTF-16 and is written back so
  std::shared_ptr<const std::string> decoded;  // holds text for a UTF-16 file
};

// Throws NotTextError when the bytes hold a NUL.
SourceDocument ReadSource(std::string_view bytes, const DocumentFormat& format);

// The settings for a run over the document: the given ones in the document's encoding.
BeautifySettings SettingsFor(const SourceDocument& source, BeautifySettings settings);

// Text as the engine writes it (UTF-8 for a UTF-16 file), in the file's own form.
std::string FileBytesOf(const SourceDocument& source, std::string_view text);

// What the text of a result in the file's own form is, as the engine writes it: the part
// after the byte-order mark, UTF-16 as UTF-8.
std::string ResultText(const SourceDocument& source, std::string_view result);

// The stamp line for the document (without line break), as the engine writes it: an HTML
// comment, or a VBScript comment when the document is read as VBScript.
std::string StampFor(const SourceDocument& source, const DocumentFormat& format,
                     DocumentKind kind);

// The result's first bytes in the file's own form: the byte-order mark and the stamp line,
// if any, with its break.
std::string ResultHead(const SourceDocument& source, const DocumentFormat& format,
                       DocumentKind kind);

// The beautified form of text (the source's text or a part of it), with the source's line
// ends, handed on in pieces as the engine writes it.
void FormatText(const SourceDocument& source, std::string_view text,
                const BeautifySettings& settings, const StatusSink& status,
                const ResultSink& sink);

// Beautifies a whole document and hands the result on in pieces, its head first. The
// stamp is taken when the first piece is ready.
void FormatDocument(std::string_view bytes, const BeautifySettings& settings,
                    const DocumentFormat& format, const StatusSink& status, const ResultSink& sink);

// The same, the result as one string; the stamp carries the time the run ended.
std::string FormatDocument(std::string_view bytes, const BeautifySettings& settings,
                           const DocumentFormat& format, const StatusSink& status = {});

}  // namespace quellin
