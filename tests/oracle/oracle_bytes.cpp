// Byte-level entry points to the oracle's text routines.
#include "oracle.h"
#include "text_rules.h"

namespace quellin::oracle {

namespace {

// Keyword entries are trimmed of every byte of code 32 or less before normalising.
std::string TrimBytes(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= 32) ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32) --last;
  return std::string(text.substr(first, last - first));
}

}  // namespace

std::string ReplaceAllBytes(std::string_view text, std::string_view find,
                            std::string_view replacement, bool whole_word) {
  return ToBytes(ReplaceAll(U(text), U(find), U(replacement), {.whole_word = whole_word}));
}

std::string ReplaceOutsideQuotesBytes(std::string_view text, std::string_view find,
                                      std::string_view replacement, bool whole_word) {
  return ToBytes(
      ReplaceOutsideQuotes(U(text), U(find), U(replacement), {.whole_word = whole_word}));
}

std::size_t CommentStartBytes(std::string_view line) {
  return CommentStart(U(line));
}

std::string KeywordFormBytes(std::string_view line) {
  return ToBytes(KeywordForm(U(line)));
}

std::string LineSignatureBytes(std::string_view line) {
  return ToBytes(LineSignature(U(line)));
}

std::string UpperCaseBytes(std::string_view text) {
  return ToBytes(Upper(U(text)));
}

KeywordLists NormaliseKeywordListsSlowly(KeywordLists lists) {
  for (auto* list : {&lists.indent, &lists.outdent, &lists.indent2, &lists.outdent2}) {
    for (std::string& entry : *list) entry = KeywordFormBytes(TrimBytes(entry));
  }
  return lists;
}

}  // namespace quellin::oracle
