// A document beautified line by line: which result lines each input line becomes. It lets
// some lines take their new form while the others stay byte for byte (--lines, an editor's
// selection), and gives edits that touch only the lines that change, so that an editor
// keeps its marks and its cursor on the others.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "beautify.h"
#include "line_end.h"
#include "rewritten_document.h"
#include "setting_table.h"
#include "structure_report.h"

namespace quellin::cli {

// Lines first to last, 1-based and inclusive, as clang-format's --lines counts them.
struct LineRange {
  std::size_t first;
  std::size_t last;
};

inline constexpr LineRange kEveryLine = {1, static_cast<std::size_t>(-1)};

// "A:B" with 1 <= A <= B; otherwise the reason it is not a range.
std::optional<LineRange> ParseLineRange(std::string_view text, std::string& error);

// One input line and what the run made of it.
struct LineForm {
  std::string_view input;   // the line with its break, in the text
  std::string_view result;  // its result lines with their breaks; empty when it was dropped
};

struct FormattedLines {
  // The whole result, which the forms' results point into: on the heap, so that the views
  // hold when the lines are moved.
  std::shared_ptr<const std::string> result;
  std::vector<LineForm> lines;   // one per input line
  StructureReport structure;     // read in the same run
};

// Beautifies text (a document after its byte-order mark, in the encoding of settings) with
// line_end after every result line. A stamp line at the top is kept, as an in-place run
// keeps it, and is not beautified.
FormattedLines FormatLines(std::string_view text, const BeautifySettings& settings,
                           LineEnd line_end);

// Lines in one of the ranges take their new form; the others stay as they were. A range
// covers whole input lines, so it takes every result line a split line became.
std::string WithLinesFormatted(const FormattedLines& lines, const std::vector<LineRange>& ranges);

// Lines first_line up to end_line (0-based, end_line excluded) become text.
struct LineEdit {
  std::size_t first_line;
  std::size_t end_line;
  std::string text;
};

// The runs of lines in the ranges whose new form differs from what they are.
std::vector<LineEdit> ChangedLines(const FormattedLines& lines,
                                   const std::vector<LineRange>& ranges);

// A file's bytes with the lines in the ranges beautified by run and every other byte as it
// was: its mark, its line breaks, a stamp line. Throws NotTextError.
std::string FormatLineRanges(std::string_view bytes, const FileRun& run,
                             const std::vector<LineRange>& ranges);

// The same as an in-place run takes it: whether anything changed, and the new bytes if so.
RewrittenDocument RewriteLineRanges(std::string_view bytes, const FileRun& run,
                                    const std::vector<LineRange>& ranges);

}  // namespace quellin::cli
