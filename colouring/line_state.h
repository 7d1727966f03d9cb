// Where the reading of a page stands at the start of a line: what an editor keeps per line so
// that it can colour again from any changed line without reading the page from its start.
#pragma once

#include <cstdint>

namespace quellin {

// Where HTML stands; inside script, where it goes on after the "%>".
enum class HtmlPlace : std::uint8_t { Text, Tag, Comment, Body };

// The tag being read: a <script> or <style> opening tag opens a body when it ends.
enum class TagKind : std::uint8_t { Other, Script, Style };

// What the language, type and runat attributes of a <script> tag have said so far.
enum class ScriptLanguage : std::uint8_t { Unnamed, VBScript, Other };

// The attribute whose value comes next; only these three tell a script body's language.
enum class AttributeKind : std::uint8_t { Other, Language, Type, RunAt };

// The language of a <script> or <style> body.
enum class BodyLanguage : std::uint8_t { JavaScript, Css, VBScript };

// Quoted attribute values, like every string, do not carry over a line end, as the engine
// reads them; tags, comments and script do.
struct LineState {
  HtmlPlace place = HtmlPlace::Text;
  bool in_script = false;  // between "<%" and "%>"
  TagKind tag = TagKind::Other;
  ScriptLanguage language = ScriptLanguage::Unnamed;
  bool runs_at_server = false;
  AttributeKind attribute = AttributeKind::Other;
  bool value_next = false;  // an "=" stands after the attribute's name
  BodyLanguage body = BodyLanguage::JavaScript;

  bool operator==(const LineState&) const = default;
};

}  // namespace quellin
