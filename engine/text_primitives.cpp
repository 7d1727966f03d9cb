#include "text_primitives.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "form_writing.h"
#include "upper_table.h"

namespace quellin {

namespace {

bool EqualsUpper(std::string_view text, std::size_t at, std::string_view upper_find) {
  if (at + upper_find.size() > text.size()) return false;
  for (std::size_t k = 0; k < upper_find.size(); ++k) {
    if (kUpperTable[static_cast<unsigned char>(text[at + k])] !=
        static_cast<unsigned char>(upper_find[k])) {
      return false;
    }
  }
  return true;
}

bool IsWholeWordAt(std::string_view text, std::size_t at, std::size_t length) {
  const bool word_before = at > 0 && IsWordByte(static_cast<unsigned char>(text[at - 1]));
  const bool word_after =
      at + length < text.size() && IsWordByte(static_cast<unsigned char>(text[at + length]));
  return !word_before && !word_after;
}

// Each match replaced once, left to right, the next search starting after the match.
void AppendReplacedOnce(std::string& out, std::string_view text, std::string_view upper_find,
                        std::string_view replacement, Match match) {
  std::size_t copied = 0;
  std::size_t at = 0;
  while (at + upper_find.size() <= text.size()) {
    if (EqualsUpper(text, at, upper_find) &&
        (match == Match::Anywhere || IsWholeWordAt(text, at, upper_find.size()))) {
      out.append(text, copied, at - copied);
      out += replacement;
      at += upper_find.size();
      copied = at;
    } else {
      ++at;
    }
  }
  out.append(text, copied, text.size() - copied);
}

// The leftmost match replaced, then the search begun again from the start, until no match
// is left. The output so far never holds a match, so the leftmost match of the whole text is
// the first one that completes at the output's end; a replacement goes back onto the input,
// where it is scanned again together with what it formed with the bytes before it.
void AppendReplacedRepeatedly(std::string& out, std::string_view text, std::string_view upper_find,
                              std::string_view replacement) {
  const std::size_t base = out.size();
  const std::size_t n = upper_find.size();
  const unsigned char last = static_cast<unsigned char>(upper_find.back());
  std::string pushed_back;  // reversed: its back is the next byte to scan
  std::size_t next = 0;
  while (!pushed_back.empty() || next < text.size()) {
    char c;
    if (!pushed_back.empty()) {
      c = pushed_back.back();
      pushed_back.pop_back();
    } else {
      c = text[next++];
    }
    out += c;
    if (kUpperTable[static_cast<unsigned char>(c)] == last && out.size() - base >= n &&
        EqualsUpper(out, out.size() - n, upper_find)) {
      out.resize(out.size() - n);
      pushed_back.append(replacement.rbegin(), replacement.rend());
    }
  }
}

void AppendReplaced(std::string& out, std::string_view text, std::string_view upper_find,
                    std::string_view replacement, Match match) {
  const bool replacement_holds_find = replacement.find(upper_find) != std::string_view::npos;
  if (replacement_holds_find || match == Match::WholeWord) {
    AppendReplacedOnce(out, text, upper_find, replacement, match);
  } else {
    AppendReplacedRepeatedly(out, text, upper_find, replacement);
  }
}

}  // namespace

unsigned char UpperByte(unsigned char c) {
  return kUpperTable[c];
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(kUpperTable[static_cast<unsigned char>(c)]);
  return upper;
}

bool IsWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement,
                       Match match) {
  if (find.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  AppendReplaced(out, text, UpperCase(find), replacement, match);
  return out;
}

std::string ReplaceOutsideQuotes(std::string_view text, std::string_view find,
                                 std::string_view replacement, Match match) {
  if (find.empty()) return std::string(text);
  const std::string upper_find = UpperCase(find);
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  bool outside = true;
  while (at < text.size()) {
    const std::size_t quote = text.find('"', at);
    const std::size_t end = quote == std::string_view::npos ? text.size() : quote + 1;
    const std::string_view segment = text.substr(at, end - at);
    if (outside) {
      AppendReplaced(out, segment, upper_find, replacement, match);
    } else {
      out += segment;
    }
    outside = !outside;
    at = end;
  }
  return out;
}

std::string KeywordForm(std::string_view line) {
  const std::string_view code = line.substr(0, CommentStart(line));
  std::string out(4 * code.size() + 1, '\0');
  out.resize(WriteForm(code, false, out.data()) - out.data());
  return out;
}

void SignatureBuffer::Grow(std::size_t size) {
  size_ = std::max(size, 2 * size_);
  bytes_.reset(new char[size_]);  // left uncleared: the signature's writing fills what it needs
}

char* SignatureBuffer::RoomKeeping(std::size_t size, std::size_t kept) {
  if (size_ < size) {
    std::unique_ptr<char[]> old = std::move(bytes_);
    Room(size);
    std::copy(old.get(), old.get() + kept, bytes_.get());
  }
  return bytes_.get();
}

std::string_view CodeSignature(std::string_view code, SignatureBuffer& buffer) {
  char* const out = buffer.Room(4 * code.size() + 2 + kSignaturePadding);
  out[0] = kBoundary;
  return ClosedSignature(out, WriteForm(code, true, out + 1));
}

std::string_view ExtendedSignature(std::string_view signature, std::string_view more,
                                   SignatureBuffer& buffer) {
  const std::size_t kept = signature.size() - 1;  // all but the closing mark
  char* const out = buffer.RoomKeeping(kept + 4 * more.size() + 1 + kSignaturePadding, kept);
  return ClosedSignature(out, WriteForm(more, true, out + kept));
}

std::string LineSignature(std::string_view line) {
  SignatureBuffer buffer;
  return std::string(CodeSignature(line.substr(0, CommentStart(line)), buffer));
}

}  // namespace quellin
