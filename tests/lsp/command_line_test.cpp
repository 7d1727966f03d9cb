// --lint, --lines, --output-format and --lsp on the command line: what they print and the
// exit status scripts read.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "cli_test_support.h"
#include "json_rpc.h"

namespace quellin::cli {
namespace {

using testing::RunCli;

constexpr char kBroken[] = "<%\nFor i = 1 To 2\nIf a Then\nNext\n%>\n";

TEST(CommandLine, LintListsEachFaultAndExitsOneWhenAny) {
  const testing::CliResult broken = RunCli({"--lint", "--stdin-filename", "a.asp"}, kBroken);
  EXPECT_EQ(broken.status, 1);
  EXPECT_EQ(broken.out,
            "a.asp:2:1: 'For' opened at line 2 is never closed\n"
            "a.asp:4:1: 'Next' closes the 'If' opened at line 3\n");
  const testing::CliResult fine = RunCli({"--lint", "--stdin-filename", "a.asp"}, testing::kMessy);
  EXPECT_EQ(fine.status, 0);
  EXPECT_EQ(fine.out, "");
}

TEST(CommandLine, LintAsJsonIsOneArrayOverTheFiles) {
  const testing::TempFolder folder;
  testing::WriteBytes(folder / "a.asp", kBroken);
  testing::WriteBytes(folder / "b.asp", "<% End If %>\n");
  testing::WriteBytes(folder / "c.asp", testing::kMessy);
  const testing::CliResult result =
      RunCli({"--lint", "--output-format", "json", folder / "a.asp", folder / "c.asp", folder / "b.asp"});
  EXPECT_EQ(result.status, 1);
  const nlohmann::json listed = nlohmann::json::parse(result.out);
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[2]["file"], folder / "b.asp");
  EXPECT_EQ(listed[2]["kind"], "stray-closer");
}

TEST(CommandLine, CheckListsTheFaultsBesideTheFilesToChange) {
  const testing::CliResult result =
      RunCli({"--check", "--output-format", "github", "--stdin-filename", "a.asp"}, kBroken);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "::warning file=a.asp,line=2,col=1::'For' opened at line 2 is never closed\n"
            "::warning file=a.asp,line=4,col=1::'Next' closes the 'If' opened at line 3\n"
            "a.asp\n");
}

TEST(CommandLine, LinesBeautifyTheirRangesOnly) {
  const std::string page = "<%\nIf a Then\nb\nc\nd\nEnd If\n%>";
  const testing::CliResult result = RunCli({"--lines", "3:3", "--lines", "5:5"}, page);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "<%\nIf a Then\n  b\nc\n  d\nEnd If\n%>");
}

TEST(CommandLine, BadValuesAreNamed) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--lines", "5:2"}, "invalid value '5:2' for --lines (the last line comes before the first)"},
      {{"--lines", "x"}, "invalid value 'x' for --lines"},
      {{"--lint", "--output-format", "xml"}, "invalid value 'xml' for --output-format"},
      {{"--check", "--output-format", "json"}, "--output-format json goes with --lint only"},
      {{"--lint", "--write", "a.asp"}, "cannot be used together"},
  };
  for (const auto& each : cases) {
    const testing::CliResult result = RunCli(each.args, "x\n");
    EXPECT_EQ(result.status, 2) << each.message;
    EXPECT_NE(result.err.find(each.message), std::string::npos) << result.err;
  }
}

TEST(CommandLine, LspServesOnStandardInputAndOutput) {
  std::stringstream in;
  WriteMessage(in, {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", nlohmann::json::object()}});
  WriteMessage(in, {{"jsonrpc", "2.0"}, {"id", 2}, {"method", "shutdown"}});
  WriteMessage(in, {{"jsonrpc", "2.0"}, {"method", "exit"}});
  const testing::CliResult result = RunCli({"--lsp"}, in.str());
  EXPECT_EQ(result.status, 0);
  std::stringstream out(result.out);
  std::string error;
  const std::optional<std::string> first = ReadMessage(out, error);
  ASSERT_TRUE(first);
  EXPECT_EQ(nlohmann::json::parse(*first)["result"]["serverInfo"]["name"], "quellin-cli");
}

}  // namespace
}  // namespace quellin::cli
