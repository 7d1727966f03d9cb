// Where a script line's comment starts and the signature of its code before that: what the
// indentation reads of every script line.
#pragma once

#include <cstddef>
#include <string_view>

#include "text_primitives.h"

namespace quellin {

struct ScriptLineForm {
  std::size_t comment;         // where the comment starts; the line's length when it has none
  std::string_view signature;  // CodeSignature of the code before the comment, in the buffer
};

ScriptLineForm ReadScriptLine(std::string_view line, SignatureBuffer& buffer);

// The portable path: CommentStart, then CodeSignature. The block path must give the same.
ScriptLineForm ReadScriptLineInParts(std::string_view line, SignatureBuffer& buffer);

#if defined(__SSE2__)
// Most script lines are short and plain: at most 32 bytes, with no quote, and no bracket or
// byte above 127 before the comment. Such a line is read from one padded copy, two blocks that
// give the comment and the signature at once; any other line is read in parts.
ScriptLineForm ReadScriptLineBlocks(std::string_view line, SignatureBuffer& buffer);
#endif

}  // namespace quellin
