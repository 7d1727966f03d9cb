// Writes the pages of the training run into a folder: typical pages, damaged ones, tricky
// fragments, long lines, short lines, and the shapes in which each special byte comes packed.
// The compiler lays out and tunes the engine by how often each branch ran on them, so every
// way through it that users' pages take must run here, not only the most common one.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "document_maker.h"

namespace {

constexpr std::size_t kKilobyte = 1024;
// The counts say how often each branch goes which way, so the pages take the share of the
// training that they take of users' work: the typical pages nearly all of it, and the rest
// enough that each of its ways through the code counts as taken.
constexpr std::size_t kPagesSize = 4096 * kKilobyte;
constexpr std::size_t kFragmentsSize = 64 * kKilobyte;
constexpr std::size_t kShapeSize = 16 * kKilobyte;

struct TrainingPage {
  std::string name;
  std::string bytes;
};

// Pieces one after another until the text is `size` bytes or more.
template <class Piece>
std::string Grown(std::size_t size, Piece piece) {
  std::string text;
  while (text.size() < size) text += piece();
  return text;
}

// The tool refuses a text with a NUL; the fragments may hold one.
std::string WithoutNul(std::string text) {
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

std::string Packed(std::string_view piece, std::size_t size) {
  return Grown(size, [piece] { return std::string(piece); });
}

// The page's line breaks as blanks.
std::string OnOneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\r', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

std::string NestedIfs(std::size_t depth) {
  return Packed("If a Then\r\n", depth * 11) + "x = 1\r\n" + Packed("End If\r\n", depth * 8);
}

std::vector<TrainingPage> TrainingPages() {
  quellin::testing::DocumentMaker maker(20270101);
  std::vector<TrainingPage> pages;
  pages.push_back({"pages.asp", Grown(kPagesSize, [&] { return maker.TypicalPage(); })});
  pages.push_back({"damaged.asp", Grown(kFragmentsSize, [&] { return maker.DamagedPage(); })});
  // For the runs with other settings than the defaults.
  pages.push_back({"settings.asp", Grown(kFragmentsSize, [&] { return maker.TypicalPage(); })});
  // Bytes that are not UTF-8: the page is read as Windows-1252.
  pages.push_back({"latin.asp", Grown(kShapeSize, [&] { return maker.DamagedPage() + "\xE9"; })});
  pages.push_back(
      {"tricky.asp", Grown(kFragmentsSize, [&] { return WithoutNul(maker.Tricky(40)); })});
  pages.push_back(
      {"one-line.asp", OnOneLine(Grown(kFragmentsSize, [&] { return maker.TypicalPage(); }))});
  pages.push_back(
      {"line.asp", Grown(kFragmentsSize, [&] { return WithoutNul(maker.TrickyLine(40)); })});
  pages.push_back(
      {"short.asp", Packed("<%\r\nx = 1\r\nNext\r\nEnd If\r\n%>\r\n<td>\r\n", kFragmentsSize)});
  pages.push_back({"blanks.asp", std::string(kShapeSize, ' ')});
  pages.push_back({"quotes.asp", std::string(kShapeSize, '"')});
  pages.push_back({"percents.asp", std::string(kShapeSize, '%')});
  pages.push_back({"angles.asp", std::string(kShapeSize, '<')});
  pages.push_back({"openings.asp", Packed("<%=", kShapeSize)});
  pages.push_back({"unclosed.asp", Packed("<%= x ", kShapeSize)});
  pages.push_back({"glued.asp", Packed("<% x %>", kShapeSize)});
  pages.push_back({"keywords.vbs", Packed("If For Next Do Loop While Wend Else ElseIf Select Case "
                                          "End Sub Function With Class Property Exit ",
                                          kShapeSize)});
  pages.push_back({"nested.vbs", NestedIfs(2000)});
  return pages;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  for (const TrainingPage& page : TrainingPages()) {
    std::ofstream file(folder / page.name, std::ios::binary);
    file << page.bytes;
    if (!file.flush()) {
      std::fprintf(stderr, "%s: cannot write\n", (folder / page.name).c_str());
      return 1;
    }
  }
  return 0;
}
