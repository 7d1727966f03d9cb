// A document as an in-place run leaves it. A stamp line at its top is not part of what is
// beautified or compared: a formatted file counts as formatted with or without one.
#pragma once

#include <string>
#include <string_view>

#include "document_format.h"

namespace quellin::cli {

struct RewrittenDocument {
  bool changed = false;  // whether the text after any leading stamp line changed
  std::string bytes;     // the new content, when asked for and changed
};

// With a stamp source a changed document gets a fresh stamp in place of any earlier one;
// without one it keeps the stamp line it has. The result is compared with the input as the
// engine hands it on, so that a check holds no copy of it: keep_bytes asks for the new
// content, which then is the only one held beside the input. Throws NotTextError.
RewrittenDocument RewriteDocument(std::string_view bytes, const BeautifySettings& settings,
                                  const DocumentFormat& format, bool keep_bytes);

}  // namespace quellin::cli
