// The colour classes a page's bytes fall into, one per byte, for an editor to paint.
#pragma once

#include <cstdint>

namespace quellin {

// The values are the editor's style numbers; they stay below the editor's own predefined
// styles (32 and up).
enum class PageStyle : std::uint8_t {
  Text,  // HTML outside tags, and what a page cannot make sense of
  Tag,   // "<", ">", tag names, "=" and white space inside a tag
  AttributeName,
  AttributeValue,   // quoted or not, the quotes included
  HtmlComment,      // "<!--" to "-->"
  Entity,           // "&amp;", "&#160;", "&#x20AC;"
  Delimiter,        // "<%", "<%=", "<%@" and "%>"
  JavaScript,       // a <script> body in another language than VBScript
  Css,              // a <style> body
  VBScriptDefault,  // operators, punctuation and white space in VBScript
  VBScriptKeyword,
  VBScriptString,
  VBScriptComment,  // "'" or REM to the end of the line or the script
  VBScriptNumber,
  VBScriptDate,  // "#1/2/2003#"
  VBScriptIdentifier,
};

inline constexpr int kPageStyleCount = static_cast<int>(PageStyle::VBScriptIdentifier) + 1;

}  // namespace quellin
