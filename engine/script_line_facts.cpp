#include "script_line_facts.h"

#include <algorithm>
#include <cstring>

#include "form_writing.h"
#include "restoring.h"
#include "restoring_marks.h"

namespace quellin {

static_assert(kSignaturePadding >= KeywordMatcher::kPadding);

namespace {

// "\263" is the boundary mark, byte 0xB3.
constexpr std::string_view kIf = "\263IF\263";

enum class ThenEnding { No, Yes, Unknown };

// "Then" closes the signature as a word of its own: a block If. A number just before it ends
// there ("n = 1Then"); a name does not ("x1Then" is a name). Where the signature is the end of
// a longer one, digits up to its start leave it unknown.
ThenEnding EndsWithThen(std::string_view signature, bool whole) {
  constexpr std::string_view kThen = "THEN\263";
  if (signature.size() < kThen.size() + 1 || !signature.ends_with(kThen)) return ThenEnding::No;
  std::size_t before = signature.size() - kThen.size();
  while (before > 0 && signature[before - 1] >= '0' && signature[before - 1] <= '9') --before;
  if (before == 0) return whole ? ThenEnding::Yes : ThenEnding::Unknown;
  return IsWordByte(static_cast<unsigned char>(signature[before - 1])) ? ThenEnding::No
                                                                       : ThenEnding::Yes;
}

// A "_" that ends the code continues the statement, unless it ends a name ("a_").
bool EndsWithContinuation(std::string_view code) {
  return !code.empty() && code.back() == '_' &&
         (code.size() == 1 || !IsWordByte(static_cast<unsigned char>(code[code.size() - 2])));
}

// "If" begins the code, which neither holds "End If" nor ends with "Then" or a continuation.
bool IsOneLineIf(std::string_view code_head, bool holds_end_if, ThenEnding then_ending,
                 std::string_view code) {
  return code_head.starts_with(kIf) && !holds_end_if && then_ending == ThenEnding::No &&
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
// The closed copy is padded as a signature in a buffer is, to be matched in blocks.
std::string_view ClosedCodeSignature(std::string_view signature, std::string_view gap,
                                     std::string& closed) {
  if (gap.empty() || gap.front() != '\t') return signature;
  closed.assign(signature.substr(0, signature.size() - 1)) += kBoundary;
  closed.append(kSignaturePadding, '\0');
  return std::string_view(closed).substr(0, signature.size());
}

std::uint64_t LowBits(std::size_t count) {
  return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

}  // namespace

ScriptLineReader::ScriptLineReader(const IndentKeywords& keywords, const EngineTuning& tuning,
                                   std::string_view end_if)
    : keywords_(keywords), tuning_(tuning), end_if_(end_if), long_form_(tuning.window_piece) {}

ScriptLineFacts ScriptLineReader::Read(std::string_view line) {
  const bool short_line = tuning_.remember_short_lines && !line.empty() &&
                          line.size() <= ScriptLineMemo::kLongest;
  if (!short_line) return ReadAnew(line);
  if (tuning_.read_short_lines_twice) Remembered(line);
  return Remembered(line);
}

// Where the code holds no "if", in any case, its form holds no "IF" either: the line is no
// one-line If and holds no "endif", and what is written of it is the line as it came. A line
// that does not go on with an open statement begins one only where it continues.
ScriptLineFacts ScriptLineReader::ReadInStatement(std::string_view line, bool further) {
  if (!tuning_.read_statement_lines_lightly) return Read(line);
  const std::size_t comment = CommentStart(line);
  const std::string_view code = line.substr(0, CodeEnd(line, comment));
  const bool continues = EndsWithContinuation(code);
  if (!further && !continues) return Read(line);
  for (const char f : {'f', 'F'}) {
    for (std::size_t at = code.find(f, 1); at != std::string_view::npos;
         at = code.find(f, at + 1)) {
      if ((code[at - 1] | 0x20) == 'i') return Read(line);
    }
  }
  one_statement_ = {};
  return {line, code.size(), comment, line, {}, {&one_statement_, 1}, continues};
}

// A short line met before comes to the facts it came to then, where those are few numbers.
ScriptLineFacts ScriptLineReader::Remembered(std::string_view line) {
  const ScriptLineMemo::Place place = memo_.Look(line);
  if (place.found) {
    const RememberedFacts& kept = memo_.FactsAt(place);
    one_statement_ = kept.moves;
    return {line, kept.code_end, kept.comment, line, {}, {&one_statement_, 1}, kept.continues};
  }
  const ScriptLineFacts facts = ReadAnew(line);
  const bool plain = facts.text.data() == line.data() && facts.appended.empty() &&
                     facts.statements.size() == 1;
  if (plain) {
    memo_.Keep(place, line,
               {facts.statements.front(), static_cast<std::uint8_t>(facts.code_end),
                static_cast<std::uint8_t>(facts.comment), facts.continues});
  }
  return facts;
}

// A line whose code holds an "endif" that the restoring writes "end if" is read as so written:
// its restored words close what a written "End If" would, and a second run finds the same.
ScriptLineFacts ScriptLineReader::ReadAnew(std::string_view line) {
  ScriptLineFacts facts;
  if (ReadLine(line, facts) == Outcome::Done) return facts;
  return ReadRestored(WithEndIfsRestored(line, end_if_, restored_) ? std::string_view(restored_)
                                                                  : line);
}

// Only the letters of an "endif" outside literals can be one the restoring writes, and a whole
// line's signature holds them, upper-cased, where they stand outside literals: "F" is rare
// enough there to look for first. The end of a long line's signature does not hold them all,
// and its code is looked through.
bool ScriptLineReader::MayHoldEndif(const SignatureView& view, std::string_view code_signature,
                                    std::string_view code) {
  if (!view.whole) {
    for (std::size_t at = 0; at < code.size(); ++at) {
      if (RestoringMarks::IsEndifAt(code, at)) return true;
    }
    return false;
  }
  // The closing mark, and the mark and four letters before an "F", are no "F".
  if (code_signature.size() < 7) return false;
  const char* const begin = code_signature.data();
  const char* const end = begin + code_signature.size() - 1;
  for (const char* f = begin + 5; f < end; ++f) {
    f = static_cast<const char*>(std::memchr(f, 'F', static_cast<std::size_t>(end - f)));
    if (f == nullptr) return false;
    if (std::memcmp(f - 4, "ENDI", 4) == 0) return true;
  }
  return false;
}

ScriptLineFacts ScriptLineReader::ReadRestored(std::string_view line) {
  ScriptLineFacts facts;
  reading_restored_ = true;
  ReadLine(line, facts);
  reading_restored_ = false;
  return facts;
}

ScriptLineReader::Outcome ScriptLineReader::ReadLine(std::string_view line,
                                                     ScriptLineFacts& facts) {
  if (line.size() >= tuning_.windowed_line) {
    const Outcome outcome = ReadWindowed(line, facts);
    if (outcome != Outcome::NeedsWholeSignature) return outcome;
  }
  // The form is read where it was written: a copy of it, read back at once in blocks, would
  // wait for its own writing.
  return ReadWhole(line,
                   tuning_.read_in_blocks ? ReadScriptLine(line, signature_buffer_)
                                          : ReadScriptLineInParts(line, signature_buffer_),
                   facts);
}

ScriptLineReader::Outcome ScriptLineReader::ReadWhole(std::string_view line,
                                                      const ScriptLineForm& form,
                                                      ScriptLineFacts& facts) {
  const std::string_view signature = form.signature;
  const std::size_t gap = form.comment - CodeEnd(line, form.comment);
  // Its size is what ExtendedSignature keeps of the signature: the same either way.
  const std::size_t form_size = signature.size() - gap - 1;  // less the closing mark
  // On a long line, what a match at the end finds is kept apart from what the code's form finds
  // further back: a closed one-line If shares that part, and is matched again only at its end.
  const std::size_t longest = keywords_.LongestScriptEntry();
  const std::size_t tail =
      form_size > tuning_.long_form && form_size > longest ? form_size - longest + 1 : 0;
  const SignatureView view{
      .head = signature,
      .end = signature,
      .code_part = signature.size() - gap,
      .match_from = tail,
      .held_before = tail ? keywords_.FindScript(signature.substr(0, form_size)) : 0,
      .marks = form.marks,
      .whole = true,
  };
  return ReadSignature(line, form.comment, view, facts, form.holds_colon);
}

// A long line's signature is never written whole: its code's form is matched window by
// window, and only its first bytes and its end are kept, which is all the one-line If test and
// the moves read. False, with nothing read, for a line that needs its whole signature after
// all (NeedsWholeSignature): one whose statements may be split, or whose "Next" or "Else" is to
// be told apart from "Resume Next" or "Case Else". One whose form is short enough is written
// whole from the window.
ScriptLineReader::Outcome ScriptLineReader::ReadWindowed(std::string_view line,
                                                         ScriptLineFacts& facts) {
  const std::size_t comment = CommentStart(line);
  if (std::memchr(line.data(), ':', comment) != nullptr) return Outcome::NeedsWholeSignature;
  const std::size_t code_end = CodeEnd(line, comment);
  const std::string_view gap = line.substr(code_end, comment - code_end);
  const std::size_t longest = keywords_.LongestScriptEntry();
  const std::size_t keep = std::max(longest, LongFormReader::kHeadBytes);
  const LongFormEnds ends =
      long_form_.Read(line.substr(0, code_end), keywords_.ScriptMatcher(), keep);
  if (ends.whole) {
    // The form is in the window: the signature is written from it.
    char* const out = signature_buffer_.Room(ends.size + 4 * gap.size() + 2 + kSignaturePadding);
    std::memcpy(out, ends.end.data(), ends.size);
    const std::string_view signature =
        ClosedSignature(out, WriteForm(gap, true, out + ends.size));
    return ReadWhole(line, {comment, signature, MarksOf(signature), false}, facts);
  }
  // The signature's end: the form's last bytes, the blanks before the comment, the closing
  // mark; matched from where an entry that the form's windows could not hold whole begins.
  char* const out = signature_buffer_.Room(keep + 4 * gap.size() + 2 + kSignaturePadding);
  std::memcpy(out, ends.end.data(), keep);
  const SignatureView view{
      .head = ends.head,
      .end = ClosedSignature(out, WriteForm(gap, true, out + keep)),
      .code_part = keep + 1,
      .match_from = keep + 1 - longest,
      .held_before = ends.held,
      .marks = 0,
      .whole = false,
  };
  return ReadSignature(line, comment, view, facts, false);
}

// The one sequence every way of reading a line ends in: the code's end, the one-line If test
// and its closing, the statements, the moves.
ScriptLineReader::Outcome ScriptLineReader::ReadSignature(std::string_view line,
                                                          std::size_t comment,
                                                          const SignatureView& view,
                                                          ScriptLineFacts& facts, bool may_split) {
  const std::size_t code_end = CodeEnd(line, comment);
  const std::string_view code = line.substr(0, code_end);
  const std::string_view code_signature = ClosedCodeSignature(
      view.end.substr(0, view.code_part), line.substr(code_end, comment - code_end),
      code_signature_);
  if (!reading_restored_ && MayHoldEndif(view, code_signature, code)) {
    return Outcome::EndifToRestore;
  }
  // The keywords are those of the code alone: the blanks and TABs before a comment hide none.
  const bool marks_known = view.whole && view.match_from == 0 &&
                           code_signature.data() == view.end.data() && view.marks != 0;
  std::uint64_t held =
      view.held_before |
      (marks_known
           ? keywords_.FindScript(code_signature, view.marks & LowBits(code_signature.size()))
           : keywords_.FindScript(code_signature.substr(view.match_from)));
  const ThenEnding then_ending = EndsWithThen(code_signature, view.whole);
  if (then_ending == ThenEnding::Unknown) return Outcome::NeedsWholeSignature;
  const bool one_line_if = IsOneLineIf(view.whole ? code_signature : view.head,
                                       keywords_.HoldsEndIf(held), then_ending, code);
  std::string_view signature = code_signature;
  std::string_view appended;
  if (one_line_if) {
    CloseOneLineIf(line, code_end);
    appended = closing_;
    signature = ExtendedSignature(code_signature, kOneLineIfClosing, signature_buffer_);
    held = view.held_before | keywords_.FindScript(signature.substr(view.match_from));
  }
  if (!view.whole && keywords_.NeedsWholeSignature(held)) return Outcome::NeedsWholeSignature;
  // The code holds a ":" where the line before its comment does: the rest is blanks, or the
  // words that close a one-line If.
  if (may_split) {
    std::string_view split_code = code;
    if (one_line_if) {
      closed_.reserve(code_end + appended.size());
      closed_.assign(code);
      closed_ += appended;
      split_code = std::string_view(closed_).substr(0, code_end + kOneLineIfClosing.size());
    }
    if (SplitStatements(split_code)) {
      ReadStatements();
      facts = {line, code_end, comment, one_line_if ? code : line, appended, statement_moves_,
               EndsWithContinuation(code)};
      return Outcome::Done;
    }
  }
  one_statement_ = keywords_.MovesOf(view.whole ? signature : view.head, held);
  facts = {line, code_end, comment, one_line_if ? code : line, appended, {&one_statement_, 1},
           EndsWithContinuation(code)};
  return Outcome::Done;
}


// What closes a one-line If, and the rest of the line after it, goes into closing_, after the
// code: it is kept apart from the line, which may be long. The closed line's comment is the
// same comment, moved, as the appended words and blank hold no quote, apostrophe or REM.
void ScriptLineReader::CloseOneLineIf(std::string_view line, std::size_t code_end) {
  const std::string_view rest = line.substr(code_end);
  closing_.assign(kOneLineIfClosing);
  if (!rest.empty() && IsWordByte(static_cast<unsigned char>(rest.front()))) closing_ += ' ';
  closing_ += rest;
}

// The pieces of code between the ":" that stand outside string literals, trimmed, empty ones
// left out; from the first piece that begins with If on, the rest of the code is one
// statement (a one-line If keeps all its statements). False when the code holds no such ":".
bool ScriptLineReader::SplitStatements(std::string_view code) {
  statement_texts_.clear();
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
      statement_texts_.push_back(code.substr(piece.data() - code.data()));
      break;
    }
    statement_texts_.push_back(piece);
  }
  return separated;
}

// Each statement moves the level as a line of its own would; a one-line If moves nothing.
void ScriptLineReader::ReadStatements() {
  statement_moves_.clear();
  for (const std::string_view statement : statement_texts_) {
    const std::string_view signature = CodeSignature(statement, signature_buffer_);
    const bool one_line_if =
        signature.starts_with(kIf) && EndsWithThen(signature, true) == ThenEnding::No;
    const std::uint64_t held = one_line_if ? 0 : keywords_.FindScript(signature);
    statement_moves_.push_back(keywords_.MovesOf(signature, held));
  }
}

}  // namespace quellin
