// The structure report finds the nesting faults a reader of the indentation sees, and none of
// the forms that only look like them.
#include "structure_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document_maker.h"
#include "test_text.h"

namespace quellin {
namespace {

struct ProblemCase {
  const char* what;
  std::vector<std::string> lines;
  std::vector<std::string> problems;  // "LINE:COLUMN: message", both 1-based
};

std::vector<std::string> ProblemsOf(const std::vector<std::string>& lines) {
  const StructureReport report =
      ReadStructure(testing::JoinLines(lines, "\n"), {.encoding = Encoding::Utf8});
  std::vector<std::string> problems;
  for (const StructureProblem& problem : report.problems) {
    problems.push_back(std::to_string(problem.at.line + 1) + ":" +
                       std::to_string(problem.at.column + 1) + ": " + problem.message);
  }
  return problems;
}

const std::vector<ProblemCase> kCases = {
    {"Exit Do inside a loop", {"Do While a", "  If b Then Exit Do", "  Exit Do", "Loop"}, {}},
    {"Exit For and Exit Sub", {"Sub S", "For Each x In y", "Exit For", "Next", "Exit Sub", "End Sub"},
     {}},
    {"a one-line If after a colon", {"x = 1: If a Then b", "y = 2 : If a Then b : c"}, {}},
    {"ElseIf with its statement on one line",
     {"If a Then", "b", "ElseIf c Then d", "ElseIf e Then", "f", "Else", "g", "End If"}, {}},
    {"End If inside a one-line If", {"If a Then b : End If", "If a Then b Else c"}, {}},
    {"Case Else", {"Select Case a", "Case 1", "b", "Case Else", "c", "End Select"}, {}},
    {"Resume Next", {"On Error Resume Next", "x = 1"}, {}},
    {"loops closed on one line", {"For i = 1 To 2: Next", "Do: Loop", "While a: Wend"}, {}},
    {"declarations with their prefixes",
     {"Class C", "Public Default Function F(a)", "End Function", "Private Sub S", "End Sub",
      "Public Property Get P", "End Property", "End Class"},
     {}},
    {"JavaScript in a page",
     {"<script>", "if (a) {", "  b();", "}", "</script>", "<% If x Then %>", "<p>y</p>",
      "<% End If %>"},
     {}},
    {"a closer with nothing open", {"x = 1", "  End If"}, {"2:3: 'End If' closes no block"}},
    {"a block open at the end", {"Sub S", "If a Then", "b", "End Sub"},
     {"4:1: 'End Sub' closes the 'If' opened at line 2",
      "1:1: 'Sub' opened at line 1 is never closed"}},
    {"a closer of the wrong kind", {"For i = 1 To 3", "  If a Then", "  Next", "End If"},
     {"3:3: 'Next' closes the 'If' opened at line 2",
      "4:1: 'End If' closes the 'For' opened at line 1"}},
    {"a block of a page left open", {"<p>", "<% For Each x In y %>", "<i>x</i>"},
     {"2:4: 'For Each' opened at line 2 is never closed"}},
    {"a script block never closed", {"<p>a</p>", "  <% x = 1", "y = 2"},
     {"2:3: '<%' is never closed by '%>'"}},
    {"a closer after a statement", {"x = 1: Loop"}, {"1:8: 'Loop' closes no block"}},
};

TEST(StructureReport, FindsTheRealProblemsAndNoneOfTheLookAlikes) {
  for (const ProblemCase& each : kCases) {
    std::vector<std::string> expected = each.problems;
    std::vector<std::string> found = ProblemsOf(each.lines);
    // Problems come in document order; the table lists them as a reader thinks of them.
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected) << each.what;
  }
}

TEST(StructureReport, BlocksNestWithTheirNamesAndPlaces) {
  const StructureReport report = ReadStructure(
      testing::JoinLines({"Class Shop", "  Public Function Total(a)", "    If a Then", "    Else",
                          "    End If", "  End Function", "  Property Get Name", "  End Property",
                          "End Class"}),
      {});
  struct Expected {
    BlockKind kind;
    const char* name;
    TextPlace open, name_at, close;
    std::optional<std::size_t> parent;
  };
  const Expected expected[] = {
      {BlockKind::Class, "Shop", {0, 0}, {0, 6}, {8, 0}, std::nullopt},
      {BlockKind::Function, "Total", {1, 2}, {1, 18}, {5, 2}, 0},
      {BlockKind::If, "", {2, 4}, {2, 4}, {4, 4}, 1},
      {BlockKind::Property, "Name", {6, 2}, {6, 15}, {7, 2}, 0},
  };
  ASSERT_EQ(report.blocks.size(), std::size(expected));
  for (std::size_t i = 0; i < report.blocks.size(); ++i) {
    const StructureBlock& block = report.blocks[i];
    EXPECT_EQ(block.kind, expected[i].kind) << i;
    EXPECT_EQ(block.name, expected[i].name) << i;
    EXPECT_EQ(block.open, expected[i].open) << i;
    EXPECT_EQ(block.name_at, expected[i].name_at) << i;
    EXPECT_EQ(block.close, expected[i].close) << i;
    EXPECT_EQ(block.parent, expected[i].parent) << i;
  }
  EXPECT_TRUE(report.problems.empty());
}

TEST(StructureReport, ScriptRegionsSpanTheirDelimiters) {
  const StructureReport report =
      ReadStructure(testing::JoinLines({"<p>", "<%", "x = 1", "%>", "<b><% y %></b>"}), {});
  ASSERT_EQ(report.regions.size(), 2u);
  EXPECT_EQ(report.regions[0].open, (TextPlace{1, 0}));
  EXPECT_EQ(report.regions[0].close, (TextPlace{3, 0}));
  EXPECT_EQ(report.regions[1].open, (TextPlace{4, 3}));
  EXPECT_EQ(report.regions[1].close, (TextPlace{4, 8}));
}

// Hears every line for the structure and keeps the level before each input line's first
// script piece, as the layout used it.
class LevelRecorder final : public LineObserver {
 public:
  LevelRecorder(std::string_view text, StructureReader& reader) : text_(text), reader_(reader) {}
  void Line(const ObservedLine& line) override {
    reader_.Line(line);
    if (line.kind != ObservedLine::Kind::Script || !line.facts) return;
    while (scanned_ < line.input_offset) {
      if (text_[scanned_] == '\n' || (text_[scanned_] == '\r' && text_[scanned_ + 1] != '\n')) ++line_;
      ++scanned_;
    }
    if (levels.empty() || levels.back().first != line_) levels.emplace_back(line_, line.level_before);
  }
  std::vector<std::pair<std::size_t, int>> levels;  // input line, level before it

 private:
  std::string_view text_;
  StructureReader& reader_;
  std::size_t scanned_ = 0;
  std::size_t line_ = 0;
};

// Up to the first problem, the blocks around each script line are as many as the levels
// the layout indented it by.
TEST(StructureReport, BlocksAroundALineAreTheLevelsOfItsLayout) {
  testing::DocumentMaker maker(20270102);
  std::size_t lines_compared = 0;
  for (int i = 0; i < 60; ++i) {
    const std::string page = i % 2 ? maker.DamagedPage() : maker.TypicalPage();
    StructureReader reader(page);
    LevelRecorder recorder(page, reader);
    Beautify(page, {}, recorder);
    const StructureReport report = reader.Finish();
    std::size_t clean_until = static_cast<std::size_t>(-1);
    for (const StructureProblem& problem : report.problems) {
      if (problem.kind != ProblemKind::UnclosedBlock && problem.kind != ProblemKind::UnclosedScript) {
        clean_until = std::min(clean_until, problem.at.line);
      }
    }
    for (const auto& [line, level] : recorder.levels) {
      if (line >= clean_until) break;
      int around = 0;
      for (const StructureBlock& block : report.blocks) {
        around += block.open.line < line && (!block.close || block.close->line >= line);
      }
      ASSERT_EQ(around, level) << "page " << i << ", line " << line + 1 << ":\n" << page;
      ++lines_compared;
    }
  }
  EXPECT_GT(lines_compared, 1000u);
}

}  // namespace
}  // namespace quellin
