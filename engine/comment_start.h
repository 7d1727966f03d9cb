// Where the comment of a script line starts.
#pragma once

#include <cstddef>
#include <string_view>

namespace quellin {

// Where a script line's comment starts: the first apostrophe or whole-word REM outside
// the line's double-quoted segments; the line's length when it has none.
std::size_t CommentStart(std::string_view line);

// Whether a comment starts at `at`, a place outside the line's literals: an apostrophe, or a
// whole-word REM.
bool StartsCommentAt(std::string_view line, std::size_t at);

// The portable path, byte by byte from `at`, where the line is inside a literal when quoted is
// set; the block path must find the same.
std::size_t CommentStartScalar(std::string_view line, std::size_t at = 0, bool quoted = false);

#if defined(__SSE2__)
// Sixteen bytes at a time: the quotes of a block tell, by the parity of those before each byte,
// which of its apostrophes and R-E pairs stand outside literals, however densely quotes stand.
std::size_t CommentStartBlocks(std::string_view line);
#endif

}  // namespace quellin
