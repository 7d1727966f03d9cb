// The first stage of the run: it finds the output expressions that become shields, and reads
// a page as the ASP engine and a browser read it, before anything is trimmed. What it finds
// it hands on as the line's stand-in pieces; the line itself is not copied.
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

#include "line_delimiters.h"
#include "line_sink.h"
#include "output_shields.h"
#include "stand_ins.h"
#include "white_space.h"

namespace quellin {

class PageScan {
 public:
  // With script_throughout the document is VBScript from start to end: its delimiters are
  // plain text to the later stages, and only output expressions are shielded. pieces is
  // filled for each line before the line goes to next, and input_indent is set to the blanks
  // and TABs the line begins with.
  // text is the whole text the lines come from.
  PageScan(std::string_view text, ShieldPlanner& shields, bool script_throughout,
           LinePieces& pieces, std::string_view& input_indent, EvenOut& next);

  // holds_percent tells whether the line holds a "%".
  void Line(std::string_view line, bool holds_percent);

 private:
  // Where an attribute value or a quoted string is open on the current line.
  struct TagState {
    bool in_tag = false;
    char value_quote = 0;   // in a tag: the quote that closes the open value
    char string_quote = 0;  // outside tags: the quote that closes the open string
  };

  [[gnu::noinline]] void LineWithPercent(std::string_view line, std::string_view trimmed);
  static constexpr std::size_t kLongLine = 4096;
  std::size_t ReserveForLongLine(std::string_view line);
  bool FindShields(std::string_view line);
  static constexpr std::size_t kLongShieldLine = 64;
  // Most lines with delimiters hold no shield, or none past the place asked about.
  std::size_t ShieldAt(std::string_view line, std::size_t at, bool ahead = false) {
    return next_shield_ < shields_found_.size() ? ShieldAhead(line, at, ahead) : 0;
  }
  // The same for a step of reading HTML: most steps stop before the next shield, and those
  // are told without a call.
  std::size_t ShieldAtStep(std::string_view line, std::size_t at) {
    return next_shield_ < shields_found_.size() &&
                   shields_found_[next_shield_].at <= line.data() + at
               ? ShieldAhead(line, at, false)
               : 0;
  }
  std::size_t ShieldAhead(std::string_view line, std::size_t at, bool ahead);
  bool Read(std::string_view line);
  std::size_t InScript(std::string_view line, std::size_t at);
  std::size_t InHtml(std::string_view line, std::size_t at, TagState& tag, bool& verbatim_line);
  std::size_t Opening(std::string_view line, std::size_t at, const TagState& tag);
  std::size_t FreeClosing(std::string_view line, std::size_t from);
  void MergePieces();

  const char* text_end_;  // blocks may read up to here, past the end of the line they look at
  ShieldPlanner& shields_;
  bool script_throughout_;
  bool in_script_ = false;
  bool verbatim_ = false;
  std::vector<StandInPiece> shields_found_;  // the line's shields, in line order
  std::size_t next_shield_ = 0;              // the first of them at or after the place being read
  LineDelimiters delimiters_;                // those that open or close script
  // Where the script that an opening of the line starts may end, as the opening found it.
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t first_free_closing_ = kNone;
  LinePieces& pieces_;
  std::string_view& input_indent_;
  EvenOut& next_;
};

}  // namespace quellin
