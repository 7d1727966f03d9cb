// The built program itself: exit statuses and the standard streams, through a shell.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "cli_run.h"
#include "cli_test_support.h"

namespace quellin::cli {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

class BinaryTest : public ::testing::Test {
 protected:
  // Runs the program with the given argument text and stdin file; returns its exit status.
  int Run(const std::string& arguments, const std::string& input,
          const std::string& out_target = {}) {
    WriteBytes(folder_ / "stdin", input);
    const std::string out = out_target.empty() ? Quoted(folder_ / "stdout") : out_target;
    const std::string command = "LC_ALL=C " + Quoted(QUELLIN_CLI_BINARY) + " " + arguments + " < " +
                                Quoted(folder_ / "stdin") + " > " + out + " 2> " +
                                Quoted(folder_ / "stderr");
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Out() const { return ReadBytes(folder_ / "stdout"); }
  std::string Err() const { return ReadBytes(folder_ / "stderr"); }

  TempFolder folder_;
};

TEST_F(BinaryTest, FiltersStandardInputToStandardOutputByteForByte) {
  const std::string input = "\xEF\xBB\xBF<%\nIf a Then\r\n\x93q\x94\rEnd If\n%>\n<td>\xB3</td>";
  ASSERT_EQ(Run("--no-stamp --tabs 1", input), kExitSuccess) << Err();
  EXPECT_EQ(Out(), testing::RunCli({"--no-stamp", "--tabs", "1"}, input).out);
  EXPECT_EQ(Err(), "");
}

TEST_F(BinaryTest, StampsByDefault) {
  ASSERT_EQ(Run("", "<%\r\nx\r\n%>\r\n"), kExitSuccess) << Err();
  EXPECT_TRUE(Out().starts_with("<!--'Code beautified ")) << Out();
  EXPECT_TRUE(Out().ends_with("-->\r\n<%\r\nx\r\n%>\r\n")) << Out();
}

TEST_F(BinaryTest, ExitStatuses) {
  WriteBytes(folder_ / "messy.asp", "  x\n");
  EXPECT_EQ(Run("--check " + Quoted(folder_ / "messy.asp"), ""), kExitWouldChange);
  EXPECT_EQ(Out(), (folder_ / "messy.asp") + "\n");

  EXPECT_EQ(Run("--check -", "x\r\n"), kExitSuccess);

  EXPECT_EQ(Run("--spaces 9", ""), kExitFailure);
  EXPECT_EQ(Out(), "");

  EXPECT_EQ(Run(Quoted(folder_ / "none.asp"), ""), kExitFailure);
  EXPECT_EQ(Err(), "quellin-cli: cannot open '" + (folder_ / "none.asp") +
                       "': No such file or directory\n");

  EXPECT_EQ(Run("--version", ""), kExitSuccess);
  EXPECT_EQ(Out(), "quellin-cli 1.0\n");
}

TEST_F(BinaryTest, AFullStandardOutputIsAFailure) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  EXPECT_EQ(Run("--no-stamp", "x\n", "/dev/full"), kExitFailure);
  EXPECT_EQ(Err(), "quellin-cli: cannot write to standard output: No space left on device\n");
}

}  // namespace
}  // namespace quellin::cli

namespace quellin::cli {
namespace {

// A file argument, a redirected file and a pipe give the same bytes; the input is larger
// than the memory a pipe is first read into.
TEST(StandardInputKindsTest, GiveTheSameResultAsAFileArgument) {
  TempFolder folder;
  std::string page;
  for (int i = 0; page.size() < (10 << 20); ++i) {
    page += "<%\nIf a" + std::to_string(i) + " Then\nb\nEnd If\n%>\n<td>  x</td>\n";
  }
  WriteBytes(folder / "page.asp", page);
  const auto file = testing::RunProgram(folder, "--no-stamp page.asp");
  ASSERT_EQ(file.status, kExitSuccess) << file.err;
  for (const char* arguments : {"--no-stamp < page.asp", "--no-stamp - < page.asp"}) {
    const auto redirected = testing::RunProgram(folder, arguments);
    EXPECT_EQ(redirected.status, kExitSuccess) << arguments;
    EXPECT_TRUE(redirected.out == file.out) << arguments;
  }
  const auto piped = testing::RunProgram(folder, "--no-stamp", "exec < <(cat page.asp)");
  EXPECT_EQ(piped.status, kExitSuccess) << piped.err;
  EXPECT_TRUE(piped.out == file.out);
}

TEST(StandardInputKindsTest, ARedirectedFileIsReadFromItsCurrentOffset) {
  TempFolder folder;
  const std::string skipped(5000, 'z');  // more than a page
  WriteBytes(folder / "page.asp", skipped + "\n  x\n");
  const auto result =
      testing::RunProgram(folder, "--no-stamp", "exec < page.asp; head -c 5001 > /dev/null");
  EXPECT_EQ(result.status, kExitSuccess) << result.err;
  EXPECT_EQ(result.out, "x\n");
}

}  // namespace
}  // namespace quellin::cli
