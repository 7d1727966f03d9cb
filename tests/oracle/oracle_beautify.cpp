// The run, step by step, on the 16-bit line list.
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "oracle.h"
#include "page_reading.h"
#include "text_rules.h"
#include "unit_line_list.h"

namespace quellin {

namespace {

using oracle::Copy;
using oracle::Length;
using oracle::Pos;
using oracle::ReplaceMode;
using oracle::Rest;
using oracle::Tagged;
using oracle::U;
using oracle::Unit;
using oracle::UnitLineList;
using oracle::Units;

const std::string kMark = "\xB3";
const std::string kIfHead = kMark + "IF" + kMark;
const std::string kEndIf = kMark + "END" + kMark + "IF";
const std::string kDoHead = kMark + "DO" + kMark;
const std::string kLoopHead = kMark + "LOOP" + kMark;
const std::string kWhile = kMark + "WHILE" + kMark;
const std::string kUntil = kMark + "UNTIL" + kMark;
const std::string kLoopWhile = kMark + "LOOP" + kMark + "WHILE" + kMark;
const std::string kThenEnd = "THEN" + kMark;
const std::string kNext = kMark + "NEXT" + kMark;
const std::string kElse = kMark + "ELSE" + kMark;

// Where blank lines are kept, a blank input line becomes this one unit, which no rule trims,
// matches or removes; each run of them becomes one empty line at the end.
constexpr Unit kBlankLine = 0x3B0;
// Where one-line blocks are kept, a line that is one script block becomes this unit followed by
// the block's code, which no later rule splits.
constexpr Unit kOneLineBlock = 0x3B1;

const Units kOpenShield = Tagged("%%<<<<=");

// What an "endif" is written as: "end if", in the keywords' case.
const char* EndIfWords(KeywordCase keyword_case) {
  return keyword_case == KeywordCase::Pascal  ? "End If"
         : keyword_case == KeywordCase::Upper ? "END IF"
                                              : "end if";
}
const Units kCloseShield = Tagged(">>>>%%");

// The page read from its start as the ASP engine reads it: outside script, a "<%" opens a
// block that the next "%>" ends (not the "%" of a "<%>"), and every "<%" inside a block is
// text. A block opened by "<%=" that some "%>" closes (the first one after it, a "<%>"'s too)
// becomes a shield: its brackets are shielded, and each "<%" inside it is marked plain.
void ShieldOutputExpressions(UnitLineList& list) {
  const Units t = list.Text();
  Units result;
  bool in_block = false;
  for (int p = 1; p <= Length(t);) {
    if (in_block && Copy(t, p, 2) == U("%>")) {
      in_block = false;
      result += U("%>");
      p += 2;
    } else if (!in_block && Copy(t, p, 3) == U("<%=") && Pos(U("%>"), t, p + 3) > 0) {
      int close = Pos(U("%>"), t, p + 3);
      Units inside = Copy(t, p + 3, close - p - 3);
      for (int q = Pos(U("<%"), inside); q > 0; q = Pos(U("<%"), inside, q + 2)) {
        inside[q] += oracle::kPlain;
      }
      result += kOpenShield + inside + kCloseShield;
      p = close + 2;
    } else if (Copy(t, p, 2) == U("<%")) {
      in_block = true;
      result += U("<%");
      p += 2;
    } else {
      result += t[p - 1];
      ++p;
    }
  }
  list.SetText(result);
}

Units Trim(const Units& line) {
  int first = 1;
  int last = Length(line);
  while (first <= last && oracle::IsTrimmable(line[first - 1])) ++first;
  while (last >= first && oracle::IsTrimmable(line[last - 1])) --last;
  return Copy(line, first, last - first + 1);
}

void TrimEveryLine(UnitLineList& list) {
  int count = list.Count();
  for (int i = 0; i < count; ++i) list.Put(i, Trim(list.Get(i)));
}

void ApplyAll(UnitLineList& list, const Units& find, const Units& replacement) {
  list.SetText(oracle::ReplaceAll(list.Text(), find, replacement));
}

// Quotes are counted from the start of each line: no string literal runs over a line end.
void ApplyOutsideQuotesPerLine(UnitLineList& list, const Units& find, const Units& replacement,
                               ReplaceMode mode = {}) {
  int count = list.Count();
  for (int i = 0; i < count; ++i) {
    list.Put(i, oracle::ReplaceOutsideQuotes(list.Get(i), find, replacement, mode));
  }
}

// Stands for a kept literal while a piece is evened out: no rule matches it.
constexpr Unit kKeptLiteral = 0x400;

// The white-space rules on one piece of a line, quotes counted from its start.
Units CollapsePiece(Units piece, Encoding encoding) {
  if (encoding == Encoding::Utf8) {
    piece = oracle::ReplaceOutsideQuotes(piece, U("\xC2\xB3\xC2\xB3"), U("\xC2\xB3"),
                                         {.case_blind = false});
  } else {
    piece = oracle::ReplaceOutsideQuotes(piece, U("\xB3\xB3"), U("\xB3"));
  }
  piece = oracle::ReplaceOutsideQuotes(piece, U("\t"), U(" "));
  for (int run : {28, 14, 10, 7, 2}) {
    piece = oracle::ReplaceOutsideQuotes(piece, Units(run, ' '), U(" "));
  }
  return piece;
}

// Whether the split cuts the line at units p and p+1: a "<%" not followed by "=" or "@", or a
// "%>", whether an attribute value holds it or not.
bool SplitAt(const Units& line, int p) {
  auto percent = [&](int at) {
    return at <= Length(line) && (line[at - 1] == '%' || line[at - 1] == oracle::kPercentInLiteral);
  };
  if (p + 1 > Length(line)) return false;
  if (line[p - 1] == '<' && percent(p + 1)) return Pos(Copy(line, p + 2, 1), U("=@")) == 0;
  return percent(p) && line[p] == '>';
}

// A trimmed line evened out. Each piece that the split will cut the line into (at every "<%"
// not followed by "=" or "@", and at every "%>": the delimiters left are those that open or
// close script; none with script throughout) is evened out on its own, as the line it
// becomes, quotes counted from its start. From a piece, each kept literal (its first and last
// position in the line) is taken out first, standing as one unit that no rule matches, so that
// its quotes count for nothing, and put back after.
Units EvenOutLine(const Units& line, const std::vector<std::pair<int, int>>& kept,
                  Encoding encoding, bool script_throughout) {
  Units result;
  Units piece;
  std::vector<Units> literals;
  auto flush = [&] {
    std::size_t next = 0;
    for (Unit u : CollapsePiece(piece, encoding)) {
      if (u == kKeptLiteral) {
        result += literals[next++];
      } else {
        result.push_back(u);
      }
    }
    piece.clear();
    literals.clear();
  };
  std::size_t next_kept = 0;
  for (int p = 1; p <= Length(line);) {
    if (next_kept < kept.size() && kept[next_kept].first == p) {
      int last = kept[next_kept++].second;
      literals.push_back(Copy(line, p, last - p + 1));
      piece.push_back(kKeptLiteral);
      p = last + 1;
    } else if (!script_throughout && SplitAt(line, p)) {
      flush();
      result += Copy(line, p, 2);
      p += 2;
    } else {
      piece.push_back(line[p - 1]);
      ++p;
    }
  }
  flush();
  return result;
}

// The comment of a line wholly in script keeps its bytes: every unit after its apostrophe or
// REM is tagged as plain, so that no rule of evening out and no "endif" rule sees it, while
// the comment still starts where it did.
void KeepScriptComments(UnitLineList& list, const std::vector<oracle::LineReading>& readings) {
  for (int i = 0; i < list.Count(); ++i) {
    if (!readings[i].wholly_script) continue;
    Units line = list.Get(i);
    int comment = oracle::CommentStart(line);
    if (comment == Length(line)) continue;
    int start = comment + (line[comment] == '\'' ? 1 : 3);
    for (int k = start; k < Length(line); ++k) {
      if (line[k] <= 0xFF) line[k] += oracle::kPlain;
    }
    list.Put(i, line);
  }
}

// Every line evened out; the kept literals are those the reading found, moved by what the
// trim took from the line's start.
void CollapseWhiteSpace(UnitLineList& list, Encoding encoding,
                        const std::vector<oracle::LineReading>& readings,
                        const std::vector<int>& trimmed_from_start, bool script_throughout) {
  for (int i = 0; i < list.Count(); ++i) {
    Units line = list.Get(i);
    std::vector<std::pair<int, int>> kept;
    for (auto [first, last] : readings[i].kept) {
      first = std::max(first - trimmed_from_start[i], 1);
      last = std::min(last - trimmed_from_start[i], Length(line));
      if (first <= last) kept.push_back({first, last});
    }
    list.Put(i, EvenOutLine(line, kept, encoding, script_throughout));
  }
}

// For each line, how many units the trim takes from its start.
std::vector<int> TrimmedFromStart(const UnitLineList& list) {
  std::vector<int> counts;
  for (int i = 0; i < list.Count(); ++i) {
    Units line = list.Get(i);
    int n = 0;
    while (n < Length(line) && oracle::IsTrimmable(line[n])) ++n;
    counts.push_back(n);
  }
  return counts;
}

void MarkBlankLines(UnitLineList& list) {
  for (int i = 0; i < list.Count(); ++i) {
    const Units line = list.Get(i);
    if (std::all_of(line.begin(), line.end(), [](Unit u) { return u == ' ' || u == '\t'; })) {
      list.Put(i, Units(1, kBlankLine));
    }
  }
}

// Whether units p and p+1 of the line are a delimiter (its "%" not marked plain).
bool DelimiterAt(const Units& line, int p, std::string_view delimiter) {
  return Copy(line, p, 2) == U(delimiter);
}

// A line that is "<%" + code + "%>" with no other delimiter, its code not empty and not
// beginning "=" or "@", becomes the block's mark and its trimmed code. A "<%@" whose "%>" is
// on its line gets both "%" marked plain: the directive stays one line, read as HTML.
void MarkOneLineBlocks(UnitLineList& list) {
  for (int i = 0; i < list.Count(); ++i) {
    Units line = list.Get(i);
    int n = Length(line);
    // The "%" of a "<%>" is the opening's.
    int delimiters = 0;
    for (int p = 1; p < n; ++p) {
      if (DelimiterAt(line, p, "<%")) {
        ++delimiters;
        ++p;
      } else if (DelimiterAt(line, p, "%>")) {
        ++delimiters;
      }
    }
    Units code = Trim(Copy(line, 3, n - 4));
    if (delimiters == 2 && n >= 5 && DelimiterAt(line, 1, "<%") && DelimiterAt(line, n - 1, "%>") &&
        line[2] != '=' && line[2] != '@' && !code.empty()) {
      list.Put(i, Units(1, kOneLineBlock) + code);
      continue;
    }
    for (int p = Pos(U("<%@"), line); p > 0; p = Pos(U("<%@"), line, p + 1)) {
      int close = Pos(U("%>"), line, p + 3);
      if (close == 0) break;
      line[p] = static_cast<Unit>('%' + oracle::kPlain);
      line[close - 1] = static_cast<Unit>('%' + oracle::kPlain);
    }
    list.Put(i, line);
  }
}

// A run of marked lines between two other lines becomes one empty line; the others go.
void KeepOneEmptyLinePerRun(UnitLineList& list) {
  std::vector<Units> kept;
  bool run = false;
  for (int i = 0; i < list.Count(); ++i) {
    Units line = list.Get(i);
    if (line == Units(1, kBlankLine)) {
      run = !kept.empty();
      continue;
    }
    if (run) kept.emplace_back();
    run = false;
    kept.push_back(std::move(line));
  }
  list.Clear();
  for (Units& line : kept) list.Add(std::move(line));
}

// Every line trimmed; empty lines go, the first line of the document too.
void DropEmptyLines(UnitLineList& list) {
  TrimEveryLine(list);
  std::vector<Units> kept;
  for (int i = 0; i < list.Count(); ++i) {
    if (!list.Get(i).empty()) kept.push_back(list.Get(i));
  }
  list.Clear();
  for (Units& line : kept) list.Add(std::move(line));
}

// Every "<%" followed by a byte other than a blank, "=", "@", CR or LF becomes CR LF "<% " CR LF,
// left to right, once each.
void SplitOpeningsBeforeCode(UnitLineList& list) {
  Units t = list.Text();
  Units result;
  for (int p = 1; p <= Length(t);) {
    bool opening = Copy(t, p, 2) == U("<%") && p + 2 <= Length(t);
    if (opening && Pos(Copy(t, p + 2, 1), U(" =@\r\n")) == 0) {
      result += U("\r\n<% \r\n");
      p += 2;
    } else {
      result += t[p - 1];
      ++p;
    }
  }
  list.SetText(result);
}

// A block held in an attribute value: a line break after its "<%" and before its "%>", the
// blanks and control bytes beside the break dropped, so that the brackets stay with the value.
void SplitBlocksInLiterals(UnitLineList& list) {
  const Units t = list.Text();
  const Units in_value(1, oracle::kPercentInLiteral);
  Units result;
  auto trimmable = [](Unit u) { return oracle::IsTrimmable(u) && u != '\r' && u != '\n'; };
  for (int p = 1; p <= Length(t); ++p) {
    if (t[p - 1] == oracle::kPercentInLiteral && p > 1 && t[p - 2] == '<') {
      result += in_value + U("\r\n");
      while (p < Length(t) && trimmable(t[p])) ++p;
    } else if (t[p - 1] == oracle::kPercentInLiteral) {
      while (!result.empty() && trimmable(result.back())) result.pop_back();
      result += U("\r\n") + in_value;
    } else {
      result += t[p - 1];
    }
  }
  list.SetText(result);
}

void SplitDelimiters(UnitLineList& list) {
  ApplyAll(list, U("<% "), U("\r\n<% \r\n"));
  SplitOpeningsBeforeCode(list);
  ApplyAll(list, U("<%\r\n"), U("\r\n<% \r\n"));
  ApplyAll(list, U("%>"), U("\r\n%>\r\n"));
  ApplyAll(list, U("<%\r\n"), U("\r\n<% \r\n"));
  SplitBlocksInLiterals(list);
  ApplyAll(list, U("\r\n\r\n"), U("\r\n"));
  DropEmptyLines(list);
}

// The blanks and TABs each line begins with.
std::vector<Units> LeadingBlanks(const UnitLineList& list) {
  std::vector<Units> blanks;
  for (int i = 0; i < list.Count(); ++i) {
    Units line = list.Get(i);
    int n = 0;
    while (n < Length(line) && (line[n] == ' ' || line[n] == '\t')) ++n;
    blanks.push_back(Copy(line, 1, n));
  }
  return blanks;
}

bool Holds(const Units& signature, const std::string& entry) {
  return Pos(U(entry), signature) > 0;
}

bool HoldsEndIf(const Units& signature) {
  return Holds(signature, kEndIf);
}

// With script throughout, delimiters are plain text: only empty lines go.
void DropEmptyLinesOnly(UnitLineList& list) {
  ApplyAll(list, U("\r\n\r\n"), U("\r\n"));
  DropEmptyLines(list);
}

// Each line after the delimiter split is a piece of exactly one input line: splitting every
// input line on its own gives the same lines. Returns, for each line of split, the blanks
// and TABs its input line began with.
std::vector<Units> PieceIndents(const UnitLineList& input, const std::vector<Units>& blanks,
                                const UnitLineList& split, bool script_throughout) {
  std::vector<Units> indents;
  for (int i = 0; i < input.Count(); ++i) {
    UnitLineList pieces;
    pieces.Add(input.Get(i));
    if (script_throughout) {
      DropEmptyLinesOnly(pieces);
    } else {
      SplitDelimiters(pieces);
    }
    for (int k = 0; k < pieces.Count(); ++k) {
      if (pieces.Get(k).empty()) continue;
      int at = static_cast<int>(indents.size());
      if (at >= split.Count() || split.Get(at) != pieces.Get(k)) {
        throw std::logic_error("a line of the split is no piece of one input line");
      }
      indents.push_back(blanks[i]);
    }
  }
  if (static_cast<int>(indents.size()) != split.Count()) {
    throw std::logic_error("the split holds lines that no input line gives");
  }
  return indents;
}

bool BeginsWith(const Units& s, std::string_view head) {
  return Copy(s, 1, static_cast<int>(head.size())) == U(head);
}

// Whether entry occurs in s at a place where the bytes before it are not `after`.
bool HoldsOtherThanAfter(const Units& s, const std::string& entry, const std::string& after) {
  int n = static_cast<int>(after.size());
  for (int p = Pos(U(entry), s); p > 0; p = Pos(U(entry), s, p + 1)) {
    if (p - 1 < n || Copy(s, p - n, n) != U(after)) return true;
  }
  return false;
}

class IndentationPass {
 public:
  // indents: for each line, the blanks and TABs its input line began with.
  IndentationPass(const BeautifySettings& s, bool script_throughout, std::vector<Units> indents)
      : settings_(s), script_throughout_(script_throughout), indents_(std::move(indents)) {
    unit_ = s.indent.unit == IndentUnit::Tab ? Units(80, '\t') : Units(129, ' ');
    width_ = s.indent.width;
  }

  void Run(UnitLineList& list) {
    in_script_ = script_throughout_;
    list_ = &list;
    int count = list.Count();
    for (int i = 0; i < count; ++i) {
      Units line = list.Get(i);
      if (!IsScriptLine(line)) EndStatement();
      if (std::optional<Units> result = IndentLine(line, i)) list.Put(i, *result);
    }
    EndStatement();
  }

 private:
  // Whether IndentLine reads the line as a script line.
  bool IsScriptLine(const Units& line) const {
    if (!line.empty() &&
        (line[0] == oracle::kVerbatimThenHtml || line[0] == oracle::kVerbatimThenScript ||
         line[0] == kBlankLine || line[0] == kOneLineBlock)) {
      return false;
    }
    if (script_throughout_) return true;
    return Pos(U("<%"), line) == 0 && Pos(U("%>"), line) == 0 &&
           (in_script_ || IsElementLine(line));
  }

  // Whether an HTML line is a line of a VBScript element's body: the body runs to the first
  // HTML line that holds "</script".
  bool IsElementLine(const Units& line) const {
    return in_element_ && !HoldsScriptClosingTag(line);
  }

  // A line's result, or none yet for a line of a statement continued over lines.
  std::optional<Units> IndentLine(Units line, int i) {
    // A kept blank line stands with no prefix and moves nothing.
    if (line == Units(1, kBlankLine)) return line;
    if (!line.empty() && line[0] == kOneLineBlock) return OneLineBlock(Rest(line, 2), i);
    // A verbatim line keeps its place and bytes; the walk goes on in what follows it.
    if (!line.empty() &&
        (line[0] == oracle::kVerbatimThenHtml || line[0] == oracle::kVerbatimThenScript)) {
      in_script_ = line[0] == oracle::kVerbatimThenScript;
      return line;
    }
    if (script_throughout_) return ScriptLine(line, i, Walk::Server);
    if (Pos(U("<%"), line) > 0) {
      in_script_ = true;
      if (settings_.html == HtmlLayout::Keep) {
        // W + line, and W becomes the anchor of the lines in script.
        anchor_ = indents_[i];
        return anchor_ + line;
      }
      return Prefix() + line;
    }
    if (Pos(U("%>"), line) > 0) {
      in_script_ = false;
      return Prefix() + line;
    }
    if (in_script_) return ScriptLine(line, i, Walk::Server);
    if (IsElementLine(line)) return ScriptLine(line, i, Walk::Element);
    Units result = HtmlLine(line, i);
    // The body of a VBScript element opened here nests in this line's prefix. With VBScript
    // indentation off it is HTML like any other.
    in_element_ = settings_.doscript && OpensVBScriptElement(EndIfsRestored(line));
    if (in_element_) {
      element_prefix_ = Copy(result, 1, Length(result) - Length(line));
      element_ = 0;
    }
    return result;
  }

  Units HtmlLine(const Units& line, int i) {
    switch (settings_.html) {
      case HtmlLayout::Flat:
        return Prefix() + line;
      case HtmlLayout::Tags:
        return TagsLine(line);
      case HtmlLayout::Blocks:
        return BlocksLine(line, indents_[i]);
      case HtmlLayout::Keep:
        return indents_[i] + line;
    }
    throw std::logic_error("no such HTML layout");
  }

  // The first <script> tag after the line's last "</script", if its ">" is on the line and a
  // language or type attribute names VBScript, leaves a VBScript element open.
  static bool OpensVBScriptElement(const Units& line) {
    int last_closing = 0;
    for (int p = 1; p <= Length(line); ++p) {
      if (ClosingTagAt(line, p, "SCRIPT")) last_closing = p;
    }
    for (int p = last_closing + 1; p <= Length(line); ++p) {
      if (line[p - 1] == '<' && NameAt(line, p + 1) == "SCRIPT") {
        return oracle::AttributesNameVBScript(line, p + 7);
      }
    }
    return false;
  }

  static bool HoldsScriptClosingTag(const Units& line) {
    for (int p = 1; p <= Length(line); ++p) {
      if (ClosingTagAt(line, p, "SCRIPT")) return true;
    }
    return false;
  }

  // Which levels a script line moves: the server's, or those of the VBScript element's body,
  // whose lines run in the browser and get nothing appended.
  enum class Walk { Server, Element };

  int& LevelOf(Walk walk) { return walk == Walk::Element ? element_ : script_; }

  // The element's body stands one level in from its opening line.
  Units PrefixIn(Walk walk, int level) const {
    if (walk == Walk::Server) return PrefixAt(level);
    return element_prefix_ + Copy(unit_, 1, width_) + Copy(unit_, 1, level * width_);
  }

  // A line whose code ends in a continuation starts, or goes on with, a statement continued
  // over lines: its result waits for the statement's last line. Without closing, a one-line
  // If is written as it came and moves the level as if closed; in an element's body it is
  // never closed. The line is read with its "endif"s as the restoring writes them.
  std::optional<Units> ScriptLine(const Units& unrestored, int i, Walk walk) {
    Units input = EndIfsRestored(unrestored);
    Units line = CloseOneLineIf(input);
    bool closes = settings_.close_one_line_ifs && walk == Walk::Server;
    const Units& written = closes ? line : input;
    Units code = CodeOf(line);
    if (EndsInContinuation(code) || !statement_lines_.empty()) {
      statement_walk_ = walk;
      statement_lines_.push_back(i);
      statement_written_.push_back(written);
      if (!statement_on_one_line_.empty()) statement_on_one_line_ += U(" ");
      if (EndsInContinuation(code)) {
        code.pop_back();
        while (!code.empty() && (code.back() == ' ' || code.back() == '\t')) code.pop_back();
        statement_on_one_line_ += code;
        return std::nullopt;
      }
      statement_on_one_line_ += code;
      EndStatement();
      return std::nullopt;
    }
    Placement p = Place(line, LevelOf(walk));
    Units result = PrefixIn(walk, p.prefix_level) + InKeywordCase(written);
    LevelOf(walk) = p.level_after;
    return result;
  }

  // A kept one-line block moves the level as a script line would; the walk stays in HTML.
  Units OneLineBlock(const Units& unrestored, int i) {
    Units code = EndIfsRestored(unrestored);
    Units closed = CloseOneLineIf(code);
    Placement p = Place(closed, script_);
    Units prefix = settings_.html == HtmlLayout::Keep ? indents_[i] : PrefixAt(p.prefix_level);
    script_ = p.level_after;
    const Units& written = settings_.close_one_line_ifs ? closed : code;
    return prefix + U("<% ") + InKeywordCase(written) + U(" %>");
  }

  // The first line of a continued statement stands and moves the level as the whole statement
  // written on one line would; each further line stands one level in from it.
  void EndStatement() {
    if (statement_lines_.empty()) return;
    Placement p = Place(CloseOneLineIf(statement_on_one_line_), LevelOf(statement_walk_));
    int further = settings_.doscript ? p.prefix_level + 1 : p.prefix_level;
    for (std::size_t k = 0; k < statement_lines_.size(); ++k) {
      list_->Put(statement_lines_[k],
                 PrefixIn(statement_walk_, k == 0 ? p.prefix_level : further) +
                     InKeywordCase(statement_written_[k]));
    }
    LevelOf(statement_walk_) = p.level_after;
    statement_lines_.clear();
    statement_written_.clear();
    statement_on_one_line_.clear();
  }

  // The line with the keywords of its code in the case asked, its comment as it came.
  Units InKeywordCase(const Units& line) const {
    if (settings_.keyword_case == KeywordCase::Keep) return line;
    Units code = CodeOf(line);
    return oracle::KeywordsInCase(code, settings_.keyword_case) + Rest(line, Length(code) + 1);
  }

  Units EndIfsRestored(const Units& line) const {
    return oracle::ReplaceOutsideQuotes(line, U("endif"), U(EndIfWords(settings_.keyword_case)),
                                        {.whole_word = true});
  }

  static Units CodeOf(const Units& line) {
    Units code = Copy(line, 1, oracle::CommentStart(line));
    while (!code.empty() && (code.back() == ' ' || code.back() == '\t')) code.pop_back();
    return code;
  }

  // The level a script line's prefix stands at, and the level after it.
  struct Placement {
    int prefix_level;
    int level_after;
  };

  // Where a line stands, and the level after it, when the level before it is `level`.
  Placement Place(const Units& line, int level) {
    std::vector<Units> statements = Statements(line);
    if (!statements.empty()) return PlaceStatements(statements, level);
    if (!settings_.doscript) return {level, level};
    // The keywords are those of the code alone: the blanks and TABs before a comment hide none.
    Units s = oracle::LineSignature(CodeOf(line));
    for (const std::string& entry : settings_.keywords.outdent) {
      if (Counts(s, entry)) --level;
    }
    if (BeginsWith(s, kIfHead) && HoldsEndIf(s)) ++level;
    int prefix_level = level;
    for (const std::string& entry : settings_.keywords.indent) {
      if (!Counts(s, entry) || ClosedAsEndOrExit(s, entry)) continue;
      ++level;
    }
    return {prefix_level, std::max(level, 0)};
  }

  // The statements of a line whose code holds a ":" outside string literals (quotes counted
  // from the line's start): the pieces between those ":", trimmed, empty ones dropped; the
  // first piece whose signature begins with If takes the rest of the code with it. None when
  // the code holds no such ":".
  static std::vector<Units> Statements(const Units& line) {
    Units code = Copy(line, 1, oracle::CommentStart(line));
    while (!code.empty() && (code.back() == ' ' || code.back() == '\t')) code.pop_back();
    std::vector<int> separators;
    bool quoted = false;
    for (int p = 1; p <= Length(code); ++p) {
      if (code[p - 1] == '"') quoted = !quoted;
      if (code[p - 1] == ':' && !quoted) separators.push_back(p);
    }
    std::vector<Units> statements;
    if (separators.empty()) return statements;
    separators.push_back(Length(code) + 1);
    int start = 1;
    for (int end : separators) {
      int first = start;
      int last = end - 1;
      while (first <= last && (code[first - 1] == ' ' || code[first - 1] == '\t')) ++first;
      while (last >= first && (code[last - 1] == ' ' || code[last - 1] == '\t')) --last;
      start = end + 1;
      if (last < first) continue;
      if (BeginsWith(oracle::LineSignature(Copy(code, first, last - first + 1)), kIfHead)) {
        statements.push_back(Rest(code, first));
        break;
      }
      statements.push_back(Copy(code, first, last - first + 1));
    }
    return statements;
  }

  // Each statement counts as a line would; a one-line If counts nothing. The prefix takes off
  // what the first statement closes, and what each next one closes for as long as every
  // statement before it closed something and opened nothing.
  Placement PlaceStatements(const std::vector<Units>& statements, int level) {
    int prefix_level = level;
    int change = 0;
    bool only_closed = true;
    for (const Units& statement : statements) {
      Units s = oracle::LineSignature(statement);
      int closes = 0;
      int opens = 0;
      bool one_line_if = BeginsWith(s, kIfHead) && !EndsInWholeWordThen(s);
      if (settings_.doscript && !one_line_if) {
        for (const std::string& entry : settings_.keywords.outdent) {
          if (Counts(s, entry)) ++closes;
        }
        if (BeginsWith(s, kIfHead) && HoldsEndIf(s)) --closes;
        for (const std::string& entry : settings_.keywords.indent) {
          if (!Counts(s, entry) || ClosedAsEndOrExit(s, entry)) continue;
          ++opens;
        }
      }
      if (only_closed) prefix_level -= closes;
      only_closed = only_closed && closes > 0 && opens == 0;
      change += opens - closes;
    }
    return {prefix_level, std::max(level + change, 0)};
  }

  // An opener held as "End X" or "Exit X" opens nothing.
  static bool ClosedAsEndOrExit(const Units& s, const std::string& entry) {
    return Holds(s, kMark + "END" + entry) || Holds(s, kMark + "EXIT" + entry);
  }

  // Whether an entry that the signature s holds counts on its line.
  static bool Counts(const Units& s, const std::string& entry) {
    if (!Holds(s, entry)) return false;
    // While and Until on a Do or Loop line belong to the loop.
    bool loop_line = BeginsWith(s, kDoHead) || BeginsWith(s, kLoopHead);
    if (loop_line && (entry == kWhile || entry == kUntil || entry == kLoopWhile)) return false;
    // "On Error Resume Next" closes no loop.
    if (entry == kNext) return HoldsOtherThanAfter(s, kNext, kMark + "RESUME");
    if (entry == kElse) {
      // The Else of an If closed on its own line, and "Case Else", move nothing.
      if (BeginsWith(s, kIfHead) && HoldsEndIf(s)) return false;
      return HoldsOtherThanAfter(s, kElse, kMark + "CASE");
    }
    return true;
  }

  // A one-line If gets " end if" after its code, before any comment.
  static Units CloseOneLineIf(const Units& line) {
    Units code = Copy(line, 1, oracle::CommentStart(line));
    while (!code.empty() && (code.back() == ' ' || code.back() == '\t')) code.pop_back();
    Units sc = oracle::LineSignature(code);
    if (!BeginsWith(sc, kIfHead) || HoldsEndIf(sc)) return line;
    if (EndsInWholeWordThen(sc) || EndsInContinuation(code)) return line;
    // A REM that followed the code directly needs a blank after the appended words, or it
    // would join them and stop being a comment.
    Units rest = Rest(line, Length(code) + 1);
    Units gap = !rest.empty() && oracle::IsWordUnit(rest[0]) ? U(" ") : U("");
    return code + U(" end if") + gap + rest;
  }

  // A number just before "Then" ends there; a name does not.
  static bool EndsInWholeWordThen(const Units& sc) {
    int n = Length(sc);
    if (n < 5 || Copy(sc, n - 4, 5) != U(kThenEnd)) return false;
    int before = n - 5;  // the 1-based place of the unit before "THEN"
    while (before >= 1 && sc[before - 1] >= '0' && sc[before - 1] <= '9') --before;
    return before < 1 || !oracle::IsWordUnit(sc[before - 1]);
  }

  // A "_" that ends the code continues the statement, unless it ends a name ("a_").
  static bool EndsInContinuation(const Units& code) {
    int n = Length(code);
    return n >= 1 && code[n - 1] == '_' && (n == 1 || !oracle::IsWordUnit(code[n - 2]));
  }

  Units TagsLine(const Units& line) {
    Units s = oracle::LineSignature(line);
    for (const std::string& entry : settings_.keywords.outdent2) {
      if (Holds(s, entry)) --html_;
    }
    Units result = Prefix() + line;
    for (const std::string& entry : settings_.keywords.indent2) {
      if (Holds(s, entry)) ++html_;
    }
    if (html_ < 0) html_ = 0;
    return result;
  }

  // The block layout: the line is read left to right for comments, tags and the closing tag
  // of an open <script> or <style> body.
  Units BlocksLine(const Units& line, const Units& indent) {
    bool starts_in_body = reading_ == Reading::Body;
    bool begins_with_closing = starts_in_body && ClosingTagAt(line, 1, body_);
    stands_at_ = static_cast<int>(open_.size());
    pushed_ = false;
    opened_body_ = false;
    for (int p = 1; p <= Length(line);) {
      if (reading_ == Reading::Comment) {
        if (At(line, p, "-->")) {
          reading_ = Reading::Tags;
          p += 3;
        } else {
          ++p;
        }
      } else if (reading_ == Reading::Body) {
        // Only the body's own closing tag counts.
        if (ClosingTagAt(line, p, body_)) {
          reading_ = Reading::Tags;
          opened_body_ = false;
          CloseBlock(body_);
          p += 2 + static_cast<int>(body_.size());
        } else {
          ++p;
        }
      } else if (At(line, p, "<!--")) {
        reading_ = Reading::Comment;
        p += 4;
      } else if (line[p - 1] == '<') {
        bool closing = At(line, p + 1, "/");
        int name_at = p + 1 + (closing ? 1 : 0);
        std::string name = NameAt(line, name_at);
        if (!IsBlock(name)) {
          ++p;
          continue;
        }
        int name_end = name_at + static_cast<int>(name.size());
        if (closing) {
          CloseBlock(name);
        } else if (!WrittenWithSlash(line, name_end)) {
          OpenBlock(name);
          pushed_ = true;
        }
        p = name_end;
      } else {
        ++p;
      }
    }
    Units result;
    if (!starts_in_body) {
      html_ = stands_at_;
      result = Prefix() + line;
    } else if (begins_with_closing) {
      result = body_opening_ + line;
    } else {
      result = BodyLinePrefix(indent) + line;
    }
    if (opened_body_) {
      // A body opened on a line that began in one takes that one's prefix.
      if (!starts_in_body) body_opening_ = Copy(result, 1, Length(result) - Length(line));
      body_first_columns_ = -1;
    }
    html_ = static_cast<int>(open_.size());
    return result;
  }

  // The first body line stands one level in from the opening line; each later one as many
  // columns further in as it stood right of the first in the input, a TAB counting 4.
  Units BodyLinePrefix(const Units& indent) {
    int columns = 0;
    for (Unit u : indent) columns += u == '\t' ? 4 : 1;
    if (body_first_columns_ < 0) body_first_columns_ = columns;
    int further = columns - body_first_columns_;
    if (further < 0) further = 0;
    Units prefix = body_opening_ + Copy(unit_, 1, width_);
    if (settings_.indent.unit == IndentUnit::Tab) {
      return prefix + Units(further / 4, '\t') + Units(further % 4, ' ');
    }
    return prefix + Units(further, ' ');
  }

  void OpenBlock(const std::string& name) {
    std::vector<std::string> ends;
    if (name == "TD" || name == "TH") ends = {"TD", "TH"};
    if (name == "TR") ends = {"TD", "TH", "TR"};
    if (name == "LI") ends = {"LI"};
    if (name == "DD" || name == "DT") ends = {"DD", "DT"};
    if (name == "THEAD" || name == "TBODY" || name == "TFOOT") {
      ends = {"TD", "TH", "TR", "THEAD", "TBODY", "TFOOT"};
    }
    while (!open_.empty() && std::find(ends.begin(), ends.end(), open_.back()) != ends.end()) {
      PopBlock();
    }
    open_.push_back(name);
    if (name == "SCRIPT" || name == "STYLE") {
      reading_ = Reading::Body;
      body_ = name;
      opened_body_ = true;
    }
  }

  void CloseBlock(const std::string& name) {
    if (std::find(open_.begin(), open_.end(), name) == open_.end()) return;
    while (open_.back() != name) PopBlock();
    PopBlock();
  }

  void PopBlock() {
    open_.pop_back();
    if (!pushed_) --stands_at_;
  }

  static bool IsBlock(const std::string& name) {
    static const std::vector<std::string> kBlocks = {
        "TABLE",  "THEAD",    "TBODY",    "TFOOT",    "TR",     "TD",         "TH",
        "DIV",    "UL",       "OL",       "LI",       "DL",     "DT",         "DD",
        "FORM",   "SELECT",   "OPTGROUP", "FIELDSET", "CENTER", "BLOCKQUOTE", "HEAD",
        "BODY",   "FRAMESET", "NOSCRIPT", "MAP",      "NAV",    "SECTION",    "HEADER",
        "FOOTER", "ARTICLE",  "ASIDE",    "MAIN",     "SCRIPT", "STYLE"};
    return std::find(kBlocks.begin(), kBlocks.end(), name) != kBlocks.end();
  }

  static bool At(const Units& line, int p, std::string_view bytes) {
    return Copy(line, p, static_cast<int>(bytes.size())) == U(bytes);
  }

  // The tag name at position p, upper case: the ASCII letters and digits up to the first
  // unit that is neither.
  static std::string NameAt(const Units& line, int p) {
    std::string name;
    for (; p <= Length(line); ++p) {
      Unit u = line[p - 1];
      if (u >= 'a' && u <= 'z') {
        name += static_cast<char>(u - 'a' + 'A');
      } else if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) {
        name += static_cast<char>(u);
      } else {
        break;
      }
    }
    return name;
  }

  static bool ClosingTagAt(const Units& line, int p, const std::string& name) {
    return At(line, p, "</") && NameAt(line, p + 2) == name;
  }

  // The first ">" after the opening tag's name follows a "/".
  static bool WrittenWithSlash(const Units& line, int name_end) {
    int close = Pos(U(">"), line, name_end);
    return close > 1 && line[close - 2] == '/';
  }

  Units Prefix() const { return PrefixAt(script_); }

  Units PrefixAt(int script_level) const {
    return anchor_ + Copy(unit_, 1, html_ * width_) + Copy(unit_, 1, script_level * width_);
  }

  const BeautifySettings& settings_;
  bool script_throughout_;
  Units unit_;
  int width_ = 1;
  int html_ = 0;
  int script_ = 0;
  bool in_script_ = false;
  // The body of a VBScript element: whether the walk is in one, the prefix of its opening
  // line, and its script level.
  bool in_element_ = false;
  Units element_prefix_;
  int element_ = 0;
  UnitLineList* list_ = nullptr;
  // The statement continued over lines being read: its lines' places and closed forms, and
  // their codes joined as one line.
  std::vector<int> statement_lines_;
  std::vector<Units> statement_written_;
  Units statement_on_one_line_;
  Walk statement_walk_ = Walk::Server;
  std::vector<Units> indents_;
  Units anchor_;  // kept indentation: that of the last "<%" line
  // The block layout.
  enum class Reading { Tags, Comment, Body };
  Reading reading_ = Reading::Tags;
  std::vector<std::string> open_;  // the open blocks, innermost last
  std::string body_;               // in a body: SCRIPT or STYLE
  Units body_opening_;             // the prefix of the line that opened the body
  int body_first_columns_ = -1;    // the columns of the body's first line, once seen
  int stands_at_ = 0;
  bool pushed_ = false;
  bool opened_body_ = false;
};

}  // namespace

std::string OracleBeautify(std::string_view bytes, const BeautifySettings& settings,
                           const StatusSink& status) {
  auto report = [&](const char* text) {
    if (status) status(text);
  };
  UnitLineList list;
  list.SetText(oracle::FromBytes(bytes));
  // A document without any "<%" has no script block to enter: it is VBScript throughout.
  bool script_throughout = settings.kind == DocumentKind::VBScript ||
                           (settings.kind == DocumentKind::Auto && Pos(U("<%"), list.Text()) == 0);

  report("Working: Step 1");
  // In a document that is VBScript throughout every "<%=" stands in script: it is text.
  if (!script_throughout) ShieldOutputExpressions(list);
  std::vector<oracle::LineReading> readings =
      script_throughout
          ? std::vector<oracle::LineReading>(list.Count(), {.wholly_script = true, .kept = {}})
          : oracle::ReadPage(list);
  if (settings.blank_lines == BlankLines::Keep) MarkBlankLines(list);
  std::vector<Units> blanks = LeadingBlanks(list);
  std::vector<int> trimmed_from_start = TrimmedFromStart(list);
  TrimEveryLine(list);
  KeepScriptComments(list, readings);
  CollapseWhiteSpace(list, settings.encoding, readings, trimmed_from_start, script_throughout);
  if (settings.one_line_blocks == OneLineBlocks::Keep && !script_throughout) {
    MarkOneLineBlocks(list);
  }
  UnitLineList collapsed = list;

  report("Working: Step 2");
  if (script_throughout) {
    DropEmptyLinesOnly(list);
  } else {
    SplitDelimiters(list);
  }

  report("Working: Step 3");
  bool layout_reads_input =
      settings.html == HtmlLayout::Blocks || settings.html == HtmlLayout::Keep;
  std::vector<Units> indents = layout_reads_input
                                   ? PieceIndents(collapsed, blanks, list, script_throughout)
                                   : std::vector<Units>(list.Count());
  ApplyAll(list, Units(1, oracle::kPercentInLiteral), U("%"));
  IndentationPass(settings, script_throughout, std::move(indents)).Run(list);
  if (settings.blank_lines == BlankLines::Keep) KeepOneEmptyLinePerRun(list);

  report("Working: Step 6");
  ApplyOutsideQuotesPerLine(list, U("endif"), U(EndIfWords(settings.keyword_case)),
                            {.whole_word = true});
  ApplyAll(list, kOpenShield, U("<%="));
  ApplyAll(list, kCloseShield, U("%>"));
  return oracle::ToBytes(oracle::Unmarked(list.Text()));
}

}  // namespace quellin
