// The four lists of entries that open and close indentation levels.
#pragma once

#include <string>
#include <vector>

namespace quellin {

struct KeywordLists {
  std::vector<std::string> indent;   // a script line holding one raises the level after it
  std::vector<std::string> outdent;  // a script line holding one lowers the level before it
  std::vector<std::string> indent2;  // the same for HTML lines
  std::vector<std::string> outdent2;
};

// The entries as the program stores them.
KeywordLists StoredKeywordLists();

// Brings every entry into its comparison form: trimmed, then KeywordForm.
void NormaliseKeywordLists(KeywordLists& lists);

// StoredKeywordLists, normalised.
KeywordLists NormalisedKeywordLists();

}  // namespace quellin
