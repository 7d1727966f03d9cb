// Writing the keyword form of a line's code: the bytes the keyword lists are matched on.
#pragma once

#include <string_view>

namespace quellin {

// Writes the keyword form of comment-free code at out, which has room for 4 bytes per byte
// of code and one more, and returns the end of what it wrote. Letters become capitals and
// blanks boundary marks. String literals vanish with both their quotes; an unpaired quote is
// dropped and the form of the code before it is written twice, as the literal cut does when
// it finds no closing quote. With spaced_brackets, every "<" and "(" gets a boundary mark
// before it and every ">" one after it, so that a word before them ends there ("If(a)" is the
// word If).
char* WriteForm(std::string_view code, bool spaced_brackets, char* out);

// The portable path, one byte at a time; the block path must write the same.
char* WriteFormScalar(std::string_view code, bool spaced_brackets, char* out);

#if defined(__SSE2__)
// Sixteen bytes at a time where they hold only ASCII without quotes (or brackets, when they are
// spaced): such a block is upper-cased and its blanks marked in a few steps.
char* WriteFormBlocks(std::string_view code, bool spaced_brackets, char* out);
#endif

}  // namespace quellin
