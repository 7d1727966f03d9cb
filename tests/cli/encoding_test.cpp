// Input bytes: character set detection, the byte-order mark, NUL bytes, byte-exact output.
#include <gtest/gtest.h>

#include <regex>

#include "character_set.h"
#include "cli_run.h"
#include "cli_test_support.h"
#include "stamp_comment.h"

namespace quellin::cli {
namespace {

using testing::CrLfLines;
using testing::RunCli;

TEST(EncodingTest, Windows1252InputKeepsEveryHighByte) {
  // 0x80-0x9F are printable in Windows-1252 (euro, curly quotes, ...) and must pass
  // through untouched, as must 0xB3 inside a string literal.
  std::string high;
  for (int c = 0x80; c <= 0x9F; ++c) high += static_cast<char>(c);
  const std::string input = "<%\nx = \"" + high + " \xB3\xB3\"\n%>\n";
  const auto result = RunCli({"--no-stamp"}, input);
  ASSERT_EQ(result.status, kExitSuccess) << result.err;
  EXPECT_NE(result.out.find("x = \"" + high + " \xB3\xB3\""), std::string::npos);
}

// Outside string literals the run collapses runs of the boundary mark ³, which is one byte
// in Windows-1252 and two in UTF-8: so the same bytes come out differently by encoding.
struct BoundaryCase {
  std::string encoding;
  std::string input_line;
  std::string output_line;
};

class BoundaryMarkTest : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(BoundaryMarkTest, FollowsTheChosenEncoding) {
  const auto result =
      RunCli({"--no-stamp", "--encoding", GetParam().encoding}, GetParam().input_line + "\n");
  ASSERT_EQ(result.status, kExitSuccess) << result.err;
  EXPECT_EQ(result.out, GetParam().output_line + "\n");
}

INSTANTIATE_TEST_SUITE_P(Encodings, BoundaryMarkTest,
                         ::testing::Values(
                             // Valid UTF-8 is read as UTF-8.
                             BoundaryCase{"auto", "a\xC2\xB3\xC2\xB3z", "a\xC2\xB3z"},
                             BoundaryCase{"utf-8", "a\xC2\xB3\xC2\xB3z", "a\xC2\xB3z"},
                             BoundaryCase{"windows-1252", "a\xC2\xB3\xC2\xB3z",
                                          "a\xC2\xB3\xC2\xB3z"},
                             // Anything else is Windows-1252.
                             BoundaryCase{"auto", "a\xB3\xB3\xB3z", "a\xB3z"},
                             BoundaryCase{"windows-1252", "a\xB3\xB3z", "a\xB3z"},
                             BoundaryCase{"utf-8", "a\xB3\xB3z", "a\xB3\xB3z"}));

TEST(ByteOrderMarkTest, StaysFirstBeforeTheStamp) {
  const auto result = RunCli({"--eol", "crlf", "--language", "asp"}, "\xEF\xBB\xBF<p>x</p>\n");
  ASSERT_EQ(result.status, kExitSuccess) << result.err;
  ASSERT_TRUE(result.out.starts_with(std::string(kUtf8Bom) + std::string(kStampStart)))
      << result.out;
  EXPECT_EQ(result.out.find(kUtf8Bom, 1), std::string::npos);
  EXPECT_TRUE(result.out.ends_with("-->\r\n<p>x</p>\r\n")) << result.out;
}

TEST(ByteOrderMarkTest, StaysFirstWithoutStampAndIsNotAddedWhenAbsent) {
  EXPECT_EQ(RunCli({"--no-stamp"}, "\xEF\xBB\xBF  x\n").out, "\xEF\xBB\xBFx\n");
  EXPECT_EQ(RunCli({"--no-stamp"}, "  \xC3\xA4\n").out, "\xC3\xA4\n");
}

TEST(NulInputTest, IsRefusedNamingTheByteOffset) {
  const auto result = RunCli({}, std::string("abc\r\nd\0ef", 9));
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "quellin-cli: '<stdin>' is not a text file: NUL byte at offset 6\n");
}

// The offset counts from the file's first byte, a byte-order mark included, and the NUL is
// found after a byte that makes the text Windows-1252 as before one.
TEST(NulInputTest, OffsetCountsEveryByteOfTheFile) {
  EXPECT_EQ(RunCli({}, std::string("\xEF\xBB\xBF"
                                   "ab\0",
                                   6))
                .err,
            "quellin-cli: '<stdin>' is not a text file: NUL byte at offset 5\n");
  EXPECT_EQ(RunCli({}, std::string("a\xB3" + std::string(100, 'b') + '\0')).err,
            "quellin-cli: '<stdin>' is not a text file: NUL byte at offset 102\n");
}

TEST(NulInputTest, OtherFilesAreStillProcessed) {
  testing::TempFolder folder;
  testing::WriteBytes(folder / "bad.asp", std::string("x\0", 2));
  testing::WriteBytes(folder / "good.asp", "y\n");
  const auto result = RunCli({"--no-stamp", "--eol", "crlf", folder / "bad.asp", folder / "good.asp"});
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(result.out, "y\r\n");
  EXPECT_EQ(result.err, "quellin-cli: '" + (folder / "bad.asp") +
                            "' is not a text file: NUL byte at offset 1\n");
}

TEST(StandardStreamsTest, ReadsStandardInputWithoutFileOrWithDash) {
  const std::string input = "<%\r\nIf a Then\rb\nEnd If\n%>";
  const auto implicit = RunCli({"--no-stamp", "--eol", "crlf"}, input);
  const auto dash = RunCli({"--no-stamp", "--eol", "crlf", "-"}, input);
  ASSERT_EQ(implicit.status, kExitSuccess) << implicit.err;
  EXPECT_EQ(implicit.out, dash.out);
  EXPECT_EQ(implicit.err, "");
  // Every line, the last one included, ends in CR LF, and no other line break is left.
  for (std::size_t at = 0; (at = implicit.out.find_first_of("\r\n", at)) != std::string::npos;
       at += 2) {
    ASSERT_EQ(implicit.out.compare(at, 2, "\r\n"), 0) << "at byte " << at;
  }
  EXPECT_TRUE(implicit.out.ends_with("%>\r\n"));
}

TEST(StandardStreamsTest, SeveralFilesComeOutOneAfterAnother) {
  testing::TempFolder folder;
  testing::WriteBytes(folder / "a.asp", "a\n");
  testing::WriteBytes(folder / "b.asp", "b");
  const auto result = RunCli({"--no-stamp", folder / "a.asp", folder / "b.asp"});
  EXPECT_EQ(result.status, kExitSuccess) << result.err;
  EXPECT_EQ(result.out, "a\nb\r\n");
}

TEST(StampTest, EveryResultStartsWithAStampLine) {
  const auto result = RunCli({"--language", "asp"}, "x\r\n");
  ASSERT_EQ(result.status, kExitSuccess) << result.err;
  const std::vector<std::string> lines = CrLfLines(result.out);
  ASSERT_EQ(lines.size(), 2u) << result.out;
  EXPECT_TRUE(IsStampLine(lines[0]));
  EXPECT_TRUE(std::regex_match(
      lines[0], std::regex("<!--'Code beautified [0-9/]+( [0-9:]+)? by Quellin V1\\.0 .*-->")))
      << lines[0];
  EXPECT_EQ(lines[1], "x");
}

TEST(StampTest, EmptyInputGivesTheStampLineAlone) {
  const auto result = RunCli({"--language", "asp"}, "");
  ASSERT_EQ(result.status, kExitSuccess) << result.err;
  EXPECT_TRUE(result.out.starts_with(kStampStart));
  EXPECT_EQ(result.out.find("\r\n"), result.out.size() - 2);
}

}  // namespace
}  // namespace quellin::cli
