// A slow, literal model of the beautify run, used only to check the engine byte for byte.
// Every rule rescans its text from the start after each replacement and the line list is
// set from the text after every rule, exactly as the run is described; speed does not
// matter here, only that each step can be read against its description.
//
// Text is held as 16-bit units: a byte b is the unit b, and the brackets that shield an
// output expression are written as tagged units (0x100 + b), so that no delimiter, quote,
// blank, letter or keyword ever matches them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "beautify.h"

namespace quellin::oracle {

// Byte-level forms of the routines the run is built from, for direct comparison.
std::string ReplaceAllBytes(std::string_view text, std::string_view find,
                            std::string_view replacement, bool whole_word = false);
std::string ReplaceOutsideQuotesBytes(std::string_view text, std::string_view find,
                                      std::string_view replacement, bool whole_word = false);
std::size_t CommentStartBytes(std::string_view line);
std::string KeywordFormBytes(std::string_view line);
std::string LineSignatureBytes(std::string_view line);
std::string UpperCaseBytes(std::string_view text);

// The stored keyword lists, each entry trimmed and put through KeywordFormBytes.
KeywordLists NormaliseKeywordListsSlowly(KeywordLists lists);

}  // namespace quellin::oracle

namespace quellin {

// The whole run; the same contract as Beautify.
std::string OracleBeautify(std::string_view bytes, const BeautifySettings& settings,
                           const StatusSink& status = {});

}  // namespace quellin
