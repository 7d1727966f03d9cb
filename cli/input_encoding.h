// How the bytes of an input are to be read: the byte-order mark and the character set.
#pragma once

#include <string_view>

#include "beautify.h"
#include "cli_options.h"

namespace quellin::cli {

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsValidUtf8(std::string_view bytes);

// The encoding the engine is to assume for a document.
Encoding ResolveEncoding(std::string_view bytes, EncodingChoice choice);

// A document split into its leading UTF-8 byte-order mark, if it has one, and its text.
// The mark is kUtf8Bom itself, so it stays valid when the document's bytes are released.
struct SplitDocument {
  std::string_view bom;
  std::string_view text;
};
SplitDocument SplitBom(std::string_view bytes);

}  // namespace quellin::cli
