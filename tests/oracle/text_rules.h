// The text routines of the run on 16-bit text, each written the way it is described.
#pragma once

#include "beautify.h"
#include "units.h"

namespace quellin::oracle {

struct ReplaceMode {
  bool whole_word = false;  // a match needs a non-word unit (or the text's end) on both sides
  bool case_blind = true;   // search an upper-cased copy
};

Units ReplaceAll(Units text, const Units& find, const Units& replacement, ReplaceMode mode = {});
Units ReplaceOutsideQuotes(const Units& text, const Units& find, const Units& replacement,
                           ReplaceMode mode = {});
// Number of units before the line's comment: its length when there is none.
int CommentStart(const Units& line);
Units KeywordForm(Units line);
Units LineSignature(Units line);

// Code with each VBScript keyword written in the case asked: a word counts where it stands
// outside "…" and #…# and […], not right after a ".", and is one of the language's keywords.
Units KeywordsInCase(const Units& code, KeywordCase keyword_case);

// Shorthand for literals written as bytes.
Units U(std::string_view bytes);

}  // namespace quellin::oracle
