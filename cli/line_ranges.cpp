#include "line_ranges.h"

#include <charconv>

#include "document_format.h"
#include "line_observer.h"
#include "stamp_line.h"

namespace quellin::cli {

namespace {

// Hears where each result line came from, and passes every line on to the structure.
class LineOrigins final : public LineObserver {
 public:
  explicit LineOrigins(LineObserver& next) : next_(next) {}
  void Line(const ObservedLine& line) override {
    offsets.push_back(line.input_offset);
    next_.Line(line);
  }
  std::vector<std::size_t> offsets;  // of the input line of each result line, in order

 private:
  LineObserver& next_;
};

// The text's lines with their breaks, split where the engine splits them: at CR LF, a lone
// CR or a lone LF.
std::vector<std::string_view> InputLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find_first_of("\r\n", begin);
    if (end == std::string_view::npos) {
      end = text.size();
    } else {
      end += text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
    }
    lines.push_back(text.substr(begin, end - begin));
    begin = end;
  }
  return lines;
}

bool InRanges(std::size_t index, const std::vector<LineRange>& ranges) {
  const std::size_t line = index + 1;
  for (const LineRange& range : ranges) {
    if (line >= range.first && line <= range.last) return true;
  }
  return false;
}

std::optional<std::size_t> LineNumber(std::string_view text) {
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || number == 0) return std::nullopt;
  return number;
}

}  // namespace

std::optional<LineRange> ParseLineRange(std::string_view text, std::string& error) {
  const std::size_t colon = text.find(':');
  const std::optional<std::size_t> first =
      colon == std::string_view::npos ? std::nullopt : LineNumber(text.substr(0, colon));
  const std::optional<std::size_t> last =
      colon == std::string_view::npos ? std::nullopt : LineNumber(text.substr(colon + 1));
  if (!first || !last) {
    error = "expected FIRST:LAST, two line numbers from 1";
    return std::nullopt;
  }
  if (*last < *first) {
    error = "the last line comes before the first";
    return std::nullopt;
  }
  return LineRange{*first, *last};
}

FormattedLines FormatLines(std::string_view text, const BeautifySettings& settings,
                           LineEnd line_end) {
  FormattedLines formatted;
  const StampedText stamped = SplitLeadingStamp(text);
  const std::size_t body_begin = static_cast<std::size_t>(stamped.rest.data() - text.data());
  const bool has_stamp = !stamped.stamp_line.empty();
  const std::string_view body = has_stamp ? text.substr(body_begin) : text;

  StructureReader structure(body, has_stamp ? 1 : 0);
  LineOrigins origins(structure);
  const std::string crlf_result = Beautify(body, settings, origins);
  formatted.structure = structure.Finish();

  const std::string_view line_break = LineBreakOf(line_end);
  auto whole = std::make_shared<std::string>();
  if (has_stamp) *whole = std::string(stamped.stamp_line) + std::string(line_break);
  const std::size_t stamp_size = whole->size();
  AppendWithLineEnd(*whole, crlf_result, line_end);
  formatted.result = whole;

  const std::string_view result = *whole;
  std::size_t result_at = stamp_size;
  std::size_t origin = 0;
  std::size_t input_at = 0;
  for (const std::string_view line : InputLines(text)) {
    const std::size_t result_begin = result_at;
    if (has_stamp && input_at == 0) {
      result_at = stamp_size;
      formatted.lines.push_back({line, result.substr(0, stamp_size)});
      input_at += line.size();
      continue;
    }
    const std::size_t body_offset = input_at - (has_stamp ? body_begin : 0);
    while (origin < origins.offsets.size() && origins.offsets[origin] == body_offset) {
      result_at = result.find(line_break, result_at) + line_break.size();
      ++origin;
    }
    formatted.lines.push_back({line, result.substr(result_begin, result_at - result_begin)});
    input_at += line.size();
  }
  return formatted;
}

std::string WithLinesFormatted(const FormattedLines& lines, const std::vector<LineRange>& ranges) {
  std::string text;
  for (std::size_t i = 0; i < lines.lines.size(); ++i) {
    text += InRanges(i, ranges) ? lines.lines[i].result : lines.lines[i].input;
  }
  return text;
}

std::vector<LineEdit> ChangedLines(const FormattedLines& lines,
                                   const std::vector<LineRange>& ranges) {
  std::vector<LineEdit> edits;
  for (std::size_t i = 0; i < lines.lines.size(); ++i) {
    const LineForm& line = lines.lines[i];
    if (line.input == line.result || !InRanges(i, ranges)) continue;
    if (edits.empty() || edits.back().end_line != i) edits.push_back({i, i, {}});
    edits.back().end_line = i + 1;
    edits.back().text += line.result;
  }
  return edits;
}

std::string FormatLineRanges(std::string_view bytes, const FileRun& run,
                             const std::vector<LineRange>& ranges) {
  const SourceDocument source = ReadSource(bytes, run.format);
  const FormattedLines lines =
      FormatLines(source.text, SettingsFor(source, run.settings), source.line_end);
  return std::string(source.bom) + FileBytesOf(source, WithLinesFormatted(lines, ranges));
}

RewrittenDocument RewriteLineRanges(std::string_view bytes, const FileRun& run,
                                    const std::vector<LineRange>& ranges) {
  RewrittenDocument rewritten;
  rewritten.bytes = FormatLineRanges(bytes, run, ranges);
  rewritten.changed = rewritten.bytes != bytes;
  if (!rewritten.changed) rewritten.bytes.clear();
  return rewritten;
}

}  // namespace quellin::cli
