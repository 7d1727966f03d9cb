#include "indentation.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "delimiter_bits.h"
#include "few_bits.h"
#include "form_writing.h"
#include "script_line_form.h"
#include "text_primitives.h"

namespace quellin {

static_assert(kSignaturePadding >= KeywordMatcher::kPadding);

namespace {

// "\263" is the boundary mark, byte 0xB3.
constexpr std::string_view kIf = "\263IF\263";
constexpr std::string_view kEndIf = "\263END\263IF";
constexpr std::string_view kDo = "\263DO\263";
constexpr std::string_view kLoop = "\263LOOP\263";
constexpr std::string_view kNext = "\263NEXT\263";
constexpr std::string_view kElse = "\263ELSE\263";
// What closes a one-line If.
constexpr std::string_view kEndIfAppended = " end if";
// A code form longer than this is matched in two parts (see ScriptLine); on a shorter one a
// second call costs more than it spares.
constexpr std::size_t kLongForm = 1024;
// A script line this long is read in windows (see WindowedScriptLine).
constexpr std::size_t kWindowedLine = std::size_t{1} << 13;
// "Next" after "Resume" closes no loop, and "Else" after "Case" is one more Case.
constexpr std::string_view kResume = "\263RESUME";
constexpr std::string_view kCase = "\263CASE";

// A prefix half is cut from 129 blanks or 80 TABs.
std::size_t UnitLength(char unit) {
  return unit == '\t' ? 80 : 129;
}

// On a Do or Loop line, While and Until belong to the loop and move no level on their own.
bool IsLoopCondition(std::string_view entry) {
  return entry == "\263WHILE\263" || entry == "\263UNTIL\263" || entry == "\263LOOP\263WHILE\263";
}

std::vector<std::string> ScriptEntries(const KeywordLists& lists) {
  std::vector<std::string> entries = lists.outdent;
  entries.insert(entries.end(), lists.indent.begin(), lists.indent.end());
  for (const std::string& entry : lists.indent) entries.push_back("\263END" + entry);
  for (const std::string& entry : lists.indent) entries.push_back("\263EXIT" + entry);
  entries.emplace_back(kEndIf);
  entries.push_back(std::string(kResume) + std::string(kNext));
  entries.push_back(std::string(kCase) + std::string(kElse));
  return entries;
}

// Whether entry occurs somewhere in the signature other than right after `after`.
bool HoldsOtherThanAfter(std::string_view signature, std::string_view entry,
                         std::string_view after) {
  for (std::size_t at = signature.find(entry); at != std::string_view::npos;
       at = signature.find(entry, at + 1)) {
    if (at < after.size() || signature.substr(at - after.size(), after.size()) != after) {
      return true;
    }
  }
  return false;
}

bool Bit(std::uint64_t set, std::size_t index) {
  return (set >> index) & 1;
}

std::uint64_t LowBits(std::size_t count) {
  return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

// "Then" closes the signature as a word of its own: a block If.
bool EndsWithThen(std::string_view signature) {
  constexpr std::string_view kThen = "THEN\263";
  if (signature.size() < kThen.size() + 1 || !signature.ends_with(kThen)) return false;
  return !IsWordByte(static_cast<unsigned char>(signature[signature.size() - kThen.size() - 1]));
}

bool EndsWithContinuation(std::string_view code) {
  return code.size() >= 2 && code.back() == '_' &&
         (code[code.size() - 2] == ' ' || code[code.size() - 2] == '\t');
}

// "If" begins the code, which neither holds "End If" nor ends with "Then" or a continuation.
inline bool IsOneLineIf(std::string_view code_head, bool holds_end_if,
                        std::string_view code_signature, std::string_view code) {
  return code_head.starts_with(kIf) && !holds_end_if && !EndsWithThen(code_signature) &&
         !EndsWithContinuation(code);
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::size_t CodeEnd(std::string_view line, std::size_t comment) {
  while (comment > 0 && (line[comment - 1] == ' ' || line[comment - 1] == '\t')) --comment;
  return comment;
}

// The signature of a line's code, from a signature that goes on into the blanks and TABs
// before the comment by one byte: a blank there is the mark that closes the code's signature,
// a TAB is not. (A TAB is left only where the quotes before it leave the line in a string.)
std::string_view ClosedCodeSignature(std::string_view signature, std::string_view gap,
                                     std::string& closed) {
  if (gap.empty() || gap.front() != '\t') return signature;
  closed.assign(signature.substr(0, signature.size() - 1)) += kBoundary;
  return closed;
}

}  // namespace

IndentationPass::IndentationPass(const IndentOptions& options, const KeywordLists& lists,
                                 bool script_throughout, const std::string_view& input_indent,
                                 const LinePieces& pieces, Restoring& next)
    : options_(options),
      script_(ScriptEntries(lists)),
      outdent_count_(lists.outdent.size()),
      indent_count_(lists.indent.size()),
      outdents_(LowBits(outdent_count_)),
      end_if_bit_(outdent_count_ + 3 * indent_count_),
      resume_next_bit_(end_if_bit_ + 1),
      case_else_bit_(end_if_bit_ + 2),
      html_closing_(lists.outdent2),
      html_opening_(lists.indent2),
      prefix_unit_(2 * UnitLength(options.unit), options.unit),
      script_throughout_(script_throughout),
      in_script_(script_throughout),
      script_body_(options.unit, options.width),
      input_indent_(input_indent),
      pieces_(pieces),
      next_(next) {
  std::size_t index = 0;
  for (const auto* list : {&lists.outdent, &lists.indent}) {
    for (const std::string& entry : *list) {
      const std::uint64_t bit = std::uint64_t{1} << index++;
      if (IsLoopCondition(entry)) loop_conditions_ |= bit;
      if (entry == kNext) nexts_ |= bit;
      if (entry == kElse) elses_ |= bit;
    }
  }
}

void IndentationPass::VerbatimLine(std::string_view line, bool script_follows) {
  in_script_ = script_follows;
  next_.VerbatimLine(line);
}

// A piece of an input line without a "%" opens and closes nothing.
void IndentationPass::Line(std::string_view line) {
  if (script_throughout_ || (in_script_ && !pieces_.holds_percent)) {
    ScriptLine(line);
  } else if (pieces_.holds_percent) {
    LineWithPercent(line);
  } else {
    HtmlLine(line);
  }
}

void IndentationPass::LineWithPercent(std::string_view line) {
  // The delimiters split off stand on lines of their own; those short lines need no search.
  // Other lines are read a block at a time: a search per "%" would cost more than the line.
  bool opens = line == "<%";
  bool closes = line == "%>";
  if (line.size() > 2) {
    for (std::size_t at = 0; at < line.size(); at += kDelimiterBlock) {
      const DelimiterBits bits = DelimiterBitsAt(line, at);
      opens |= bits.openings != 0;
      closes |= bits.closings != 0;
    }
  }
  if (opens) {
    in_script_ = true;
    if (options_.html == HtmlLayout::Keep) {
      // The script block stands where its opening line stood, and its lines in from there.
      anchor_.assign(input_indent_);
      next_.Line(anchor_, line);
    } else {
      Emit(line);
    }
  } else if (closes) {
    in_script_ = false;
    Emit(line);
  } else if (in_script_) {
    ScriptLine(line);
  } else {
    HtmlLine(line);
  }
}

// As Line gives a line of "<%" or "%>", without looking for them.
void IndentationPass::DelimiterLine(bool opening) {
  in_script_ = opening;
  if (opening && options_.html == HtmlLayout::Keep) {
    KeptOpening();
  } else {
    next_.DelimiterLine(Prefix(), opening);
  }
}

// The script block stands where its opening line stood, and its lines in from there.
void IndentationPass::KeptOpening() {
  anchor_.assign(input_indent_);
  next_.DelimiterLine(anchor_, true);
}

// The anchor of a kept script block, then the levels.
// Most lines have no anchor: their way calls nothing but the next stage.
inline std::string_view IndentationPass::Prefix() {
  return anchor_.empty() ? level_prefix_ : AnchoredPrefix();
}

std::string_view IndentationPass::AnchoredPrefix() {
  prefix_.assign(anchor_);
  prefix_ += level_prefix_;
  return prefix_;
}

// Most lines move no level: the prefix of the levels is cut again only when one moves.
void IndentationPass::SetScriptLevel(int level) {
  if (level == script_level_) return;
  script_level_ = level;
  level_prefix_ = LevelPrefix();
}

void IndentationPass::SetHtmlLevel(int level) {
  if (level == html_level_) return;
  html_level_ = level;
  level_prefix_ = LevelPrefix();
}

void IndentationPass::Emit(std::string_view line) {
  next_.Line(Prefix(), line);
}

void IndentationPass::Emit(std::string_view line, std::string_view appended) {
  next_.Line(Prefix(), line, appended);
}

inline void IndentationPass::MoveAndEmit(std::string_view line, std::string_view closing,
                                         Moves moves) {
  SetScriptLevel(script_level_ - moves.closes);
  if (closing.empty()) {
    Emit(line);
  } else {
    Emit(line, closing);
  }
  SetScriptLevel(std::max(script_level_ + moves.opens, 0));
}

// The one-line If test looks at the code before any comment, and " end if" goes there. A
// comment that follows the code directly ("b:REM") is kept apart from it by a blank. The
// signature takes the blanks between code and comment in too; the Then test looks past them.
void IndentationPass::ScriptLine(std::string_view line) {
  if (!line.empty() && line.size() <= ScriptLineMemo::kLongest) {
    ShortScriptLine(line);
    return;
  }
  ShortLineOutcome unused;  // a long line is not remembered
  if (line.size() < kWindowedLine) {
    // The form is read where it was written: a copy of it, read back at once in blocks, would
    // wait for its own writing.
    ScriptLineOfForm(line, ReadScriptLine(line, signature_buffer_), unused);
    return;
  }
  ScriptLineForm form;
  if (!WindowedScriptLine(line, form)) ScriptLineOfForm(line, form, unused);
}

// A short line met before comes to what it came to then.
void IndentationPass::ShortScriptLine(std::string_view line) {
  const ScriptLineMemo::Place place = memo_.Look(line);
  if (place.found) {
    const ShortLineOutcome& outcome = memo_.OutcomeAt(place);
    if (!outcome.closes_if) {
      MoveAndEmit(line, {}, outcome.moves);
      return;
    }
    const std::size_t code_end = CodeEnd(line, outcome.comment);
    CloseOneLineIf(line, code_end, outcome.comment);
    MoveAndEmit(line.substr(0, code_end), closing_, outcome.moves);
    return;
  }
  ShortLineOutcome outcome;
  if (ScriptLineOfForm(line, ReadScriptLine(line, signature_buffer_), outcome)) {
    memo_.Keep(place, line, outcome);
  }
}

// Gives what the line came to, unless its statements were split: then false. (The comment's
// place fits the outcome only on the short lines that are remembered.)
inline bool IndentationPass::ScriptLineOfForm(std::string_view line, const ScriptLineForm& form,
                                              ShortLineOutcome& outcome) {
  const std::size_t comment = form.comment;
  const std::size_t code_end = CodeEnd(line, comment);
  std::string_view code = line.substr(0, code_end);
  std::string_view signature = form.signature;
  // Its size is what ExtendedSignature keeps of the signature: the same either way.
  const std::string_view code_signature =
      ClosedCodeSignature(signature.substr(0, signature.size() - (comment - code_end)),
                          line.substr(code_end, comment - code_end), code_signature_);
  // On a long line, what a match at the end finds is kept apart from what the code's form finds
  // further back: a closed one-line If shares that part, and is matched again only at its end.
  const std::size_t form_size = code_signature.size() - 1;  // less the closing mark
  const std::size_t longest = script_.LongestEntry();
  const std::size_t tail =
      form_size > kLongForm && form_size > longest ? form_size - longest + 1 : 0;
  const std::uint64_t held_in_form = tail ? script_.Find(signature.substr(0, form_size)) : 0;
  std::uint64_t held = held_in_form | (tail ? script_.Find(signature.substr(tail))
                                            : script_.Find(signature, form.marks));
  const bool one_line_if =
      IsOneLineIf(code_signature, Bit(held, end_if_bit_), code_signature, code);
  std::string_view closing;
  if (one_line_if) {
    const std::string_view before_comment = CloseOneLineIf(line, code_end, comment);
    closing = closing_;
    line = line.substr(0, code_end);
    signature = ExtendedSignature(code_signature, before_comment, signature_buffer_);
    held = held_in_form | script_.Find(signature.substr(tail));
  }
  // The code holds a ":" where the line before its comment does: the rest is blanks, or the
  // words that close a one-line If.
  if (form.holds_colon) {
    if (one_line_if) {
      closed_.reserve(line.size() + closing.size());
      closed_.assign(line);
      closed_ += closing;
      line = closed_;
      closing = {};
      code = line.substr(0, code_end + kEndIfAppended.size());
    }
    if (SplitStatements(code)) {
      StatementsLine(line);
      return false;
    }
  }
  const Moves moves = MovesOf(signature, options_.doscript ? held : 0);
  MoveAndEmit(line, closing, moves);
  outcome = {moves, one_line_if, static_cast<std::uint8_t>(comment)};
  return true;
}

// A long line's signature is never written whole: its code's form is matched window by
// window, and only its first bytes and its end are kept, which is all the tests below read.
// False, with nothing done but the line read into form, for a line that needs its whole
// signature after all: one whose statements are split, or whose "Next" or "Else" is to be told
// apart from "Resume Next" or "Case Else"; and one whose form is short enough to be written
// whole anyway.
bool IndentationPass::WindowedScriptLine(std::string_view line, ScriptLineForm& form) {
  const std::size_t comment = CommentStart(line);
  if (std::memchr(line.data(), ':', comment) != nullptr) {
    form = ReadScriptLine(line, signature_buffer_);
    return false;
  }
  const std::size_t code_end = CodeEnd(line, comment);
  const std::size_t longest = script_.LongestEntry();
  const std::size_t keep = std::max(longest, LongFormReader::kHeadBytes);
  const LongFormEnds ends = long_form_.Read(line.substr(0, code_end), script_, keep);
  if (ends.whole) {
    // The form is in the window: the signature is written from it.
    char* const out =
        signature_buffer_.Room(ends.size + 4 * (comment - code_end) + 2 + kSignaturePadding);
    std::memcpy(out, ends.end.data(), ends.size);
    const std::string_view signature = ClosedSignature(
        out, WriteForm(line.substr(code_end, comment - code_end), true, out + ends.size));
    form = {comment, signature, MarksOf(signature), false};
    return false;
  }
  // The signature's end: the form's last bytes, the blanks before the comment, the closing
  // mark; matched from where an entry that the form's windows could not hold whole begins.
  char* const out = signature_buffer_.Room(keep + 4 * (comment - code_end) + 2 + kSignaturePadding);
  std::memcpy(out, ends.end.data(), keep);
  const std::string_view end_signature =
      ClosedSignature(out, WriteForm(line.substr(code_end, comment - code_end), true, out + keep));
  const std::string_view code_signature_end =
      ClosedCodeSignature(end_signature.substr(0, keep + 1),
                          line.substr(code_end, comment - code_end), code_signature_);
  const std::size_t from = keep + 1 - longest;
  std::uint64_t held = ends.held | script_.Find(end_signature.substr(from));
  const bool one_line_if =
      IsOneLineIf(ends.head, Bit(held, end_if_bit_), code_signature_end, line.substr(0, code_end));
  std::string_view closing;
  std::string_view signature_end = end_signature;
  if (one_line_if) {
    const std::string_view before_comment = CloseOneLineIf(line, code_end, comment);
    closing = closing_;
    signature_end = ExtendedSignature(code_signature_end, before_comment, signature_buffer_);
    held = ends.held | script_.Find(signature_end.substr(from));
  }
  if (NeedsWholeSignature(options_.doscript ? held : 0)) {
    form = ReadScriptLine(line, signature_buffer_);
    return false;
  }
  MoveAndEmit(one_line_if ? line.substr(0, code_end) : line, closing,
              MovesOf(ends.head, options_.doscript ? held : 0));
  return true;
}

// What closes a one-line If, and the rest of the line after it, goes into closing_, after the
// code: it is kept apart from the line, which may be long, and joined to it only when the
// statements are to be split. Returns its part before the comment, which the signature takes
// in: the closed line's comment is the same comment, moved, as the appended words and blank
// hold no quote, apostrophe or REM.
std::string_view IndentationPass::CloseOneLineIf(std::string_view line, std::size_t code_end,
                                                 std::size_t comment) {
  const std::string_view rest = line.substr(code_end);
  closing_.assign(kEndIfAppended);
  if (!rest.empty() && IsWordByte(static_cast<unsigned char>(rest.front()))) closing_ += ' ';
  const std::size_t before_comment = closing_.size() + (comment - code_end);
  closing_ += rest;
  return std::string_view(closing_).substr(0, before_comment);
}

// Whether the line's moves need the whole signature: "Next" after "Resume" and "Else" after
// "Case" are told apart by looking through it.
bool IndentationPass::NeedsWholeSignature(std::uint64_t held) const {
  return ((held & nexts_) != 0 && Bit(held, resume_next_bit_)) ||
         ((held & elses_) != 0 && Bit(held, case_else_bit_));
}

// The pieces of code between the ":" that stand outside string literals, trimmed, empty ones
// left out; from the first piece that begins with If on, the rest of the code is one
// statement (a one-line If keeps all its statements). False when the code holds no such ":".
bool IndentationPass::SplitStatements(std::string_view code) {
  statements_.clear();
  bool quoted = false;
  bool separated = false;
  std::size_t start = 0;
  for (std::size_t at = 0; at <= code.size(); ++at) {
    const char c = at < code.size() ? code[at] : ':';
    if (c == '"') quoted = !quoted;
    if (c != ':' || (quoted && at < code.size())) continue;
    separated |= at < code.size();
    const std::string_view piece = TrimBlanks(code.substr(start, at - start));
    start = at + 1;
    if (piece.empty()) continue;
    if (CodeSignature(piece, statement_signature_buffer_).starts_with(kIf)) {
      statements_.push_back(code.substr(piece.data() - code.data()));
      break;
    }
    statements_.push_back(piece);
  }
  return separated;
}

// Each statement moves the level as a line of its own would; a one-line If moves nothing.
// The prefix takes off what the first statement closes, and what each further one closes as
// long as all before it only closed ("End With : End Sub" stands where "Sub" and "With" did).
void IndentationPass::StatementsLine(std::string_view line) {
  int prefix_level = script_level_;
  int change = 0;
  bool only_closed = true;
  for (const std::string_view statement : statements_) {
    const std::string_view signature = CodeSignature(statement, signature_buffer_);
    const bool one_line_if = signature.starts_with(kIf) && !EndsWithThen(signature);
    const std::uint64_t held = options_.doscript && !one_line_if ? script_.Find(signature) : 0;
    const Moves moves = MovesOf(signature, held);
    if (only_closed) prefix_level -= moves.closes;
    only_closed = only_closed && moves.closes > 0 && moves.opens == 0;
    change += moves.opens - moves.closes;
  }
  const int level = script_level_;
  SetScriptLevel(prefix_level);
  Emit(line);
  SetScriptLevel(std::max(level + change, 0));
}

// The levels a line (or statement) closes before it and opens after it.
IndentationPass::Moves IndentationPass::MovesOf(std::string_view signature,
                                                std::uint64_t held) const {
  if (held == 0) return {0, 0};
  held = Counted(signature, held);
  int closes = CountFewBits(held & outdents_);
  if (Bit(held, end_if_bit_) && signature.starts_with(kIf)) --closes;
  return {closes, CountFewBits(Openings(held))};
}

// The entries held that count on this line: While and Until on a Do or Loop line belong to
// the loop; "Resume Next" closes no loop; "Case Else" and the Else of an If closed on its own
// line open and close nothing.
std::uint64_t IndentationPass::Counted(std::string_view signature, std::uint64_t held) const {
  if ((held & (loop_conditions_ | nexts_ | elses_)) == 0) return held;
  if (signature.starts_with(kDo) || signature.starts_with(kLoop)) held &= ~loop_conditions_;
  if ((held & nexts_) && Bit(held, resume_next_bit_) &&
      !HoldsOtherThanAfter(signature, kNext, kResume)) {
    held &= ~nexts_;
  }
  if (held & elses_) {
    const bool closed_if = signature.starts_with(kIf) && Bit(held, end_if_bit_);
    if (closed_if || (Bit(held, case_else_bit_) && !HoldsOtherThanAfter(signature, kElse, kCase))) {
      held &= ~elses_;
    }
  }
  return held;
}

// The indent entries held, but for those held as "End X" or "Exit X".
std::uint64_t IndentationPass::Openings(std::uint64_t held) const {
  const std::size_t first = outdent_count_;
  const std::size_t n = indent_count_;
  return (held >> first) & ~(held >> (first + n)) & ~(held >> (first + 2 * n)) & LowBits(n);
}

void IndentationPass::HtmlLine(std::string_view line) {
  switch (options_.html) {
    case HtmlLayout::Flat:
      Emit(line);
      return;
    case HtmlLayout::Tags:
      TagsLine(line);
      return;
    case HtmlLayout::Blocks:
      BlocksLine(line);
      return;
    case HtmlLayout::Keep:
      // The indentation the line came with; the empty first line of a document gets none.
      next_.Line(line.empty() ? std::string_view() : input_indent_, line);
      return;
  }
}

// The container tags move the HTML level by the keyword lists.
void IndentationPass::TagsLine(std::string_view line) {
  const std::string_view signature =
      CodeSignature(line.substr(0, CommentStart(line)), signature_buffer_);
  SetHtmlLevel(html_level_ - CountFewBits(html_closing_.Find(signature)));
  Emit(line);
  SetHtmlLevel(std::max(html_level_ + CountFewBits(html_opening_.Find(signature)), 0));
}

// A line stands at the depth of the blocks open before it, less those it ends before it opens
// one; the lines of a <script> or <style> body keep their own layout.
void IndentationPass::BlocksLine(std::string_view line) {
  const HtmlBlocks::Reading reading = blocks_.Read(line);
  std::string_view prefix;
  if (!reading.starts_in_body) {
    SetHtmlLevel(reading.stands_at);
    prefix = level_prefix_;
  } else if (reading.begins_with_closing) {
    prefix = script_body_.OpeningPrefix();
  } else {
    prefix = script_body_.LinePrefix(input_indent_);
  }
  next_.Line(prefix, line);
  // A body opened on a line that began in one stands where that one did: taking the line's
  // own prefix would move each such body a level further in, without end.
  if (reading.opens_body && reading.starts_in_body) {
    script_body_.Reopen();
  } else if (reading.opens_body) {
    script_body_.Open(prefix);
  }
  SetHtmlLevel(blocks_.Depth());
}

// The HTML half, then the script half; each half is at most one unit string long.
std::string_view IndentationPass::LevelPrefix() const {
  const std::size_t most = UnitLength(options_.unit);
  auto half = [&](int level) {
    return level <= 0 ? 0 : std::min(most, static_cast<std::size_t>(level) * options_.width);
  };
  return std::string_view(prefix_unit_).substr(0, half(html_level_) + half(script_level_));
}

}  // namespace quellin
