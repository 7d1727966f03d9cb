// The line scan must cut a text where a byte-by-byte reading cuts it (CR LF, lone CR, lone
// LF, a last line without a break, the end at the first NUL), with lines and breaks across
// the stretches it reads, and its block path must mark what its portable path marks.
#include "line_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace quellin {
namespace {

using Lines = std::vector<std::pair<std::string, bool>>;

Lines CutByBytes(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  Lines lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = at;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    const std::string line(text.substr(at, end - at));
    lines.emplace_back(line, line.find('%') != std::string::npos);
    at = end;
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
  }
  return lines;
}

Lines CutByScan(std::string_view text) {
  Lines lines;
  LineScan scan(text);
  std::string_view line;
  bool holds_percent = false;
  while (scan.Next(line, holds_percent)) lines.emplace_back(std::string(line), holds_percent);
  return lines;
}

std::vector<std::string> RandomTexts() {
  std::mt19937 random(5);
  std::vector<std::string> texts = {"",
                                    "\r\n",
                                    "x",
                                    "%",
                                    "\n\n\r\r\n",
                                    std::string(200, 'x'),
                                    std::string(130, 'x') + "%\r",
                                    std::string("\0", 1),
                                    std::string("a\r\n\0b", 5),
                                    std::string("a\r\0", 3)};
  for (const std::string& alphabet : {std::string("ab\r\n%"), std::string(60, 'x') + "\r\n%",
                                      std::string(120, 'x') + "\r\n%" + '\0'}) {
    for (int round = 0; round < 300; ++round) {
      std::string text(random() % 300, ' ');
      for (char& c : text) c = alphabet[random() % alphabet.size()];
      texts.push_back(text);
    }
  }
  return texts;
}

TEST(LineScan, CutsWhereBytesCut) {
  for (const std::string& text : RandomTexts()) {
    EXPECT_EQ(CutByScan(text), CutByBytes(text)) << "text \"" << text << "\"";
  }
}

TEST(LineScan, BlocksMarkWhatScalarMarks) {
  for (std::string text : RandomTexts()) {
    text.resize(kLineStretch, '\n');
    EXPECT_EQ(LineMasksOf(text.data()), LineMasksScalar(text.data())) << "text \"" << text << "\"";
  }
}

}  // namespace
}  // namespace quellin
