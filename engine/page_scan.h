// The first stage of the run: it finds the output expressions that become shields, and reads
// a page as the ASP engine and a browser read it, before anything is trimmed. What it finds
// it hands on as the line's stand-in pieces; the line itself is not copied.
//
// A "<%" in HTML opens script until the next "%>", possibly lines later; inside script, and
// inside an output expression, a further "<%" is plain text. A "<% ... %>" that stands inside
// a tag or a quoted string and closes on its own line stays inline: its delimiters become
// plain text, so that it is never split (which would put line breaks into an attribute value
// or a string) and classes no line. One that an attribute value or a string of a <script>
// body holds and that closes on a later line stays in that literal
// (LinePieces::opening_in_literal). A "%>" in HTML closes nothing
// and is plain text as well, but its ">" ends the tag it stands in. Lines from a <pre> or
// <textarea> tag to its closing tag are verbatim: they leave the run as they came.
//
// Two readings go on over line ends. An attribute value whose quote follows its "=" and is
// not closed on its line goes on on the next lines: those lines, up to the one that closes
// it, are verbatim too. And a <script> tag that ends on its line
// opens a body, up to the next "</script" wherever it stands, in the language that a VBScript
// element reads (see script_element.h); in a body of any language but VBScript a string is
// text, where no tag opens, and a backslash before a quote or a backslash escapes it. The
// inside of a single-quoted attribute value (outside bodies) and of a single-quoted string in
// such a body keeps its bytes, and so does the rest of a value after the "%>" of a block it
// holds (its closing quote with it): those stretches go to the next stage with the line's
// pieces.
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
    bool value_after_equals = false;  // the open value's quote follows its "="
    const char* script_tag = nullptr;  // in a <script> tag: where its "<" stands
    const char* kept_from = nullptr;   // in a literal that keeps its bytes
    bool kept_to_quote = false;  // the literal kept ends after the open value's closing quote
    bool in_shield = false;      // between an output expression's brackets
  };

  // The body of a <script> element the reading is in, by its language.
  enum class Body : unsigned char { None, Script, VBScript };

  [[gnu::noinline]] void LineWithPercent(std::string_view line, std::string_view trimmed);
  static constexpr std::size_t kLongLine = 4096;
  std::size_t ReserveForLongLine(std::string_view line);
  bool FindShields(std::string_view line);
  // Most lines with delimiters hold no shield, or none past the place asked about.
  std::size_t ShieldAt(std::string_view line, std::size_t at) {
    return next_shield_ < shields_found_.size() ? ShieldFrom(line, at) : 0;
  }
  // The same for a step of reading HTML: most steps stop before the next shield, and those
  // are told without a call.
  std::size_t ShieldAtStep(std::string_view line, std::size_t at) {
    return next_shield_ < shields_found_.size() &&
                   shields_found_[next_shield_].at <= line.data() + at
               ? ShieldFrom(line, at)
               : 0;
  }
  std::size_t ShieldFrom(std::string_view line, std::size_t at);
  // Whether a line that starts in HTML needs reading: it may change what the reading carries
  // over its end (a verbatim stretch or a <script> body, when it may name their tags, or an
  // attribute value left open), or hold bytes to keep. Most HTML lines do neither.
  bool NeedsReading(std::string_view line, bool names_tag, bool holds_angle) const {
    if (names_tag || open_value_ != 0) return true;
    return (holds_angle || body_ != Body::None) && MayNeedReading(line);
  }
  [[gnu::noinline]] bool MayNeedReading(std::string_view line) const;
  bool Read(std::string_view line);
  void OpenQuote(std::string_view line, std::size_t at, TagState& tag, char& open);
  void CloseQuote(std::string_view line, std::size_t at, TagState& tag, char& open);
  void EndKept(TagState& tag, const char* end);
  std::size_t InBodyTag(std::string_view line, std::size_t at, TagState& tag);
  std::size_t InScript(std::string_view line, std::size_t at, TagState& tag);
  std::size_t InHtml(std::string_view line, std::size_t at, TagState& tag, bool& verbatim_line);
  std::size_t Opening(std::string_view line, std::size_t at, TagState& tag);
  bool ScriptTagNamesVBScript(std::string_view line, std::size_t from, std::size_t end);
  std::size_t FreeClosing(std::string_view line, std::size_t from);
  void MergePieces();

  const char* text_end_;  // blocks may read up to here, past the end of the line they look at
  ShieldPlanner& shields_;
  bool script_throughout_;
  bool in_script_ = false;
  bool verbatim_ = false;
  Body body_ = Body::None;
  char open_value_ = 0;  // the quote of an attribute value the line before left open
  bool starts_in_shield_ = false;  // the line begins inside an output expression
  // The literal a script block was opened in, for the reading to go on in it after the block:
  // its quote (none when the block stands in no literal), whether it is an attribute value (or
  // a string of a <script> body), and whether that value's quote follows its "=".
  struct HeldLiteral {
    char quote = 0;
    bool in_tag = false;
    bool after_equals = false;
  };
  HeldLiteral literal_around_script_;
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
