#include "mix_statistics.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <unordered_map>

namespace quellin::bench {
namespace {

std::string_view TrimmedStart(std::string_view line) {
  const std::size_t start = line.find_first_not_of(" \t");
  return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

bool IsContinued(std::string_view line) {
  const std::size_t end = line.find_last_not_of(" \t");
  return end != std::string_view::npos && end >= 1 && line[end] == '_' &&
         (line[end - 1] == ' ' || line[end - 1] == '\t');
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

bool IsComment(std::string_view line) {
  const std::string_view code = TrimmedStart(line);
  if (code.starts_with("'")) return true;
  if (StartsWithNoCase(code, "rem ") || StartsWithNoCase(code, "rem\t")) return true;
  // An include directive is written as an HTML comment but is none.
  return code.starts_with("<!--") && !TrimmedStart(code.substr(4)).starts_with("#");
}

bool HoldsTagWithAttribute(std::string_view line) {
  for (std::size_t at = line.find('<'); at != std::string_view::npos; at = line.find('<', at + 1)) {
    std::size_t end = at + 1;
    while (end < line.size() && std::isalnum(static_cast<unsigned char>(line[end]))) ++end;
    if (end == at + 1 || end >= line.size() || (line[end] != ' ' && line[end] != '\t')) continue;
    const std::size_t close = line.find('>', end);
    const std::size_t equals = line.find('=', end);
    if (equals != std::string_view::npos && (close == std::string_view::npos || equals < close)) {
      return true;
    }
  }
  return false;
}

}  // namespace

MixStatistics StatisticsOf(std::string_view text) {
  MixStatistics statistics;
  std::unordered_map<std::string_view, std::size_t> counts;
  std::size_t bytes = 0, continued = 0, quotes = 0, openings = 0, blank = 0, comments = 0,
              tags = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + (text.substr(end).starts_with("\r\n") ? 2 : 1);
    ++statistics.lines;
    ++counts[line];
    bytes += line.size();
    continued += IsContinued(line);
    quotes += line.find('"') != std::string_view::npos;
    openings += line.find("<%") != std::string_view::npos;
    blank += TrimmedStart(line).empty();
    comments += IsComment(line);
    tags += HoldsTagWithAttribute(line);
  }
  if (statistics.lines == 0) return statistics;
  std::vector<std::size_t> frequencies;
  frequencies.reserve(counts.size());
  for (const auto& [line, count] : counts) frequencies.push_back(count);
  const std::size_t top = std::min<std::size_t>(20, frequencies.size());
  std::partial_sort(frequencies.begin(), frequencies.begin() + top, frequencies.end(),
                    std::greater<>());
  std::size_t top_lines = 0;
  for (std::size_t i = 0; i < top; ++i) top_lines += frequencies[i];

  const double lines = static_cast<double>(statistics.lines);
  statistics.distinct = static_cast<double>(counts.size()) / lines;
  statistics.top_twenty = static_cast<double>(top_lines) / lines;
  statistics.mean_line_bytes = static_cast<double>(bytes) / lines;
  statistics.continued = static_cast<double>(continued) / lines;
  statistics.quotes = static_cast<double>(quotes) / lines;
  statistics.script_openings = static_cast<double>(openings) / lines;
  statistics.blank = static_cast<double>(blank) / lines;
  statistics.comments = static_cast<double>(comments) / lines;
  statistics.tags_with_attributes = static_cast<double>(tags) / lines;
  return statistics;
}

std::vector<StatisticInRange> AgainstRealCode(const MixStatistics& s, bool asp) {
  std::vector<StatisticInRange> rows = {
      {"distinct lines", s.distinct, 0.30, 1},
      {"20 most frequent lines", s.top_twenty, 0, 0.25},
      {"mean line (bytes)", s.mean_line_bytes, 35, 45},
      {"continued lines (& _)", s.continued, 0.05, 0.08},
      {"lines with a quote", s.quotes, 0.35, 0.45},
      {"blank lines", s.blank, 0.10, 0.20},
      {"comment lines", s.comments, 0.04, 0.15},
  };
  if (asp) {
    rows.push_back({"lines with <%", s.script_openings, 0.06, 0.10});
    rows.push_back({"lines with a tag with attributes", s.tags_with_attributes, 0.08, 0.25});
  } else {
    rows.push_back({"lines with <%", s.script_openings, 0, 0});
  }
  return rows;
}

}  // namespace quellin::bench
