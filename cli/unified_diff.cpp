#include "unified_diff.h"

#include <algorithm>
#include <dtl/dtl.hpp>
#include <vector>

namespace quellin::cli {

namespace {

constexpr long long kContext = 3;

using Lines = std::vector<std::string_view>;

// Each line with its LF; the last one may lack it.
Lines SplitLines(std::string_view text) {
  Lines lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

enum class Edit { Keep, Remove, Add };

struct Step {
  Edit edit;
  std::string_view line;
};

std::vector<Step> EditScript(const Lines& before, const Lines& after) {
  dtl::Diff<std::string_view, Lines> diff(before, after);
  // Large inputs would otherwise keep a path for every step of the search.
  if (before.size() + after.size() > 100000) diff.onHuge();
  diff.compose();
  std::vector<Step> steps;
  for (const auto& [line, info] : diff.getSes().getSequence()) {
    const Edit edit = info.type == dtl::SES_DELETE ? Edit::Remove
                      : info.type == dtl::SES_ADD  ? Edit::Add
                                                   : Edit::Keep;
    steps.push_back({edit, line});
  }
  // Within a change the removed lines come first, as diff writes them.
  for (auto change = steps.begin(); change != steps.end();) {
    const auto is_keep = [](const Step& step) { return step.edit == Edit::Keep; };
    change = std::find_if_not(change, steps.end(), is_keep);
    const auto end = std::find_if(change, steps.end(), is_keep);
    std::stable_partition(change, end, [](const Step& step) { return step.edit == Edit::Remove; });
    change = end;
  }
  return steps;
}

// "@@ -start,count": an empty range names the line before it; a count of one is left out.
std::string Range(long long first_line, long long count) {
  std::string range = std::to_string(count == 0 ? first_line - 1 : first_line);
  if (count != 1) range.append(",").append(std::to_string(count));
  return range;
}

void AppendLine(std::string& out, char mark, std::string_view line) {
  out += mark;
  out += line;
  if (!line.ends_with('\n')) out += "\n\\ No newline at end of file\n";
}

// Appends the hunk of steps [begin, end); before_line and after_line are the 1-based
// numbers of its first lines.
void AppendHunk(std::string& out, const std::vector<Step>& steps, std::size_t begin,
                std::size_t end, long long before_line, long long after_line) {
  long long before_count = 0;
  long long after_count = 0;
  for (std::size_t i = begin; i < end; ++i) {
    before_count += steps[i].edit != Edit::Add;
    after_count += steps[i].edit != Edit::Remove;
  }
  out +=
      "@@ -" + Range(before_line, before_count) + " +" + Range(after_line, after_count) + " @@\n";
  for (std::size_t i = begin; i < end; ++i) {
    const char mark = steps[i].edit == Edit::Keep ? ' ' : steps[i].edit == Edit::Remove ? '-' : '+';
    AppendLine(out, mark, steps[i].line);
  }
}

// "a/NAME" as GNU diff writes a header's name: in C quotes when it holds a control
// character, a quote or a backslash, which patch and git apply both read back.
std::string HeaderName(std::string_view side, std::string_view name) {
  const std::string plain = std::string(side) + std::string(name);
  const bool needs_quotes = std::any_of(plain.begin(), plain.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || c == '"' || c == '\\';
  });
  if (!needs_quotes) return plain;
  std::string quoted = "\"";
  for (const char c : plain) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (c == '\t') {
      quoted += "\\t";
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (byte < 0x20 || byte == 0x7F) {
      quoted += '\\';
      quoted += static_cast<char>('0' + (byte >> 6));
      quoted += static_cast<char>('0' + ((byte >> 3) & 7));
      quoted += static_cast<char>('0' + (byte & 7));
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

}  // namespace

std::string UnifiedDiff(std::string_view name, std::string_view before, std::string_view after) {
  if (before == after) return {};
  const std::vector<Step> steps = EditScript(SplitLines(before), SplitLines(after));
  // A TAB ends each name, so that patch reads a name holding blanks whole.
  std::string out =
      "--- " + HeaderName("a/", name) + "\t\n+++ " + HeaderName("b/", name) + "\t\n";
  const auto context = static_cast<std::size_t>(kContext);
  long long before_line = 1;  // the numbers of the lines at steps[at]
  long long after_line = 1;
  std::size_t at = 0;
  const auto advance_to = [&](std::size_t to) {
    for (; at < to; ++at) {
      before_line += steps[at].edit != Edit::Add;
      after_line += steps[at].edit != Edit::Remove;
    }
  };
  const auto is_change = [&](std::size_t i) { return steps[i].edit != Edit::Keep; };
  std::size_t change = 0;
  while (true) {
    while (change < steps.size() && !is_change(change)) ++change;
    if (change == steps.size()) break;
    // A hunk takes its changes with the context around them; changes whose contexts meet
    // share one hunk.
    const std::size_t begin = change - std::min(change, context);
    std::size_t last = change;
    for (std::size_t next = change + 1; next < steps.size() && next <= last + 2 * context + 1;
         ++next) {
      if (is_change(next)) last = next;
    }
    const std::size_t end = std::min(steps.size(), last + 1 + context);
    advance_to(begin);
    AppendHunk(out, steps, begin, end, before_line, after_line);
    change = end;
  }
  return out;
}

}  // namespace quellin::cli
