// Where a script line's comment starts and the signature of its code before that: what the
// indentation reads of every script line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "comment_start.h"
#include "mark_bits.h"
#include "text_primitives.h"

namespace quellin {

struct ScriptLineForm {
  std::size_t comment;         // where the comment starts; the line's length when it has none
  std::string_view signature;  // CodeSignature of the code before the comment, in the buffer
  // Bit k set when byte k of the signature is a boundary mark, for a signature of at most
  // kMarkBitsLongest bytes; those that read the line in blocks know them without reading the
  // signature again, just after writing it.
  std::uint64_t marks;
  bool holds_colon;  // a ":" stands before the comment: the line may hold several statements
};

// The marks of a signature written byte by byte, or of one too long to hold them.
inline std::uint64_t MarksOf(std::string_view signature) {
  return signature.size() <= kMarkBitsLongest
             ? MarkBits(signature.data(), signature.size(), kBoundary)
             : 0;
}

// The portable path: CommentStart, then CodeSignature. The block path must give the same.
inline ScriptLineForm ReadScriptLineInParts(std::string_view line, SignatureBuffer& buffer) {
  const std::size_t comment = CommentStart(line);
  const std::string_view signature = CodeSignature(line.substr(0, comment), buffer);
  return {comment, signature, MarksOf(signature),
          std::memchr(line.data(), ':', comment) != nullptr};
}

#if defined(__SSE2__)
// Most script lines are short: 4 to 32 bytes. Such a line is read as two blocks whose quotes
// tell, by the parity of those before each byte, which apostrophes and R-E pairs stand outside
// literals; when its code holds no quote, bracket or byte above 127, the same blocks give its
// signature too, and when it holds quotes or brackets its signature is written from the line
// piece by piece between them. A literal left open, a byte above 127 outside literals, and any
// other line are read in parts.
ScriptLineForm ReadScriptLineBlocks(std::string_view line, SignatureBuffer& buffer);
#endif

inline ScriptLineForm ReadScriptLine(std::string_view line, SignatureBuffer& buffer) {
#if defined(__SSE2__)
  return ReadScriptLineBlocks(line, buffer);
#else
  return ReadScriptLineInParts(line, buffer);
#endif
}

}  // namespace quellin
