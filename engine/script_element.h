// The <script> elements whose body is VBScript that runs in the browser (or, with
// runat=server, on the server outside "<% %>"): which HTML line opens one, and which ends it.
// Tags are read as the HTML layouts read them: a tag name runs to the first byte that is no
// ASCII letter or digit and is compared in any case; an attribute value is quoted with '"' or
// "'", or runs to a blank or ">".
#pragma once

#include <string_view>

namespace quellin {

// Whether the line leaves a VBScript element open: the first <script> tag after the line's
// last "</script" ends on the line and names VBScript in a language or type attribute.
bool OpensVBScriptElement(std::string_view line);

// Whether the attributes of a tag, from `at` just after its name to its ">", name VBScript in a
// language or type attribute, that ">" on the line. The page scan reads a <script> body's
// language so too.
bool AttributesNameVBScript(std::string_view line, std::size_t at);

// Whether the line holds a "</script" tag, which ends the body of any <script> element.
bool HoldsScriptClosingTag(std::string_view line);

}  // namespace quellin
