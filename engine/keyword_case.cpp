#include "keyword_case.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "text_primitives.h"

namespace quellin {

namespace {

// The statement words and operators of VBScript, in their Pascal form.
constexpr std::array<std::string_view, 51> kKeywords = {
    "If",      "Then",    "Else",    "ElseIf",  "End",     "Select",   "Case",   "For",
    "Each",    "In",      "To",      "Step",    "Next",    "Do",       "Loop",   "While",
    "Until",   "Wend",    "Sub",     "Function", "Property", "Get",     "Let",    "Set",
    "Class",   "With",    "Dim",     "ReDim",   "Preserve", "Const",   "Public", "Private",
    "Call",    "Exit",    "Not",     "And",     "Or",      "Xor",      "Mod",    "Is",
    "New",     "Nothing", "Empty",   "Null",    "True",    "False",    "On",     "Error",
    "Resume",  "GoTo",    "Option"};
constexpr std::string_view kExplicit = "Explicit";

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// The keyword's Pascal form, or empty for a word that is none.
std::string_view PascalFormOf(std::string_view word) {
  if (SameLetters(word, kExplicit)) return kExplicit;
  for (const std::string_view keyword : kKeywords) {
    if (SameLetters(word, keyword)) return keyword;
  }
  return {};
}

void AppendWord(std::string_view pascal, KeywordCase keyword_case, std::string& out) {
  for (const char c : pascal) {
    const auto u = static_cast<unsigned char>(c);
    switch (keyword_case) {
      case KeywordCase::Upper:
        out += static_cast<char>(std::toupper(u));
        break;
      case KeywordCase::Lower:
        out += static_cast<char>(std::tolower(u));
        break;
      default:
        out += c;
        break;
    }
  }
}

bool IsAsciiWordByte(char c) {
  return IsWordByte(static_cast<unsigned char>(c));
}

}  // namespace

void AppendInKeywordCase(std::string_view code, KeywordCase keyword_case, std::string& out) {
  if (keyword_case == KeywordCase::Keep) {
    out += code;
    return;
  }
  // What the next byte is read as: code, a string literal, a date literal, a bracketed name.
  char closing = 0;
  for (std::size_t at = 0; at < code.size();) {
    const char c = code[at];
    if (closing != 0) {
      out += c;
      if (c == closing) closing = 0;
      ++at;
    } else if (c == '"' || c == '#' || c == '[') {
      closing = c == '[' ? ']' : c;
      out += c;
      ++at;
    } else if (IsAsciiWordByte(c)) {
      std::size_t end = at;
      while (end < code.size() && IsAsciiWordByte(code[end])) ++end;
      const std::string_view word = code.substr(at, end - at);
      const bool member = at > 0 && code[at - 1] == '.';
      const std::string_view pascal = member ? std::string_view() : PascalFormOf(word);
      if (pascal.empty()) {
        out += word;
      } else {
        AppendWord(pascal, keyword_case, out);
      }
      at = end;
    } else {
      out += c;
      ++at;
    }
  }
}

std::string_view EndIfInCase(KeywordCase keyword_case) {
  switch (keyword_case) {
    case KeywordCase::Pascal:
      return "End If";
    case KeywordCase::Upper:
      return "END IF";
    default:
      return "end if";
  }
}

}  // namespace quellin
