#include "vbscript_keywords.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace quellin {

namespace {

constexpr std::size_t kLongestKeyword = 9;  // "randomize"

// In lower case, sorted by length so that a word is compared only with keywords as long as it.
using namespace std::string_view_literals;

constexpr std::array kKeywords = {
    "as"sv,      "do"sv,      "if"sv,       "in"sv,       "is"sv,       "me"sv,       "on"sv,
    "or"sv,      "to"sv,      "and"sv,      "dim"sv,      "end"sv,      "eqv"sv,      "for"sv,
    "get"sv,     "imp"sv,     "let"sv,      "mod"sv,      "new"sv,      "not"sv,      "rem"sv,
    "set"sv,     "sub"sv,     "xor"sv,      "call"sv,     "case"sv,     "each"sv,     "else"sv,
    "exit"sv,    "goto"sv,    "loop"sv,     "next"sv,     "null"sv,     "step"sv,     "stop"sv,
    "then"sv,    "true"sv,    "wend"sv,     "with"sv,     "byref"sv,    "byval"sv,    "class"sv,
    "const"sv,   "empty"sv,   "erase"sv,    "error"sv,    "false"sv,    "redim"sv,    "until"sv,
    "while"sv,   "elseif"sv,  "option"sv,   "public"sv,   "resume"sv,   "select"sv,   "default"sv,
    "nothing"sv, "private"sv, "explicit"sv, "function"sv, "preserve"sv, "property"sv, "randomize"sv,
};

constexpr bool SortedByLength() {
  for (std::size_t k = 1; k < kKeywords.size(); ++k) {
    if (kKeywords[k - 1].size() > kKeywords[k].size()) return false;
  }
  return kKeywords.back().size() == kLongestKeyword;
}
static_assert(SortedByLength());

}  // namespace

bool IsVBScriptKeyword(std::string_view word) {
  if (word.size() < 2 || word.size() > kLongestKeyword) return false;
  char lower[kLongestKeyword];
  for (std::size_t k = 0; k < word.size(); ++k) lower[k] = static_cast<char>(word[k] | 0x20);
  const std::string_view folded(lower, word.size());
  const auto same_length =
      std::equal_range(kKeywords.begin(), kKeywords.end(), folded,
                       [](std::string_view a, std::string_view b) { return a.size() < b.size(); });
  return std::find(same_length.first, same_length.second, folded) != same_length.second;
}

}  // namespace quellin
