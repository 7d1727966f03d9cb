// How the bytes of a document are to be read: the byte-order mark and the character set.
#pragma once

#include <cstddef>
#include <string_view>

#include "beautify.h"

namespace quellin {

enum class EncodingChoice { Auto, Utf8, Windows1252 };

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsValidUtf8(std::string_view bytes);

// What one pass over a document's text (its bytes after any byte-order mark) finds: where
// its first NUL is, and the encoding the engine is to assume for it. Auto: UTF-8 when the
// text is valid UTF-8, else Windows-1252. Reading the text once for each would cost twice.
struct TextCheck {
  std::size_t first_nul;  // npos when the text holds none
  Encoding encoding;
};
TextCheck CheckText(std::string_view text, EncodingChoice choice);

// A document split into its leading UTF-8 byte-order mark, if it has one, and its text.
// The mark is kUtf8Bom itself, so it stays valid when the document's bytes are released.
struct SplitDocument {
  std::string_view bom;
  std::string_view text;
};
SplitDocument SplitBom(std::string_view bytes);

}  // namespace quellin
