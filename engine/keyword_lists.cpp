#include "keyword_lists.h"

#include "text_primitives.h"

namespace quellin {

namespace {

// Bytes up to and including the blank count as white space; the boundary mark does not.
std::string Trimmed(const std::string& entry) {
  std::size_t begin = 0;
  std::size_t end = entry.size();
  while (begin < end && static_cast<unsigned char>(entry[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(entry[end - 1]) <= ' ') --end;
  return entry.substr(begin, end - begin);
}

void Normalise(std::vector<std::string>& list) {
  for (std::string& entry : list) entry = KeywordForm(Trimmed(entry));
}

}  // namespace

KeywordLists StoredKeywordLists() {
  return {
      .indent = {"\xB3" "for\xB3", "\xB3" "if\xB3", "\xB3" "else\xB3", "\xB3REPEAT\xB3",
                 "\xB3" "DO\xB3", "\xB3" "FUNCTION\xB3", "\xB3SELECT\xB3", "\xB3SUB\xB3",
                 "\xB3WHILE\xB3", "\xB3WITH\xB3", "\xB3" "CLASS\xB3", "\xB3PROPERTY\xB3",
                 "\xB3" "ELSEIF\xB3"},
      .outdent = {"\xB3next\xB3", "\xB3" "else\xB3", "\xB3WEND\xB3", "\xB3UNTIL\xB3",
                  "\xB3LOOP\xB3", "\xB3" "end\xB3", "\xB3loop\xB3while\xB3", "\xB3" "ELSEIF\xB3"},
      .indent2 = {"\xB3<html", "\xB3<body", "\xB3<table", "\xB3<tr", "\xB3<td", "\xB3<font"},
      .outdent2 = {"\xB3</html", "\xB3</body", "\xB3</table", "\xB3</tr", "\xB3</td", "\xB3</font"},
  };
}

void NormaliseKeywordLists(KeywordLists& lists) {
  Normalise(lists.indent);
  Normalise(lists.outdent);
  Normalise(lists.indent2);
  Normalise(lists.outdent2);
}

KeywordLists NormalisedKeywordLists() {
  KeywordLists lists = StoredKeywordLists();
  NormaliseKeywordLists(lists);
  return lists;
}

}  // namespace quellin
