// The reading of a page before the trim, as the ASP engine and a browser read it, written
// line by line the way the rules describe it. Its findings are left in the text as marks:
// a delimiter that is plain text has its "%" tagged as plain, so that no rule sees "<%" or
// "%>" there; a verbatim line starts with a mark that tells whether script follows it, and
// each of its units is tagged as plain, so that no rule trims, matches or removes it. What
// evening out needs besides is handed back for each line (see LineReading).
#pragma once

#include <utility>
#include <vector>

#include "unit_line_list.h"

namespace quellin::oracle {

inline constexpr Unit kPlain = 0x200;  // added to a byte that is plain text to every rule
// The "%" of a "<%" that a literal holds (an attribute value, or a string of a <script> body
// that is not VBScript) and whose block closes on a later line, and of that block's "%>": the
// block stays in the literal (the split keeps its brackets there).
inline constexpr Unit kPercentInLiteral = 0x3C0;
inline constexpr Unit kVerbatimThenHtml = 0x300;
inline constexpr Unit kVerbatimThenScript = 0x301;

// What the reading found on one line besides its marks.
struct LineReading {
  // The line lies wholly in script: it starts in a script block and no delimiter on it opens
  // or closes script (every line of a document read as VBScript).
  bool wholly_script = false;
  // The insides of the single-quoted literals that keep their bytes: an attribute value in a
  // tag outside <script> bodies, or a string (or value) in a body of any language but
  // VBScript; and the rest of a value after the "%>" of a block it holds, its closing quote
  // with it. Each is its first and last position in the line as read, before the trim.
  std::vector<std::pair<int, int>> kept;
};

// Marks every line of a page that starts outside script, and tells what it found on each.
//
// Two readings go on over line ends. A line that ends inside an attribute value whose quote
// follows its "=" (blanks and TABs between), outside script and outside <script> bodies, leaves
// the value open: the next line is read from inside it, and is verbatim. A script block that
// a literal holds and that closes on a later line stays in it (kPercentInLiteral), and the
// reading goes on in the literal after its "%>". A "%>" in HTML is plain, but its ">" ends the
// tag it stands in. A <script>
// tag that ends on its line (its name SCRIPT, read outside tags and outside strings of a body)
// opens a body, of VBScript when its attributes say so, up to the next "</script" wherever it
// stands, which is read as a tag. In a body that is not VBScript a string is text, where no
// tag opens, and a backslash in a string or value escapes a quote or backslash after it.
std::vector<LineReading> ReadPage(UnitLineList& list);

// Whether the attributes of a tag, from p just after its name up to its ">", name VBScript: an
// attribute language whose value is vbscript, or type whose value is text/vbscript, in any
// case, quoted or not, blanks around the "=" allowed; false when the ">" is not on the line.
// A <script> body and a VBScript element are read by the same words.
bool AttributesNameVBScript(const Units& line, int p);

// The text with every plain unit back to its byte and the verbatim marks gone.
Units Unmarked(const Units& text);

}  // namespace quellin::oracle
