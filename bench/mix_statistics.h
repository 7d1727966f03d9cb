// The statistics by which a benchmark's text is told to be like real pages or not: how often
// lines repeat, how long they are, and how many hold what the engine treats apart (quotes,
// script openings, continuation marks, comments, tags with attributes, blank lines).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quellin::bench {

// Shares are of all lines, from 0 to 1; a line is split off at CR LF, lone CR or lone LF.
struct MixStatistics {
  std::size_t lines = 0;
  double distinct = 0;          // lines met for the first time
  double top_twenty = 0;        // lines equal to one of the 20 most frequent lines
  double mean_line_bytes = 0;   // without the line break
  double continued = 0;         // ending in a blank and "_": continued on the next line
  double quotes = 0;            // holding a '"'
  double script_openings = 0;   // holding "<%"
  double blank = 0;             // empty or only blanks and TABs
  double comments = 0;          // a VBScript ("'", "Rem") or HTML comment line
  double tags_with_attributes = 0;  // holding a tag with an attribute ("<td align=")
};

MixStatistics StatisticsOf(std::string_view text);

// One statistic beside the range real code has it in.
struct StatisticInRange {
  std::string name;
  double value;
  double low;
  double high;
  bool Within() const { return low <= value && value <= high; }
};

// The statistics of `statistics` with the ranges of real pages (`asp`) or real VBScript files.
std::vector<StatisticInRange> AgainstRealCode(const MixStatistics& statistics, bool asp);

}  // namespace quellin::bench
