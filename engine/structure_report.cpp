#include "structure_report.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace quellin {

namespace {

constexpr std::size_t kWordsRead = 4;

bool IsWordByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return std::isalnum(byte) || byte == '_' || byte >= 0x80;
}

bool SameLetters(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
  });
}

bool SameWord(std::string_view word, std::string_view upper) {
  return word.size() == upper.size() &&
         std::equal(word.begin(), word.end(), upper.begin(), [](char a, char b) {
           return std::toupper(static_cast<unsigned char>(a)) == b;
         });
}

// The statements of a line's code, split where the engine splits them: at ":" outside
// string literals, except that everything after the Then of a one-line If belongs to it.
std::vector<std::string_view> StatementsOf(std::string_view code) {
  std::vector<std::string_view> statements;
  std::size_t begin = 0;
  bool in_literal = false;
  for (std::size_t at = 0; at < code.size(); ++at) {
    if (code[at] == '"') in_literal = !in_literal;
    if (code[at] != ':' || in_literal) continue;
    statements.push_back(code.substr(begin, at - begin));
    begin = at + 1;
  }
  statements.push_back(code.substr(begin));
  return statements;
}

// The leading words of a statement, as written; a word ends at anything but a letter, a
// digit or "_", and the words end at the first such thing that is not a blank.
std::vector<std::string_view> LeadingWords(std::string_view statement) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (words.size() < kWordsRead) {
    while (at < statement.size() && (statement[at] == ' ' || statement[at] == '\t')) ++at;
    const std::size_t begin = at;
    while (at < statement.size() && IsWordByte(statement[at])) ++at;
    if (at == begin) break;
    words.push_back(statement.substr(begin, at - begin));
  }
  return words;
}

struct OpenerWord {
  std::string_view upper;
  BlockKind kind;
  const char* keyword;
};

constexpr std::array<OpenerWord, 10> kOpeners = {{
    {"IF", BlockKind::If, "If"},
    {"FOR", BlockKind::For, "For"},
    {"DO", BlockKind::Do, "Do"},
    {"WHILE", BlockKind::While, "While"},
    {"SELECT", BlockKind::Select, "Select"},
    {"SUB", BlockKind::Sub, "Sub"},
    {"FUNCTION", BlockKind::Function, "Function"},
    {"CLASS", BlockKind::Class, "Class"},
    {"PROPERTY", BlockKind::Property, "Property"},
    {"WITH", BlockKind::With, "With"},
}};

const OpenerWord* OpenerOf(std::string_view word) {
  for (const OpenerWord& opener : kOpeners) {
    if (SameWord(word, opener.upper)) return &opener;
  }
  return nullptr;
}

// Whether a closer that expects `expected` may close a block of kind `block`.
bool Closes(BlockKind expected, BlockKind block) {
  if (expected == BlockKind::Other || block == BlockKind::Other) return true;
  if (expected == BlockKind::For) return block == BlockKind::For || block == BlockKind::ForEach;
  return expected == block;
}

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  quoted += text;
  quoted += '\'';
  return quoted;
}

}  // namespace

// What a statement's words say: what it closes, what it opens and where.
struct StructureReader::Statement {
  TextPlace at;            // where its first word begins
  std::string closer;      // its closing words as written: "End If", "Next"
  BlockKind closes_kind = BlockKind::Other;  // the kind its closer closes; Other: any
  bool goes_on = false;    // Else and ElseIf: the If goes on after it
  BlockKind opens_kind = BlockKind::Other;
  std::string keyword;     // of what it opens
  std::size_t opening_length = 0;  // from its first word to the end of its opening keyword
  std::string name;
  TextPlace name_at;
};

bool IsDeclaration(BlockKind kind) {
  return kind == BlockKind::Sub || kind == BlockKind::Function || kind == BlockKind::Class ||
         kind == BlockKind::Property;
}

StructureReader::StructureReader(std::string_view text, std::size_t first_line)
    : text_(text), first_line_(first_line) {}

TextPlace StructureReader::PlaceOfLine(std::size_t input_offset) {
  const auto break_after = [this](std::size_t from) {
    std::size_t at = from;
    while (at < text_.size() && text_[at] != '\r' && text_[at] != '\n') ++at;
    return at;
  };
  if (!started_ || input_offset != line_begin_) {
    if (!started_) line_end_ = break_after(0);
    started_ = true;
    while (line_begin_ < input_offset && line_end_ < text_.size()) {
      line_begin_ = line_end_ + (text_.compare(line_end_, 2, "\r\n") == 0 ? 2 : 1);
      line_end_ = break_after(line_begin_);
      ++line_index_;
    }
    found_up_to_ = 0;
  }
  return {first_line_ + line_index_, found_up_to_};
}

// Where the word stands in the current input line, searched from where the last one was
// found: the engine's line is the input's with its blanks evened out and perhaps its
// keywords' letter case.
TextPlace StructureReader::PlaceOfWord(std::string_view word) {
  const std::string_view line = text_.substr(line_begin_, line_end_ - line_begin_);
  for (std::size_t at = found_up_to_; at + word.size() <= line.size(); ++at) {
    if (SameLetters(line.substr(at, word.size()), word)) {
      found_up_to_ = at + word.size();
      return {first_line_ + line_index_, at};
    }
  }
  return {first_line_ + line_index_, found_up_to_};
}

void StructureReader::Line(const ObservedLine& line) {
  switch (line.kind) {
    case ObservedLine::Kind::Script:
      // The further lines of a continued statement move nothing: its first line had the
      // facts of all of it.
      if (!line.facts) return;
      PlaceOfLine(line.input_offset);
      return ScriptLine(line);
    case ObservedLine::Kind::Opening:
      PlaceOfLine(line.input_offset);
      report_.regions.push_back({PlaceOfWord("<%"), std::nullopt});
      return;
    case ObservedLine::Kind::Closing: {
      PlaceOfLine(line.input_offset);
      const TextPlace at = PlaceOfWord("%>");
      for (auto region = report_.regions.rbegin(); region != report_.regions.rend(); ++region) {
        if (region->close) break;
        region->close = at;
      }
      return;
    }
    default:  // HTML, verbatim and blank lines hold no statement
      return;
  }
}

void StructureReader::ScriptLine(const ObservedLine& line) {
  const std::span<const LevelMoves> moves = line.facts->statements;
  const std::string_view code = line.text.substr(0, std::min(line.facts->code_end, line.text.size()));
  std::vector<std::string_view> texts = StatementsOf(code);
  // A one-line If is one statement, colons and all: where the words split into more
  // statements than the engine counted, the last one counted takes the rest.
  if (texts.size() > moves.size() && !moves.empty()) {
    const std::string_view last = texts[moves.size() - 1];
    const std::size_t begin = static_cast<std::size_t>(last.data() - code.data());
    texts[moves.size() - 1] = code.substr(begin);
    texts.resize(moves.size());
  }
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (moves[i].closes == 0 && moves[i].opens == 0) continue;
    Apply(ReadStatement(i < texts.size() ? texts[i] : std::string_view()), moves[i]);
  }
}

StructureReader::Statement StructureReader::ReadStatement(std::string_view text) {
  const std::vector<std::string_view> words = LeadingWords(text);
  std::vector<TextPlace> places;
  for (const std::string_view word : words) places.push_back(PlaceOfWord(word));
  Statement statement;
  statement.at = places.empty() ? PlaceOfWord("") : places.front();
  statement.name_at = statement.at;
  const auto word = [&](std::size_t index) {
    return index < words.size() ? words[index] : std::string_view();
  };
  std::size_t head = 0;
  while (head + 1 < words.size() && (SameWord(words[head], "PUBLIC") ||
                                     SameWord(words[head], "PRIVATE") ||
                                     SameWord(words[head], "DEFAULT"))) {
    ++head;
  }
  statement.closer = std::string(word(head));
  if (const OpenerWord* ended = SameWord(word(head), "END") ? OpenerOf(word(head + 1)) : nullptr) {
    statement.closer += ' ';
    statement.closer += word(head + 1);
    statement.closes_kind = ended->kind;
  } else if (SameWord(word(head), "NEXT")) {
    statement.closes_kind = BlockKind::For;
  } else if (SameWord(word(head), "LOOP")) {
    statement.closes_kind = BlockKind::Do;
  } else if (SameWord(word(head), "WEND")) {
    statement.closes_kind = BlockKind::While;
  } else if (SameWord(word(head), "ELSE") || SameWord(word(head), "ELSEIF")) {
    statement.closes_kind = BlockKind::If;
    statement.goes_on = true;
  }
  // "Else If" opens an If of its own beside the one it goes on with.
  const std::size_t opener = statement.goes_on && OpenerOf(word(head + 1)) ? head + 1 : head;
  if (const OpenerWord* known = OpenerOf(word(opener)); known && opener != head) {
    statement.opens_kind = known->kind;
    statement.keyword = known->keyword;
  } else if (statement.goes_on) {
    statement.opens_kind = BlockKind::If;
    statement.keyword = "If";
  } else if (known) {
    statement.opens_kind = known->kind;
    statement.keyword = known->keyword;
    if (known->kind == BlockKind::For && SameWord(word(opener + 1), "EACH")) {
      statement.opens_kind = BlockKind::ForEach;
      statement.keyword = "For Each";
    }
  } else {
    statement.keyword = std::string(word(opener));
  }
  if (opener < places.size()) {
    statement.opening_length = places[opener].column + words[opener].size() - statement.at.column;
  }
  if (IsDeclaration(statement.opens_kind)) {
    // A Property's name follows its Get, Let or Set.
    const std::size_t name =
        opener + (statement.opens_kind == BlockKind::Property && opener + 2 < words.size() ? 2 : 1);
    if (name < words.size()) {
      statement.name = std::string(words[name]);
      statement.name_at = places[name];
    }
  }
  return statement;
}

void StructureReader::Apply(const Statement& statement, const LevelMoves& moves) {
  for (int k = 0; k < moves.closes; ++k) Close(statement, k == 0);
  for (int k = 0; k < moves.opens; ++k) Open(statement, k == 0);
  if (continued_) {
    report_.blocks[*continued_].close = statement.at;
    continued_.reset();
  }
}

void StructureReader::Close(const Statement& statement, bool first) {
  const std::size_t length = statement.closer.size();
  if (open_blocks_.empty()) {
    if (first) {
      Problem(ProblemKind::StrayCloser, statement.at, length,
              Quoted(statement.closer) + " closes no block");
    }
    return;
  }
  const std::size_t index = open_blocks_.back();
  open_blocks_.pop_back();
  StructureBlock& block = report_.blocks[index];
  const bool fits = Closes(statement.closes_kind, block.kind);
  if (first && !fits) {
    Problem(ProblemKind::MismatchedCloser, statement.at, length,
            Quoted(statement.closer) + " closes the " + Quoted(block.keyword) +
                " opened at line " + std::to_string(block.open.line + 1));
  }
  if (first && fits && statement.goes_on) {
    continued_ = index;
    return;
  }
  block.close = statement.at;
}

void StructureReader::Open(const Statement& statement, bool may_continue) {
  if (may_continue && continued_) {
    open_blocks_.push_back(*continued_);
    continued_.reset();
    return;
  }
  StructureBlock block;
  block.kind = statement.opens_kind;
  block.keyword = statement.keyword;
  block.name = statement.name;
  block.open = statement.at;
  block.name_at = statement.name_at;
  block.open_length = statement.opening_length;
  if (!open_blocks_.empty()) block.parent = open_blocks_.back();
  open_blocks_.push_back(report_.blocks.size());
  report_.blocks.push_back(std::move(block));
}

void StructureReader::Problem(ProblemKind kind, TextPlace at, std::size_t length,
                              std::string message) {
  report_.problems.push_back({kind, at, length, std::move(message)});
}

StructureReport StructureReader::Finish() {
  for (const std::size_t index : open_blocks_) {
    const StructureBlock& block = report_.blocks[index];
    Problem(ProblemKind::UnclosedBlock, block.open, block.open_length,
            Quoted(block.keyword) + " opened at line " + std::to_string(block.open.line + 1) +
                " is never closed");
  }
  open_blocks_.clear();
  for (const ScriptRegion& region : report_.regions) {
    if (!region.close) Problem(ProblemKind::UnclosedScript, region.open, 2, "'<%' is never closed by '%>'");
  }
  std::stable_sort(report_.problems.begin(), report_.problems.end(),
                   [](const StructureProblem& a, const StructureProblem& b) {
                     return a.at.line != b.at.line ? a.at.line < b.at.line
                                                   : a.at.column < b.at.column;
                   });
  return std::move(report_);
}

StructureReport ReadStructure(std::string_view text, const BeautifySettings& settings) {
  StructureReader reader(text);
  Beautify(text, settings, reader);
  return reader.Finish();
}

}  // namespace quellin
