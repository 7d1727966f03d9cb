// The blocks of a document as the indentation reads them, and the faults in how they nest:
// what editors show as an outline, as folds and as squiggles. It is read while the layout is
// made, from the levels each statement closes and opens, so that a report and the indentation
// of the same text never disagree; the words of a statement only name the block.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "beautify.h"
#include "line_observer.h"

namespace quellin {

// A place in the text: the line (0-based) and the byte in that line (0-based).
struct TextPlace {
  std::size_t line = 0;
  std::size_t column = 0;
  bool operator==(const TextPlace&) const = default;
};

enum class BlockKind {
  If, For, ForEach, Do, While, Select, Sub, Function, Class, Property, With,
  Other,  // counted as a block by the keyword lists, named by none of the words above
};

// Sub, Function, Class and Property: the blocks that declare a name, an outline's entries.
bool IsDeclaration(BlockKind kind);

struct StructureBlock {
  BlockKind kind;
  std::string keyword;  // "If", "For Each", ...; for Other the word that opened it
  std::string name;     // what a Sub, Function, Class or Property declares; else empty
  TextPlace open;       // where the statement that opens it begins
  std::size_t open_length = 0;  // from there to the end of its opening keyword, in bytes
  TextPlace name_at;    // where name begins; open when there is no name
  std::optional<TextPlace> close;     // where the statement that closes it begins
  std::optional<std::size_t> parent;  // the block it is in, as an index into the blocks
};

enum class ProblemKind {
  StrayCloser,      // a closer with no block open
  UnclosedBlock,    // a block still open at the end of the document
  MismatchedCloser, // a closer of another kind than the block it closes
  UnclosedScript,   // a "<%" without its "%>"
};

struct StructureProblem {
  ProblemKind kind;
  TextPlace at;
  std::size_t length;  // of the word at fault, in bytes
  std::string message;
};

// A "<%" … "%>" region: the lines of the delimiters themselves.
struct ScriptRegion {
  TextPlace open;
  std::optional<TextPlace> close;
};

struct StructureReport {
  std::vector<StructureBlock> blocks;       // in the order they open
  std::vector<StructureProblem> problems;   // in document order
  std::vector<ScriptRegion> regions;        // in document order
};

// Reads the report from what Beautify tells of the lines; attach it to a run over text.
class StructureReader final : public LineObserver {
 public:
  // first_line: the number the text's first line has in the document it was cut from.
  explicit StructureReader(std::string_view text, std::size_t first_line = 0);

  void Line(const ObservedLine& line) override;

  // The report, once the run is over: what is still open is a problem now.
  StructureReport Finish();

 private:
  struct Statement;

  TextPlace PlaceOfLine(std::size_t input_offset);
  TextPlace PlaceOfWord(std::string_view word);
  void ScriptLine(const ObservedLine& line);
  Statement ReadStatement(std::string_view text);
  void Apply(const Statement& statement, const LevelMoves& moves);
  void Close(const Statement& statement, bool first);
  void Open(const Statement& statement, bool may_continue);
  void Problem(ProblemKind kind, TextPlace at, std::size_t length, std::string message);

  std::string_view text_;
  std::size_t first_line_;
  // The input line being read: its number in the text, where it begins and ends, and how
  // far its words have been found.
  std::size_t line_index_ = 0;
  std::size_t line_begin_ = 0;
  std::size_t line_end_ = 0;
  std::size_t found_up_to_ = 0;
  bool started_ = false;
  StructureReport report_;
  std::vector<std::size_t> open_blocks_;  // indexes into report_.blocks, innermost last
  std::optional<std::size_t> continued_;  // the block an Else or ElseIf goes on with
};

// The report of a whole run over text with these settings.
StructureReport ReadStructure(std::string_view text, const BeautifySettings& settings);

}  // namespace quellin
