// Command-line options: indentation choices reach the engine, bad usage is refused.
#include <gtest/gtest.h>

#include "cli_run.h"
#include "cli_test_support.h"

namespace quellin::cli {
namespace {

using testing::CrLfLines;
using testing::RunCli;

// The options with CR LF line ends asked for, so that the lines split as CR LF lines.
std::vector<std::string> WithCrLf(std::vector<std::string> args) {
  args.insert(args.begin(), {"--eol", "crlf"});
  return args;
}

constexpr char kScript[] = "<%\nIf a Then\nb = 1\nEnd If\n%>\n";

// The prefix the run gave the line "b = 1".
std::string IndentOfInnerLine(const std::string& output) {
  for (const std::string& line : CrLfLines(output)) {
    const std::size_t at = line.find("b = 1");
    if (at != std::string::npos) return line.substr(0, at);
  }
  return "(line missing)";
}

struct IndentCase {
  std::vector<std::string> args;
  std::string indent;
};

class IndentOptionTest : public ::testing::TestWithParam<IndentCase> {};

TEST_P(IndentOptionTest, SetsTheUnitAndWidthOfALevel) {
  std::vector<std::string> args = {"--no-stamp"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const auto result = RunCli(WithCrLf(args), kScript);
  ASSERT_EQ(result.status, kExitSuccess) << result.err;
  EXPECT_EQ(IndentOfInnerLine(result.out), GetParam().indent);
}

INSTANTIATE_TEST_SUITE_P(AllIndentItems, IndentOptionTest,
                         ::testing::Values(IndentCase{{}, "  "}, IndentCase{{"--spaces", "1"}, " "},
                                           IndentCase{{"--spaces", "2"}, "  "},
                                           IndentCase{{"--spaces=3"}, "   "},
                                           IndentCase{{"--tabs", "1"}, "\t"},
                                           IndentCase{{"--tabs=2"}, "\t\t"},
                                           // The last indent option given wins.
                                           IndentCase{{"--tabs", "2", "--spaces", "3"}, "   "},
                                           IndentCase{{"--no-vbscript"}, ""}));

std::string LineWithTr(const std::string& output) {
  for (const std::string& line : CrLfLines(output)) {
    if (line.ends_with("<tr>")) return line;
  }
  return std::string("(line missing)");
}

TEST(HtmlOptionTest, IndentsHtmlContainersOnlyWhenAsked) {
  // With a script block in it the page's other lines are HTML.
  const std::string page = "<% x = 1 %>\n<table>\n<tr>\n</tr>\n</table>\n";
  const auto plain = RunCli({"--no-stamp", "--eol", "crlf"}, page);
  const auto html = RunCli({"--no-stamp", "--eol", "crlf", "--html", "--spaces", "3"}, page);
  ASSERT_EQ(plain.status, kExitSuccess);
  ASSERT_EQ(html.status, kExitSuccess);
  EXPECT_EQ(LineWithTr(plain.out), "<tr>");
  EXPECT_EQ(LineWithTr(html.out), "   <tr>");
}

struct HtmlLayoutCase {
  std::vector<std::string> args;
  std::string tr_line;
};

class HtmlLayoutOptionTest : public ::testing::TestWithParam<HtmlLayoutCase> {};

TEST_P(HtmlLayoutOptionTest, LaysOutTheHtmlLines) {
  const std::string page = "<% x = 1 %>\n<div>\n<table>\n     <tr>\n</tr>\n</table>\n</div>\n";
  std::vector<std::string> args = {"--no-stamp"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const auto result = RunCli(WithCrLf(args), page);
  ASSERT_EQ(result.status, kExitSuccess) << result.err;
  EXPECT_EQ(LineWithTr(result.out), GetParam().tr_line);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, HtmlLayoutOptionTest,
    ::testing::Values(HtmlLayoutCase{{}, "<tr>"}, HtmlLayoutCase{{"--html-layout=flat"}, "<tr>"},
                      HtmlLayoutCase{{"--html-layout", "tags"}, "  <tr>"},
                      HtmlLayoutCase{{"--html-layout", "blocks"}, "    <tr>"},
                      HtmlLayoutCase{{"--html-layout", "keep"}, "     <tr>"},
                      HtmlLayoutCase{{"--html-layout", "blocks", "--tabs", "1"}, "\t\t<tr>"},
                      // The last layout option given wins; --html is tags.
                      HtmlLayoutCase{{"--html-layout", "keep", "--html"}, "  <tr>"},
                      HtmlLayoutCase{{"--html", "--html-layout", "blocks"}, "    <tr>"}));

class BadUsageTest : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(BadUsageTest, ExitsWithTwoAndOneMessageLine) {
  const auto result = RunCli(GetParam(), kScript);
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(result.err.starts_with("quellin-cli: ")) << result.err;
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Options, BadUsageTest,
    ::testing::Values(
        std::vector<std::string>{"--frobnicate"}, std::vector<std::string>{"-x"},
        std::vector<std::string>{"--spaces", "9"}, std::vector<std::string>{"--spaces", "0"},
        std::vector<std::string>{"--spaces", "22"}, std::vector<std::string>{"--tabs", "3"},
        std::vector<std::string>{"--tabs"}, std::vector<std::string>{"--encoding", "latin-1"},
        std::vector<std::string>{"--html=yes"}, std::vector<std::string>{"--html-layout", "nested"},
        std::vector<std::string>{"--html-layout"},
        std::vector<std::string>{"--save", "--check", "a.asp"}, std::vector<std::string>{"--save"},
        std::vector<std::string>{"--save", "-"}));

TEST(BadUsageTest, NamesTheOffendingOption) {
  EXPECT_NE(RunCli({"--frobnicate"}).err.find("'--frobnicate'"), std::string::npos);
  EXPECT_NE(RunCli({"--spaces", "9"}).err.find("'9'"), std::string::npos);
}

TEST(InformationOptionTest, HelpAndVersionGoToStandardOutput) {
  const auto help = RunCli({"--help"});
  EXPECT_EQ(help.status, kExitSuccess);
  EXPECT_TRUE(help.out.starts_with("Usage: quellin-cli [OPTIONS] [FILE...]")) << help.out;
  EXPECT_EQ(help.err, "");

  const auto version = RunCli({"--version"});
  EXPECT_EQ(version.status, kExitSuccess);
  EXPECT_EQ(version.out, "quellin-cli 1.0\n");
}

TEST(FileArgumentTest, DoubleDashEndsTheOptions) {
  const auto result = RunCli({"--no-stamp", "--", "--html"}, kScript);
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(result.err, "quellin-cli: cannot open '--html': No such file or directory\n");
}

}  // namespace
}  // namespace quellin::cli
