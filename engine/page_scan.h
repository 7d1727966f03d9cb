// The first stage of the run: output expressions become shields, and a page is read as the
// ASP engine and a browser read it, before anything is trimmed.
//
// A "<%" in HTML opens script until the next "%>", possibly lines later; inside script a
// further "<%" is plain text. A "<% ... %>" that stands inside a tag or a quoted string and
// closes on its own line stays inline: its delimiters become plain text, so that it is never
// split (which would put line breaks into an attribute value or a string) and classes no
// line. A "%>" in HTML closes nothing and is plain text as well. Lines from a <pre> or
// <textarea> tag to its closing tag are verbatim: they leave the run as they came.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "line_sink.h"
#include "output_shields.h"

namespace quellin {

class PageScan {
 public:
  // With script_throughout the document is VBScript from start to end: its delimiters are
  // plain text to the later stages, and only output expressions are shielded.
  PageScan(ShieldPlanner& shields, bool script_throughout, LineSink& next);

  void Line(std::string_view line);

 private:
  // Where an attribute value or a quoted string is open on the current line.
  struct TagState {
    bool in_tag = false;
    char value_quote = 0;   // in a tag: the quote that closes the open value
    char string_quote = 0;  // outside tags: the quote that closes the open string
  };

  std::string_view Shielded(std::string_view line);
  bool Read(std::string_view line);
  std::size_t InScript(std::string_view line, std::size_t at);
  std::size_t InHtml(std::string_view line, std::size_t at, TagState& tag, bool& verbatim_line);
  std::size_t Opening(std::string_view line, std::size_t at, const TagState& tag);

  ShieldPlanner& shields_;
  bool script_throughout_;
  bool in_script_ = false;
  bool verbatim_ = false;
  std::string shielded_;
  std::vector<std::size_t> plain_;  // where the "%" of a plain delimiter stands in shielded_
  LineSink& next_;
};

}  // namespace quellin
