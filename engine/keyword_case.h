// Writing VBScript's keywords in one case: Pascal ("ElseIf", "End If", "ReDim", "GoTo"),
// upper or lower. Only code is touched: a word inside a string literal or a date literal,
// after a "." (a member's name), in brackets ("[Select]"), or that is no keyword, stays as
// it came.
#pragma once

#include <string>
#include <string_view>

#include "beautify.h"

namespace quellin {

// Appends code to out with its keywords in the case asked (Keep appends it as it is). code is
// a script line's code before its comment, its quotes counted from its start.
void AppendInKeywordCase(std::string_view code, KeywordCase keyword_case, std::string& out);

// "end if", the words an "endif" is written as, in that case.
std::string_view EndIfInCase(KeywordCase keyword_case);

}  // namespace quellin
