#include "page_scan.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <utility>

#include "byte_scan.h"
#include "delimiter_bits.h"
#include "few_bits.h"
#include "line_margins.h"
#include "quote_places.h"
#include "script_element.h"
#include "stand_ins.h"
#include "verbatim_tag_starts.h"
#include "white_space.h"

namespace quellin {

namespace {

constexpr ByteMarks<0, 1, 1> kClosings({}, {'%'}, {'>'});
// What moves the reading of an HTML line: tag brackets, quotes and "%>".
constexpr ByteMarks<4, 1, 1> kHtmlBytes({'<', '>', '"', '\''}, {'%'}, {'>'});
// The same in a quoted string of a <script> body, where a backslash may escape a quote.
constexpr ByteMarks<5, 1, 1> kBodyStringBytes({'<', '>', '"', '\'', '\\'}, {'%'}, {'>'});

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiAlphanumeric(char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9');
}

bool NameAt(std::string_view line, std::size_t at, std::string_view upper_name) {
  if (at + upper_name.size() > line.size()) return false;
  for (std::size_t k = 0; k < upper_name.size(); ++k) {
    char c = line[at + k];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper_name[k]) return false;
  }
  const std::size_t end = at + upper_name.size();
  return end == line.size() || !IsAsciiAlphanumeric(line[end]);
}

enum class VerbatimTag { None, Opening, Closing };

// The tag whose "<" stands at `at`, if it is <pre>, <textarea> or their closing tags.
VerbatimTag VerbatimTagAt(std::string_view line, std::size_t at) {
  std::size_t name = at + 1;
  const bool closing = name < line.size() && line[name] == '/';
  if (closing) ++name;
  // Most tags are neither: their first two letters tell.
  if (name + 1 >= line.size()) return VerbatimTag::None;
  const char first = static_cast<char>(line[name] | 0x20);
  const char second = static_cast<char>(line[name + 1] | 0x20);
  if (!(first == 'p' && second == 'r') && !(first == 't' && second == 'e')) {
    return VerbatimTag::None;
  }
  if (!NameAt(line, name, "PRE") && !NameAt(line, name, "TEXTAREA")) return VerbatimTag::None;
  return closing ? VerbatimTag::Closing : VerbatimTag::Opening;
}

// The tag whose "<" stands at `at`, if it is <script> or </script>.
VerbatimTag ScriptTagAt(std::string_view line, std::size_t at) {
  const bool closing = at + 1 < line.size() && line[at + 1] == '/';
  return NameAt(line, at + (closing ? 2 : 1), "SCRIPT")
             ? (closing ? VerbatimTag::Closing : VerbatimTag::Opening)
             : VerbatimTag::None;
}

bool IsBlankOrTab(char c) {
  return c == ' ' || c == '\t';
}

// Whether the quote at `at` follows an "=", blanks and TABs between: it opens an attribute
// value, as a browser reads a tag. The "=" of a "<%=" is none: where the reading meets a quote
// right after it, it is a shield's, or script's where the "<%=" is text.
inline bool FollowsEquals(std::string_view line, std::size_t at) {
  while (at > 0 && IsBlankOrTab(line[at - 1])) --at;
  return at > 0 && line[at - 1] == '=' && !(at >= 3 && line.substr(at - 3, 2) == "<%");
}

// What tags a line may name that a later reading cares about.
struct NamedTags {
  bool verbatim = false;  // <pre> or <textarea>, or their closing tags: a verbatim stretch
  bool script = false;    // perhaps <script> or </script>, which the indentation reads
  bool angle = false;     // a "<" at all
};

// Whether a line may open or close a verbatim stretch, or name a script element: most lines
// name no such tag at all, and then their tags and strings need no reading. The library's
// search passes the stretches without "<", and the sixteen places from each "<" it finds are
// looked at together. A verbatim tag ends the search: that line is read whole anyway.
NamedTags TagsNamed(std::string_view line, const char* readable_end) {
  NamedTags named;
  const std::size_t first = NextByte(line, 0, '<');
  named.angle = first < line.size();
  for (std::size_t block = first; block < line.size();
       block = NextByte(line, block + kTagStartBlock, '<')) {
    std::uint32_t starts = VerbatimTagStarts(line.data() + block, readable_end);
    const std::size_t left = line.size() - block;
    if (left < kTagStartBlock) starts &= (std::uint32_t{1} << left) - 1;
    for (; starts != 0; starts &= starts - 1) {
      const std::size_t at = block + static_cast<std::size_t>(std::countr_zero(starts));
      if (VerbatimTagAt(line, at) != VerbatimTag::None) return {true, true, true};
      named.script = true;
    }
  }
  return named;
}

// A line without the bytes the trim takes from its end.
std::string_view TrimEnd(std::string_view line) {
  while (!line.empty() && IsTrimmed(line.back())) line.remove_suffix(1);
  return line;
}

}  // namespace

PageScan::PageScan(std::string_view text, ShieldPlanner& shields, bool script_throughout,
                   LinePieces& pieces, std::string_view& input_indent, EvenOut& next)
    : text_end_(text.data() + text.size()),
      shields_(shields),
      script_throughout_(script_throughout),
      pieces_(pieces),
      input_indent_(input_indent),
      next_(next) {}

// The blanks that the trim takes from either end hold nothing a reading looks at. Most lines
// hold no "%", so no shield and no delimiter: they can only open or close a verbatim stretch
// or a <script> body, leave an attribute value open, or hold bytes to keep (NeedsReading).
void PageScan::Line(std::string_view line, bool holds_percent) {
  starts_in_shield_ = shields_.Open();
  const LineMargins margins = MarginsOf(line, text_end_);
  input_indent_ = std::string_view(line.data(), margins.indent);
  pieces_.blank = margins.indent == line.size();
  const std::string_view trimmed =
      TrimEnd(std::string_view(line.data() + margins.trimmed, line.size() - margins.trimmed));
  pieces_.holds_percent = holds_percent;
  pieces_.kept.clear();
  if (holds_percent) {
    LineWithPercent(line, trimmed);
    return;
  }
  pieces_.pieces.clear();
  pieces_.delimiters = 0;
  // A line that begins in script and holds no "%" is script throughout: no tag of it counts.
  const NamedTags named = script_throughout_ || in_script_ ? NamedTags{} : TagsNamed(trimmed, text_end_);
  pieces_.may_name_script = named.script;
  const bool verbatim =
      !script_throughout_ &&
      (!in_script_ && NeedsReading(trimmed, named.verbatim || named.script, named.angle)
           ? Read(trimmed)
           : verbatim_);
  pieces_.wholly_script = script_throughout_ || (in_script_ && !verbatim);
  if (verbatim) {
    next_.VerbatimLine(line, in_script_);
  } else {
    next_.Line(trimmed);
  }
}

void PageScan::LineWithPercent(std::string_view line, std::string_view trimmed) {
  shields_found_.clear();
  pieces_.opening_in_literal = pieces_.closing_in_literal = false;
  const std::size_t room = trimmed.size() < kLongLine ? 0 : ReserveForLongLine(trimmed);
  const bool holds_delimiter = FindShields(trimmed);
  if (script_throughout_) {
    pieces_.pieces.swap(shields_found_);
    pieces_.delimiters = 0;
    pieces_.wholly_script = true;
    next_.Line(trimmed);
    return;
  }
  const bool started_in_script = in_script_;
  delimiters_.Start(trimmed, room != 0 && shields_found_.empty(), room);
  // A line that begins in script may leave it, and its tags are not looked for.
  const NamedTags named = in_script_ ? NamedTags{false, true} : TagsNamed(trimmed, text_end_);
  pieces_.may_name_script = named.script;
  const bool verbatim =
      holds_delimiter || (!in_script_ &&
                          NeedsReading(trimmed, named.verbatim || named.script, named.angle))
          ? Read(trimmed)
          : verbatim_;
  if (verbatim) {
    next_.VerbatimLine(line, in_script_);
    return;
  }
  pieces_.delimiters = delimiters_.size();
  pieces_.wholly_script = started_in_script && pieces_.delimiters == 0;
  if (delimiters_.EveryDelimiterPercent()) {
    pieces_.pieces.clear();
  } else if (delimiters_.List().empty()) {
    pieces_.pieces.swap(shields_found_);
  } else {
    MergePieces();
  }
  next_.Line(trimmed);
}

// A long line may hold a piece at every delimiter: room for all of them at once spares
// copying its pieces through ever larger fresh memory. Every piece but a last opening is a
// "%>" or the opening it closes. Short lines grow the room they share. Returns the room the
// line's delimiters may need.
std::size_t PageScan::ReserveForLongLine(std::string_view line) {
  std::size_t closings = 0;
  for (std::size_t at = 0; at < line.size(); at += kDelimiterBlock) {
    const std::uint32_t found = DelimiterBitsAt(line, at).closings;
    closings += static_cast<std::size_t>(CountFewBits(found));
  }
  shields_found_.reserve(2 * closings + 1);
  return 2 * closings + 1;
}

// Takes the shields of the line from the plan, in line order; returns whether the line may
// hold a delimiter that is none of them. The blocks are followed as the reading follows them:
// a "<%" opens one that the first "%>" after it ends (not the "%" of a "<%>"), and a "<%" or
// "<%=" inside a block or a shield is text. In a document that is VBScript throughout, every
// "<%=" stands in script: it is text, and no line holds a shield.
bool PageScan::FindShields(std::string_view line) {
  if (script_throughout_) return NextDelimiterPercent(line, 0) < line.size();
  bool other_delimiter = false;
  bool in_block = in_script_;
  for (std::size_t at = NextDelimiterPercent(line, 0); at < line.size();
       at = NextDelimiterPercent(line, at + 1)) {
    const bool opening = at > 0 && line[at - 1] == '<';
    const char next = at + 1 < line.size() ? line[at + 1] : '\0';
    if (in_block) {
      in_block = opening || next != '>';
      other_delimiter = true;
    } else if (shields_.Open()) {
      // The first "%>" closes the shield, the "%" of a "<%>" too.
      if (next == '>') {
        shields_.TakeClosing();
        shields_found_.push_back({line.data() + at, 2, kShield, true});
      } else {
        other_delimiter = true;
      }
    } else if (opening && next == '=' && shields_.TakeOpening(line.data() + at)) {
      shields_found_.push_back({line.data() + at - 1, 3, kShield});
    } else {
      in_block = opening;  // "%>" in HTML is plain text
      other_delimiter = true;
    }
  }
  return other_delimiter;
}

// The length of the shield that starts at `at`, or 0. The reading asks in line order, so the
// search goes on from the shield found last.
std::size_t PageScan::ShieldFrom(std::string_view line, std::size_t at) {
  const char* const where = line.data() + at;
  while (next_shield_ < shields_found_.size() && shields_found_[next_shield_].at < where) {
    ++next_shield_;
  }
  return next_shield_ < shields_found_.size() && shields_found_[next_shield_].at == where
             ? shields_found_[next_shield_].length
             : 0;
}

// Both kinds of pieces, in line order, for the next stage.
void PageScan::MergePieces() {
  std::vector<StandInPiece>& pieces = pieces_.pieces;
  std::vector<StandInPiece>& delimiters = delimiters_.List();
  pieces.clear();
  if (shields_found_.empty()) {
    pieces.swap(delimiters);
    return;
  }
  pieces.reserve(shields_found_.size() + delimiters.size());
  std::merge(shields_found_.begin(), shields_found_.end(), delimiters.begin(), delimiters.end(),
             std::back_inserter(pieces),
             [](const StandInPiece& a, const StandInPiece& b) { return a.at < b.at; });
  delimiters.clear();
}

// What NeedsReading asks of a line that names no tracked tag and goes on with no value: outside
// <script> bodies it holds a "<", which a value or a literal to keep needs. A line
// may end inside an attribute value whose quote follows its "=" only where that quote is the
// line's last of its kind. It may hold a single-quoted literal that keeps its bytes only where
// it holds a "'", and that matters only where it holds white space that evening out would act
// on; that is asked last, and may say so of a line that holds none, which is then read for
// nothing.
bool PageScan::MayNeedReading(std::string_view line) const {
  if (body_ == Body::None) {
    const QuotePlaces places = QuotePlacesOf(line, text_end_);
    if (places.last_double != QuotePlaces::kNone && FollowsEquals(line, places.last_double)) {
      return true;
    }
    if (places.last_single == QuotePlaces::kNone) return false;
    if (FollowsEquals(line, places.last_single)) return true;
    if (verbatim_) return false;
  } else if (body_ == Body::VBScript || verbatim_ || NextByte(line, 0, '\'') == line.size()) {
    return false;
  }
  return !next_.LeavesBlanksAsTheyAre(line);
}

// Reads a line from where the line before left off; notes the plain delimiters and the bytes
// to keep, and returns whether the line is verbatim. Tags and strings do not carry over a line
// end, but for an attribute value whose quote follows its "=": a line that goes on with such a
// value is verbatim, and read from inside the value.
bool PageScan::Read(std::string_view line) {
  bool verbatim_line = verbatim_;
  TagState tag;
  tag.in_shield = starts_in_shield_;
  next_shield_ = 0;
  if (open_value_ != 0) {
    tag.in_tag = true;
    tag.value_quote = std::exchange(open_value_, 0);
    tag.value_after_equals = true;
    verbatim_line = true;
  }
  first_free_closing_ = kNone;
  for (std::size_t at = 0; at < line.size();) {
    at = in_script_ ? InScript(line, at, tag) : InHtml(line, at, tag, verbatim_line);
  }
  EndKept(tag, line.data() + line.size());
  if (!in_script_ && body_ == Body::None && tag.in_tag && tag.value_quote != 0 &&
      tag.value_after_equals) {
    open_value_ = tag.value_quote;
  }
  return verbatim_line;
}

// A quote opens a value in a tag, or a string outside tags. A single-quoted one keeps its
// bytes in a tag outside <script> bodies, and anywhere in a body other than VBScript.
void PageScan::OpenQuote(std::string_view line, std::size_t at, TagState& tag, char& open) {
  open = line[at];
  if (tag.in_tag) tag.value_after_equals = FollowsEquals(line, at);
  if (open == '\'' && (body_ == Body::Script || (body_ == Body::None && tag.in_tag))) {
    tag.kept_from = line.data() + at + 1;
  }
}

void PageScan::CloseQuote(std::string_view line, std::size_t at, TagState& tag, char& open) {
  open = 0;
  if (std::exchange(tag.kept_to_quote, false)) {
    EndKept(tag, line.data() + at + 1);
  } else if (line[at] == '\'') {
    EndKept(tag, line.data() + at);
  }
}

// The literal that keeps its bytes, if one is open, ends before `end`.
void PageScan::EndKept(TagState& tag, const char* end) {
  if (tag.kept_from == nullptr) return;
  if (end > tag.kept_from) pieces_.kept.push_back({tag.kept_from, end});
  tag.kept_from = nullptr;
}

// A "</script" in a body ends it, wherever it stands: in a string, a value or a tag as the
// reading takes them. The closing tag is then read as a tag. Returns where the reading goes
// on, or 0 when the "<" at `at` starts no such tag.
std::size_t PageScan::InBodyTag(std::string_view line, std::size_t at, TagState& tag) {
  if (ScriptTagAt(line, at) != VerbatimTag::Closing) return 0;
  EndKept(tag, line.data() + at);
  body_ = Body::None;
  tag = TagState{.in_tag = true, .in_shield = tag.in_shield};
  return at + 1;
}

// Script runs to the next "%>". A "<%" on the way is plain text, so the "%" of a "<%>"
// belongs to that "<%" and closes nothing. A block opened inside a literal ends inside it: the
// reading goes on in the literal. Returns where HTML goes on.
std::size_t PageScan::InScript(std::string_view line, std::size_t at, TagState& tag) {
  // An opening on this line may have found the first "%>" after it.
  at = first_free_closing_ != kNone ? std::exchange(first_free_closing_, kNone)
                                    : FreeClosing(line, at);
  if (at == line.size()) return at;
  delimiters_.Add(line, at);
  in_script_ = false;
  if (literal_around_script_.quote != 0) {
    pieces_.closing_in_literal = true;
    const HeldLiteral held = std::exchange(literal_around_script_, {});
    if (held.in_tag) {
      tag.in_tag = true;
      tag.value_quote = held.quote;
      tag.value_after_equals = held.after_equals;
    } else {
      tag.string_quote = held.quote;
    }
    // The rest of the literal keeps its bytes, its closing quote with it: the line's quotes are
    // counted from the line's start, where the literal was open already.
    if (body_ != Body::VBScript) {
      tag.kept_from = line.data() + at + 2;
      tag.kept_to_quote = true;
    }
  }
  return at + 2;
}

// One step of reading HTML: the next byte that moves tags, strings or delimiters.
std::size_t PageScan::InHtml(std::string_view line, std::size_t at, TagState& tag,
                             bool& verbatim_line) {
  const bool escapes = body_ == Body::Script && (tag.value_quote != 0 || tag.string_quote != 0);
  at = escapes ? kBodyStringBytes.NextIn(line, at) : kHtmlBytes.NextIn(line, at);
  if (at == line.size()) return at;
  if (const std::size_t shield = ShieldAtStep(line, at)) {
    tag.in_shield = shield == 3;  // its "<%=", else its "%>"
    return at + shield;
  }
  const char c = line[at];
  const char next = at + 1 < line.size() ? line[at + 1] : '\0';
  if (c == '\\') return next == '\\' || next == '"' || next == '\'' ? at + 2 : at + 1;
  if (c == '<' && next == '%') {
    // The "%" of "<%>" may be a shield's closing; then "<" stands before the shield.
    if (ShieldAt(line, at + 1)) return at + 1;
    return tag.in_shield ? at + 2 : Opening(line, at, tag);  // in a shield it is text
  }
  // "%>" with no script open is plain text, but its ">" still ends the tag it stands in.
  if (c == '%') return at + 1;
  if (c == '<') {
    if (body_ != Body::None && next == '/') {
      if (const std::size_t after = InBodyTag(line, at, tag)) return after;
    }
    // A string of a <script> body is text: no tag opens in it.
    const bool in_body_string = body_ == Body::Script && tag.string_quote != 0;
    if (!tag.in_tag && !in_body_string && (IsAsciiLetter(next) || next == '/')) {
      const VerbatimTag verbatim = VerbatimTagAt(line, at);
      if (verbatim != VerbatimTag::None) {
        verbatim_line = true;
        verbatim_ = verbatim == VerbatimTag::Opening;
      }
      if (body_ == Body::None && ScriptTagAt(line, at) == VerbatimTag::Opening) {
        tag.script_tag = line.data() + at;
      }
      tag.in_tag = true;
    }
  } else if (c == '>') {
    if (tag.value_quote == 0) {
      // A <script> tag that ends opens its body, in the language a VBScript element reads.
      if (tag.script_tag != nullptr) {
        const std::size_t name_end = tag.script_tag + 7 - line.data();  // after "<script"
        body_ = ScriptTagNamesVBScript(line, name_end, at) ? Body::VBScript : Body::Script;
        tag.script_tag = nullptr;
      }
      tag.in_tag = false;
    }
  } else {
    char& open = tag.in_tag ? tag.value_quote : tag.string_quote;
    if (open == 0) {
      OpenQuote(line, at, tag, open);
    } else if (open == c) {
      CloseQuote(line, at, tag, open);
    }
  }
  return at + 1;
}

// Whether the <script> tag whose attributes run from `from` to the ">" at `end` names
// VBScript: the attributes are read up to that ">", where the reading found the tag to end,
// whatever their quotes say. The brackets of an output expression among them are read as the
// later stages read them, as stand-ins: their "=" and ">" are no attribute's and end no tag.
bool PageScan::ScriptTagNamesVBScript(std::string_view line, std::size_t from, std::size_t end) {
  const char* const first = line.data() + from;
  const char* const last = line.data() + end;
  const auto inside = [&](const StandInPiece& piece) {
    return piece.at >= first && piece.at < last;
  };
  if (std::none_of(shields_found_.begin(), shields_found_.end(), inside)) {
    return AttributesNameVBScript(line.substr(0, end + 1), from);
  }
  std::string attributes(first, last + 1);
  for (const StandInPiece& piece : shields_found_) {
    if (inside(piece)) attributes.replace(piece.at - first, piece.length, piece.length, kShield);
  }
  return AttributesNameVBScript(attributes, 0);
}

// The first "%>" at or after `from` whose "%" is not a "<%"'s, or line.size().
std::size_t PageScan::FreeClosing(std::string_view line, std::size_t from) {
  std::size_t close = kClosings.NextIn(line, from);
  while (close < line.size() && close > 0 && line[close - 1] == '<') {
    close = kClosings.NextIn(line, close + 1);
  }
  return close;
}

// A "<%" in HTML: inline when it stands in a tag or a string and closes on this line, else
// the start of a script block. A block that closes on a later line, held in an attribute
// value or in a string of a <script> body (not VBScript), stays in that literal: the split
// keeps the "<%" with what precedes it, and its "%>" with what follows, so that no line break
// enters the literal.
std::size_t PageScan::Opening(std::string_view line, std::size_t at, TagState& tag) {
  const std::size_t close = FreeClosing(line, at + 2);
  if ((tag.in_tag || tag.string_quote != 0) && close < line.size()) {
    return close + 2;  // inline: its delimiters, and every "<%" inside, are plain text
  }
  EndKept(tag, line.data() + at);  // the split cuts the line here
  delimiters_.Add(line, at + 1);
  in_script_ = true;
  first_free_closing_ = close;
  const bool in_value = tag.in_tag && tag.value_quote != 0;
  if (in_value || (body_ == Body::Script && tag.string_quote != 0)) {
    pieces_.opening_in_literal = true;
    literal_around_script_ = {in_value ? tag.value_quote : tag.string_quote, in_value,
                              tag.value_after_equals};
  }
  return at + 2;
}

}  // namespace quellin
