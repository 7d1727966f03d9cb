// Case-blind string routines on 8-bit text and the keyword form of a script line.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "comment_start.h"

namespace quellin {

// The boundary mark: keyword entries and line signatures put it around words.
inline constexpr char kBoundary = '\xB3';

// Upper-casing by the fixed Windows-1252 table, whatever the host locale says.
unsigned char UpperByte(unsigned char c);
std::string UpperCase(std::string_view text);

// ASCII letter, digit or underscore: what joins bytes into one word.
bool IsWordByte(unsigned char c);

enum class Match { Anywhere, WholeWord };

// Replaces every occurrence of find (in any letter case) by replacement. When the
// replacement contains find, each occurrence is replaced once, left to right;
// otherwise the search starts again from the beginning after every replacement, so a
// shortening replacement repeats until no occurrence is left.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement,
                       Match match = Match::Anywhere);

// As ReplaceAll, but only outside double-quoted segments; quoting runs across lines.
std::string ReplaceOutsideQuotes(std::string_view text, std::string_view find,
                                 std::string_view replacement, Match match = Match::Anywhere);

// The upper-cased, comment-free code of a line with string literals removed and every
// blank turned into the boundary mark.
std::string KeywordForm(std::string_view line);

// KeywordForm with angle brackets and opening parentheses set apart, framed by the boundary
// mark.
std::string LineSignature(std::string_view line);
// Room for signatures that a caller keeps from line to line, to spare an allocation per line.
// It grows without clearing its bytes: a signature may need four times its code's length, but
// mostly needs about as much, and a long line should not pay for clearing (and, in fresh memory,
// first touching) room it never writes.
class SignatureBuffer {
 public:
  char* Room(std::size_t size) {
    if (size_ < size) Grow(size);
    return bytes_.get();
  }
  // As Room, keeping the first `kept` bytes.
  char* RoomKeeping(std::size_t size, std::size_t kept);

 private:
  void Grow(std::size_t size);

  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
};

// Every signature the buffer holds is followed by this many zero bytes, so that it can be read
// a block at a time past its end.
inline constexpr std::size_t kSignaturePadding = 16;

// The signature written at out, with its first mark, up to end: the closing mark and the
// padding go at end. The buffer it is in must have room for them.
inline std::string_view ClosedSignature(char* const out, char* const end) {
  *end = kBoundary;
  std::memset(end + 1, 0, kSignaturePadding);
  return std::string_view(out, static_cast<std::size_t>(end + 1 - out));
}

// The signature of code that has no comment (cut at CommentStart), written into a buffer
// the caller keeps; valid until the buffer's next use.
std::string_view CodeSignature(std::string_view code, SignatureBuffer& buffer);

// The signature of code followed by more, from the signature of the code alone, which must be
// the buffer's last: more holds no double quote, so the code's literals stay as they were.
std::string_view ExtendedSignature(std::string_view signature, std::string_view more,
                                   SignatureBuffer& buffer);

}  // namespace quellin
