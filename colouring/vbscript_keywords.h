// The reserved words of VBScript, as an editor colours them.
#pragma once

#include <string_view>

namespace quellin {

// Whether word, in any letter case, is a VBScript keyword.
bool IsVBScriptKeyword(std::string_view word);

}  // namespace quellin
