#include "vbscript_colouring.h"

#include <algorithm>
#include <cstring>

#include "vbscript_keywords.h"

namespace quellin {

namespace {

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
  return IsDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}

// The bytes of a name, as the engine's whole-word tests take them.
bool IsWordByte(char c) {
  return IsLetter(c) || IsDigit(c) || c == '_';
}

// Reads one token at a time; each returns where the next token starts.
class VBScriptReader {
 public:
  VBScriptReader(std::string_view code, PageStyle* styles) : code_(code), styles_(styles) {}

  void Read() {
    for (std::size_t at = 0; at < code_.size();) at = Token(at);
  }

 private:
  std::size_t Token(std::size_t at) {
    const char c = code_[at];
    if (c == '"') return String(at);
    if (c == '\'') return Paint(at, code_.size(), PageStyle::VBScriptComment);
    if (IsLetter(c)) return Word(at);
    if (IsDigit(c) || (c == '.' && IsDigit(At(at + 1)) && !IsWordByte(At(at - 1)))) {
      return Number(at);
    }
    if (c == '&' && ((At(at + 1) | 0x20) == 'h' || (At(at + 1) | 0x20) == 'o')) {
      return Radix(at);
    }
    if (c == '#') return Date(at);
    if (c == '[') return Bracketed(at);
    return Punctuation(at);
  }

  // Operators, blanks and other bytes up to the next byte that may start a token.
  std::size_t Punctuation(std::size_t at) {
    std::size_t end = at + 1;
    while (end < code_.size() && !MayStartToken(code_[end])) ++end;
    return Paint(at, end, PageStyle::VBScriptDefault);
  }

  static bool MayStartToken(char c) {
    return IsWordByte(c) || c == '"' || c == '\'' || c == '.' || c == '&' || c == '#' || c == '[';
  }

  // The byte at `at`, or NUL outside the code.
  char At(std::size_t at) const { return at < code_.size() ? code_[at] : '\0'; }

  std::size_t Paint(std::size_t from, std::size_t to, PageStyle style) {
    std::fill(styles_ + from, styles_ + to, style);
    return to;
  }

  // A doubled quote stands for one quote inside the string; one left open ends with the code.
  std::size_t String(std::size_t at) {
    std::size_t end = at + 1;
    while (true) {
      const char* quote =
          static_cast<const char*>(std::memchr(code_.data() + end, '"', code_.size() - end));
      if (quote == nullptr) return Paint(at, code_.size(), PageStyle::VBScriptString);
      end = static_cast<std::size_t>(quote - code_.data()) + 1;
      if (At(end) != '"') return Paint(at, end, PageStyle::VBScriptString);
      ++end;
    }
  }

  std::size_t Word(std::size_t at) {
    std::size_t end = at + 1;
    while (end < code_.size() && IsWordByte(code_[end])) ++end;
    const std::string_view word = code_.substr(at, end - at);
    if (word.size() == 3 && (word[0] | 0x20) == 'r' && (word[1] | 0x20) == 'e' &&
        (word[2] | 0x20) == 'm') {
      return Paint(at, code_.size(), PageStyle::VBScriptComment);
    }
    return Paint(
        at, end,
        IsVBScriptKeyword(word) ? PageStyle::VBScriptKeyword : PageStyle::VBScriptIdentifier);
  }

  // Digits with an optional fraction and exponent: 12, 1.5, .5, 2E-3.
  std::size_t Number(std::size_t at) {
    std::size_t end = at;
    while (IsDigit(At(end))) ++end;
    if (At(end) == '.') {
      ++end;
      while (IsDigit(At(end))) ++end;
    }
    if ((At(end) | 0x20) == 'e') {
      std::size_t exponent = end + 1;
      if (At(exponent) == '+' || At(exponent) == '-') ++exponent;
      if (IsDigit(At(exponent))) {
        end = exponent;
        while (IsDigit(At(end))) ++end;
      }
    }
    return Paint(at, end, PageStyle::VBScriptNumber);
  }

  // &HFF and &O17, with an optional "&" that makes them Long.
  std::size_t Radix(std::size_t at) {
    std::size_t end = at + 2;
    while (IsHexDigit(At(end))) ++end;
    if (end == at + 2) return Paint(at, at + 1, PageStyle::VBScriptDefault);
    if (At(end) == '&') ++end;
    return Paint(at, end, PageStyle::VBScriptNumber);
  }

  // A date literal closes on the same stretch of code, with no quote inside; a lone "#" is
  // punctuation. Each search stops at the first closing, so a stretch of many "#" or "["
  // is read once, not once for each of them.
  std::size_t Date(std::size_t at) {
    const std::size_t close = code_.find_first_of("#\"", at + 1);
    if (close == std::string_view::npos || code_[close] != '#') {
      return Paint(at, at + 1, PageStyle::VBScriptDefault);
    }
    return Paint(at, close + 1, PageStyle::VBScriptDate);
  }

  // [any name]: a name that may hold blanks or be a keyword.
  std::size_t Bracketed(std::size_t at) {
    const std::size_t close =
        at < no_bracket_closing_from_ ? code_.find(']', at + 1) : std::string_view::npos;
    if (close == std::string_view::npos) {
      no_bracket_closing_from_ = at;
      return Paint(at, at + 1, PageStyle::VBScriptDefault);
    }
    return Paint(at, close + 1, PageStyle::VBScriptIdentifier);
  }

  std::string_view code_;
  PageStyle* styles_;
  std::size_t no_bracket_closing_from_ = std::string_view::npos;  // no "]" follows this place
};

}  // namespace

void ColourVBScript(std::string_view code, PageStyle* styles) {
  VBScriptReader(code, styles).Read();
}

}  // namespace quellin
