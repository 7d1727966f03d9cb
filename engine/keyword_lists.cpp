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

// "\263" is the boundary mark, byte 0xB3.
KeywordLists StoredKeywordLists() {
  return {
      .indent = {"\263for\263", "\263if\263", "\263else\263", "\263REPEAT\263", "\263DO\263",
                 "\263FUNCTION\263", "\263SELECT\263", "\263SUB\263", "\263WHILE\263",
                 "\263WITH\263", "\263CLASS\263", "\263PROPERTY\263", "\263ELSEIF\263"},
      .outdent = {"\263next\263", "\263else\263", "\263WEND\263", "\263UNTIL\263", "\263LOOP\263",
                  "\263end\263", "\263loop\263while\263", "\263ELSEIF\263"},
      .indent2 = {"\263<html", "\263<body", "\263<table", "\263<tr", "\263<td", "\263<font"},
      .outdent2 = {"\263</html", "\263</body", "\263</table", "\263</tr", "\263</td", "\263</font"},
  };
}

void NormaliseKeywordLists(KeywordLists& lists) {
  Normalise(lists.indent);
  Normalise(lists.outdent);
  Normalise(lists.indent2);
  Normalise(lists.outdent2);
}

// Every settings value starts from these lists: they are normalised once for the process.
KeywordLists NormalisedKeywordLists() {
  static const KeywordLists normalised = [] {
    KeywordLists lists = StoredKeywordLists();
    NormaliseKeywordLists(lists);
    return lists;
  }();
  return normalised;
}

}  // namespace quellin
