#include "indentation.h"

#include "delimiter_bits.h"
#include "script_element.h"
#include "keyword_case.h"

namespace quellin {

IndentationPass::IndentationPass(const IndentOptions& options, const IndentKeywords& keywords,
                                 const EngineTuning& tuning, bool script_throughout,
                                 const std::string_view& input_indent, const LinePieces& pieces,
                                 Restoring& next)
    : options_(options),
      script_throughout_(script_throughout),
      in_script_(script_throughout),
      levels_(options.unit, options.width, options.doscript),
      element_levels_(options.unit, options.width, options.doscript),
      script_lines_(keywords, tuning, EndIfInCase(options.keyword_case)),
      html_lines_(options.html, keywords, options.unit, options.width),
      input_indent_(input_indent),
      pieces_(pieces),
      next_(next) {}

void IndentationPass::BlankLine() {
  EndStatement();
  if (observer_) Tell(ObservedLine::Kind::Blank, {});
  next_.Line({}, {});
}

void IndentationPass::VerbatimLine(std::string_view line, bool script_follows) {
  EndStatement();
  in_script_ = script_follows;
  if (observer_) Tell(ObservedLine::Kind::Verbatim, line);
  next_.VerbatimLine(line);
}

// The delimiters split off stand on lines of their own; those short lines need no search.
// Other lines are read a block at a time: a search per "%" would cost more than the line.
IndentationPass::LineKind IndentationPass::KindOfLineWithPercent(std::string_view line) const {
  bool opens = line == "<%";
  bool closes = line == "%>";
  if (line.size() > 2) {
    for (std::size_t at = 0; at < line.size(); at += kDelimiterBlock) {
      const DelimiterBits bits = DelimiterBitsAt(line, at);
      opens |= bits.openings != 0;
      closes |= bits.closings != 0;
    }
  }
  if (opens) return LineKind::Opening;
  if (closes) return LineKind::Closing;
  return in_script_ ? LineKind::Script : LineKind::Html;
}

void IndentationPass::Indent(LineKind kind, std::string_view line, bool delimiter_alone) {
  // The element's body runs to the first HTML line that ends it, which the layout places.
  if (kind == LineKind::Html && in_vbscript_element_ &&
      !(pieces_.may_name_script && HoldsScriptClosingTag(line))) {
    ElementLine(line);
    return;
  }
  if (kind != LineKind::Script) EndStatement();
  switch (kind) {
    case LineKind::Script:
      ScriptLine(line);
      return;
    case LineKind::Html:
      HtmlLine(line);
      return;
    case LineKind::Opening:
      if (observer_) Tell(ObservedLine::Kind::Opening, line);
      in_script_ = true;
      // Kept HTML: the script block stands where its opening line stood, and its lines in
      // from there.
      DelimiterOrLine(options_.html == HtmlLayout::Keep ? levels_.Anchor(input_indent_)
                                                        : levels_.Prefix(),
                      line, delimiter_alone);
      return;
    case LineKind::Closing:
      if (observer_) Tell(ObservedLine::Kind::Closing, line);
      in_script_ = false;
      DelimiterOrLine(levels_.Prefix(), line, delimiter_alone);
      return;
  }
}

void IndentationPass::ScriptLine(std::string_view line) {
  const ScriptLineFacts facts = ReadScriptLine(line);
  if (facts.continues || statement_.Open()) {
    ContinueStatement(facts, false);
    return;
  }
  const int level_before = levels_.ScriptLevel();
  const std::string_view prefix = levels_.ScriptLine(facts.statements);
  if (observer_) Tell(ObservedLine::Kind::Script, line, &facts, level_before);
  const bool closed = !facts.appended.empty() && options_.close_one_line_ifs;
  next_.KeepComment(pieces_.wholly_script);
  WriteScriptLine(prefix, closed ? facts.code : facts.text, facts.code_end,
                  closed ? facts.appended : std::string_view());
}

// A line that goes on with a statement, or may begin one (a "_" ends it), moves nothing of its
// own: the statement on one line moves the levels.
ScriptLineFacts IndentationPass::ReadScriptLine(std::string_view line) {
  if (statement_.Open() || line.ends_with('_')) {
    return script_lines_.ReadInStatement(line, statement_.Open());
  }
  return script_lines_.Read(line);
}

// With VBScript indentation off, a VBScript element's body is HTML like any other. The opening
// tag is read as the restoring writes it, "endif"s and all, so that a second run reads the same.
void IndentationPass::HtmlLine(std::string_view line) {
  if (observer_) Tell(ObservedLine::Kind::Html, line);
  const std::string_view prefix = html_lines_.PrefixOf(line, input_indent_, levels_);
  in_vbscript_element_ =
      options_.doscript && pieces_.may_name_script &&
      OpensVBScriptElement(WithEndIfsRestored(line, EndIfInCase(options_.keyword_case),
                                              restored_html_)
                               ? std::string_view(restored_html_)
                               : line);
  if (in_vbscript_element_) element_levels_.NestIn(prefix);
  next_.Line(prefix, line);
}

// A line of a VBScript element's body moves the element's levels as a script line would, and
// is written as it came: what runs in the browser gets no " end if". To the server it is HTML.
void IndentationPass::ElementLine(std::string_view line) {
  const ScriptLineFacts facts = ReadScriptLine(line);
  if (facts.continues || statement_.Open()) {
    ContinueStatement(facts, true);
    return;
  }
  if (observer_) Tell(ObservedLine::Kind::Html, line);
  WriteScriptLine(element_levels_.ScriptLine(facts.statements), facts.text, facts.code_end, {});
}

void IndentationPass::ContinueStatement(const ScriptLineFacts& facts, bool in_element) {
  statement_in_element_ = in_element;
  statement_.Add(facts, options_.close_one_line_ifs && !in_element, input_indent_.data(),
                 pieces_.wholly_script);
  if (!facts.continues) WriteStatement();
}

// The first line stands and moves the levels as the statement written on one line would; every
// further line stands one level in from it and moves nothing.
void IndentationPass::WriteStatement() {
  IndentLevels& levels = statement_in_element_ ? element_levels_ : levels_;
  const ScriptLineFacts facts = script_lines_.ReadRestored(statement_.OnOneLine());
  const int level_before = levels_.ScriptLevel();
  const IndentLevels::StatementPrefixes prefixes = levels.ContinuedStatement(facts.statements);
  bool first = true;
  for (const ContinuedStatement::HeldLine& line : statement_) {
    if (observer_ && statement_in_element_) {
      Tell(ObservedLine::Kind::Html, line.code, nullptr, 0, line.input_line);
    } else if (observer_) {
      Tell(ObservedLine::Kind::Script, line.code, first ? &facts : nullptr,
           first ? level_before : levels_.ScriptLevel(), line.input_line);
    }
    next_.KeepComment(line.keeps_comment);
    WriteScriptLine(first ? prefixes.first : prefixes.further, line.code, line.code_end,
                    line.appended);
    first = false;
  }
  statement_.Clear();
}

void IndentationPass::WriteScriptLine(std::string_view prefix, std::string_view code,
                                      std::size_t code_end, std::string_view appended) {
  if (options_.keyword_case != KeywordCase::Keep) {
    WriteInKeywordCase(prefix, code, code_end, appended);
  } else if (appended.empty()) {
    next_.Line(prefix, code);
  } else {
    next_.Line(prefix, code, appended);
  }
}

// The code's keywords and the words that close a one-line If go in the case asked; the
// comment, and the rest of the line after the closing words, as they came.
void IndentationPass::WriteInKeywordCase(std::string_view prefix, std::string_view code,
                                         std::size_t code_end, std::string_view appended) {
  cased_.clear();
  AppendWritten(code, code_end, appended);
  next_.Line(prefix, cased_);
}

// The closing words are read as part of the code: inside a literal left open they stay.
void IndentationPass::AppendWritten(std::string_view code, std::size_t code_end,
                                    std::string_view appended) {
  if (appended.empty()) {
    AppendInKeywordCase(code.substr(0, code_end), options_.keyword_case, cased_);
    cased_ += code.substr(code_end);
    return;
  }
  closed_code_.assign(code.substr(0, code_end));
  closed_code_ += kOneLineIfClosing;
  AppendInKeywordCase(closed_code_, options_.keyword_case, cased_);
  cased_ += code.substr(code_end);
  cased_ += appended.substr(kOneLineIfClosing.size());
}

// Kept HTML writes the block with its own line's white space; the levels move all the same.
void IndentationPass::OneLineBlock(std::string_view code) {
  EndStatement();
  const ScriptLineFacts facts = script_lines_.Read(code);
  const int level_before = levels_.ScriptLevel();
  std::string_view prefix = levels_.ScriptLine(facts.statements);
  if (options_.html == HtmlLayout::Keep) prefix = input_indent_;
  if (observer_) Tell(ObservedLine::Kind::Script, code, &facts, level_before);
  const bool closed = !facts.appended.empty() && options_.close_one_line_ifs;
  cased_.assign("<% ");
  AppendWritten(closed ? facts.code : facts.text, facts.code_end,
                closed ? facts.appended : std::string_view());
  cased_ += " %>";
  next_.Line(prefix, cased_);
}

// A delimiter alone has nothing to restore, which the next stage knows a faster way to write.
void IndentationPass::DelimiterOrLine(std::string_view prefix, std::string_view line,
                                      bool delimiter_alone) {
  if (delimiter_alone) {
    next_.DelimiterLine(prefix, line == "<%");
  } else {
    next_.Line(prefix, line);
  }
}

void IndentationPass::Tell(ObservedLine::Kind kind, std::string_view line,
                           const ScriptLineFacts* facts, int level_before,
                           const char* input_line) {
  const bool continuation = kind == ObservedLine::Kind::Script && facts == nullptr;
  observer_->Line({kind,
                   static_cast<std::size_t>((input_line ? input_line : input_indent_.data()) - text_),
                   line, facts, level_before, facts || continuation ? levels_.ScriptLevel() : 0,
                   continuation});
}

}  // namespace quellin
