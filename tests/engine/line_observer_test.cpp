// The observer hears of every result line once, in order, with the input line it came from;
// script lines bring the levels the layout used.
#include "line_observer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_text.h"

namespace quellin {
namespace {

// The facts hold only during the call: what the tests read of them is kept then.
class Recorder final : public LineObserver {
 public:
  void Line(const ObservedLine& line) override {
    lines.push_back(line);
    statements.push_back(line.facts ? line.facts->statements.size() : 0);
  }
  std::vector<ObservedLine> lines;
  std::vector<std::size_t> statements;
};

std::size_t LineCount(const std::string& text) {
  std::size_t count = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) {
    ++count;
  }
  return count;
}

TEST(LineObserver, HearsOfEveryResultLineWithItsInputLine) {
  const std::string page = testing::JoinLines({"<p>a</p>", "  <% If x Then %>", "<pre>", "  y   z",
                                               "</pre>", "<%", "For i = 1 To 2: Next", "End If %>"});
  const std::vector<std::size_t> input_line_of_result = {0, 1, 1, 1, 2, 3, 4, 5, 6, 7, 7};
  for (const HtmlLayout layout : {HtmlLayout::Flat, HtmlLayout::Keep}) {
    Recorder recorder;
    const std::string result = Beautify(page, {.html = layout}, recorder);
    EXPECT_EQ(result, Beautify(page, {.html = layout}));
    ASSERT_EQ(recorder.lines.size(), LineCount(result));
    std::vector<std::size_t> line_starts = {0};
    for (std::size_t at = page.find('\n'); at != std::string::npos; at = page.find('\n', at + 1)) {
      line_starts.push_back(at + 1);
    }
    for (std::size_t i = 0; i < recorder.lines.size(); ++i) {
      EXPECT_EQ(recorder.lines[i].input_offset, line_starts[input_line_of_result[i]]) << i;
    }
  }
}

TEST(LineObserver, ScriptLinesBringTheirLevelsAndFacts) {
  Recorder recorder;
  Beautify(testing::JoinLines({"If a Then", "b: Do", "Loop: End If"}),
           {.kind = DocumentKind::VBScript}, recorder);
  ASSERT_EQ(recorder.lines.size(), 3u);
  const int levels[][2] = {{0, 1}, {1, 2}, {2, 0}};
  const std::size_t statements[] = {1, 2, 2};
  for (std::size_t i = 0; i < 3; ++i) {
    const ObservedLine& line = recorder.lines[i];
    EXPECT_EQ(line.kind, ObservedLine::Kind::Script);
    EXPECT_EQ(recorder.statements[i], statements[i]) << i;
    EXPECT_EQ(line.level_before, levels[i][0]) << i;
    EXPECT_EQ(line.level_after, levels[i][1]) << i;
  }
}

}  // namespace
}  // namespace quellin
