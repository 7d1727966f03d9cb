// The copy that finds the first place to restore must, on both paths, find what the search
// finds, give every plain delimiter its "%" back, and neither read past the line's end (the
// lines stand at the very end of their memory, for the address checker) nor write past its
// copy's end. Lines of every length meet each way of covering them, with "endif" split
// across the edges of the bytes read together.
#include "copy_to_mark.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "endif_pieces.h"

namespace quellin {
namespace {

constexpr char kUntouched = '~';
constexpr std::size_t kGuard = 8;

std::string WithPercents(std::string_view text) {
  std::string copied(text);
  std::replace(copied.begin(), copied.end(), kPlainPercent, '%');
  return copied;
}

using Copier = std::size_t (*)(char* to, std::string_view text);

// Runs copier on text held in memory of its own size; returns the place found and checks
// what was written: the converted bytes before that place, nothing but the text's bytes up to
// its end, nothing beside the copy.
std::size_t CheckedCopy(Copier copier, const std::string& text) {
  const auto source = std::make_unique<char[]>(text.size());
  std::copy(text.begin(), text.end(), source.get());
  std::string target(text.size() + 2 * kGuard, kUntouched);
  const std::size_t found = copier(target.data() + kGuard, {source.get(), text.size()});
  const std::string expected = WithPercents(text);
  EXPECT_EQ(target.substr(0, kGuard), std::string(kGuard, kUntouched));
  EXPECT_EQ(target.substr(kGuard + text.size()), std::string(kGuard, kUntouched));
  EXPECT_EQ(target.substr(kGuard, found), expected.substr(0, found));
  for (std::size_t at = found; at < text.size(); ++at) {
    const char written = target[kGuard + at];
    EXPECT_TRUE(written == expected[at] || written == text[at] || written == kUntouched) << at;
  }
  return found;
}

std::size_t Expected(std::string_view text) {
  bool percent = false;
  return RestoringMarks().NextInScalar(text, 0, percent);
}

TEST(CopyToMark, BothPathsCopyAndFindWhatTheSearchFinds) {
  const std::vector<std::string> pieces = EndifPieces();
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const std::size_t size = random() % 200;
    while (text.size() < size) text += pieces[random() % pieces.size()];
    SCOPED_TRACE("\"" + text + "\"");
    const std::size_t expected = Expected(text);
    ASSERT_EQ(CheckedCopy(CopyToMarkScalar, text), expected);
    ASSERT_EQ(CheckedCopy(CopyToMark, text), expected);
#if defined(__SSE2__)
    ASSERT_EQ(CheckedCopy(CopyToMarkBlocks, text), expected);
#endif
  }
}

TEST(CopyToMark, FindsEndifAndShieldsAtEveryPlace) {
  for (std::size_t size = 0; size <= 140; ++size) {
    for (std::size_t at = 0; at < size; ++at) {
      for (const std::string_view mark :
           {std::string_view("endif"), std::string_view("EnDIf"), std::string_view("\0", 1)}) {
        std::string text(size, 'x');
        text.replace(at, std::min(mark.size(), size - at), mark.substr(0, size - at));
        text.resize(size);
        SCOPED_TRACE("\"" + text + "\"");
        const std::size_t expected = at + mark.size() <= size ? at : size;
        ASSERT_EQ(CheckedCopy(CopyToMarkScalar, text), expected);
#if defined(__SSE2__)
        ASSERT_EQ(CheckedCopy(CopyToMarkBlocks, text), expected);
#endif
      }
    }
  }
}

}  // namespace
}  // namespace quellin
