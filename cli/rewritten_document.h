// A document as an in-place run leaves it. A stamp line at its top is not part of what is
// beautified or compared: a formatted file counts as formatted with or without one.
#pragma once

#include <string>
#include <string_view>

#include "document_format.h"

namespace quellin::cli {

struct RewrittenDocument {
  bool changed = false;  // whether the text after any leading stamp line changed
  std::string bytes;     // the new content; empty when nothing changed
};

// With a stamp source a changed document gets a fresh stamp in place of any earlier one;
// without one it keeps the stamp line it has. Throws NotTextError.
RewrittenDocument RewriteDocument(std::string_view bytes, const BeautifySettings& settings,
                                  const DocumentFormat& format);

}  // namespace quellin::cli
