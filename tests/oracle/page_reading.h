// The reading of a page before the trim, as the ASP engine and a browser read it, written
// line by line the way the rules describe it. Its findings are left in the text as marks:
// a delimiter that is plain text has its "%" tagged as plain, so that no rule sees "<%" or
// "%>" there; a verbatim line starts with a mark that tells whether script follows it, and
// each of its units is tagged as plain, so that no rule trims, matches or removes it.
#pragma once

#include "unit_line_list.h"

namespace quellin::oracle {

inline constexpr Unit kPlain = 0x200;  // added to a byte that is plain text to every rule
inline constexpr Unit kVerbatimThenHtml = 0x300;
inline constexpr Unit kVerbatimThenScript = 0x301;

// Marks every line of a page that starts outside script.
void ReadPage(UnitLineList& list);

// The text with every plain unit back to its byte and the verbatim marks gone.
Units Unmarked(const Units& text);

}  // namespace quellin::oracle
