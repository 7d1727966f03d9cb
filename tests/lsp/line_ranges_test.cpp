// Formatting some lines leaves every other byte alone, and the edits of a document touch only
// the lines whose form changes.
#include "line_ranges.h"

#include <gtest/gtest.h>

namespace quellin::cli {
namespace {

FormattedLines Formatted(std::string_view text, LineEnd line_end = LineEnd::Lf) {
  return FormatLines(text, {.kind = DocumentKind::VBScript, .encoding = Encoding::Utf8}, line_end);
}

TEST(LineRanges, OnlyTheLinesInTheRangesTakeTheirNewForm) {
  const std::string text = "If a Then\nb\r\n   c\n\nEnd If";
  const struct {
    std::vector<LineRange> ranges;
    std::string expected;
  } cases[] = {
      {{{2, 2}}, "If a Then\n  b\n   c\n\nEnd If"},
      {{{2, 3}}, "If a Then\n  b\n  c\n\nEnd If"},
      {{{4, 5}}, "If a Then\nb\r\n   c\nEnd If\n"},  // the empty line goes, the last gets a break
      {{{1, 1}, {3, 3}}, "If a Then\nb\r\n  c\n\nEnd If"},
      {{{9, 12}}, text},
      {{kEveryLine}, "If a Then\n  b\n  c\nEnd If\n"},
  };
  const FormattedLines lines = Formatted(text);
  for (const auto& each : cases) {
    EXPECT_EQ(WithLinesFormatted(lines, each.ranges), each.expected) << each.ranges[0].first;
  }
}

TEST(LineRanges, ARangeTakesTheWholeOfALineTheEngineSplits) {
  const FormattedLines lines =
      FormatLines("<p>\n<% If a Then %><b>\n<% End If %>\n", {.encoding = Encoding::Utf8},
                  LineEnd::Lf);
  EXPECT_EQ(WithLinesFormatted(lines, {{2, 2}}), "<p>\n<%\nIf a Then\n  %>\n  <b>\n<% End If %>\n");
}

TEST(LineRanges, EditsReplaceRunsOfChangedLinesOnly) {
  const FormattedLines lines = Formatted("If a Then\n  b\nc\nd\nEnd If\nx");
  const std::vector<LineEdit> edits = ChangedLines(lines, {kEveryLine});
  ASSERT_EQ(edits.size(), 2u);
  EXPECT_EQ(edits[0].first_line, 2u);
  EXPECT_EQ(edits[0].end_line, 4u);
  EXPECT_EQ(edits[0].text, "  c\n  d\n");
  EXPECT_EQ(edits[1].first_line, 5u);
  EXPECT_EQ(edits[1].end_line, 6u);
  EXPECT_EQ(edits[1].text, "x\n");
  EXPECT_TRUE(ChangedLines(Formatted("If a Then\n  b\nEnd If\n"), {kEveryLine}).empty());
}

TEST(LineRanges, AStampLineStaysAndCountsAsALine) {
  const std::string text = "<!--'Code beautified 1/2/2027 3:04 by Quellin V1.0-->\r\nIf a Then\r\nb\r\nEnd If\r\n";
  const FormattedLines lines = Formatted(text, LineEnd::CrLf);
  ASSERT_EQ(lines.lines.size(), 4u);
  EXPECT_EQ(lines.lines[0].result, lines.lines[0].input);
  EXPECT_EQ(lines.lines[2].result, "  b\r\n");
  EXPECT_EQ(lines.structure.blocks.at(0).open.line, 1u);
}

TEST(LineRanges, RangesAreReadAsFirstColonLast) {
  std::string error;
  const std::optional<LineRange> range = ParseLineRange("3:7", error);
  ASSERT_TRUE(range);
  EXPECT_EQ(range->first, 3u);
  EXPECT_EQ(range->last, 7u);
  for (const char* bad : {"", "3", "0:2", "4:3", "a:b", "1:2:3", "-1:2", "2:"}) {
    EXPECT_FALSE(ParseLineRange(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

}  // namespace
}  // namespace quellin::cli
