// --check: exit status 1 and the list of files that would change; nothing is written.
#include <gtest/gtest.h>

#include "character_set.h"
#include "cli_run.h"
#include "cli_test_support.h"

namespace quellin::cli {
namespace {

using testing::ReadBytes;
using testing::RunCli;
using testing::TempFolder;
using testing::WriteBytes;

constexpr char kMessy[] = "<%\n   If a Then\nb\n     End If\n%>\n";

// The beautified form of kMessy, with or without the stamp, as the tool itself writes it.
std::string Formatted(bool stamped) {
  const auto result =
      RunCli(stamped ? std::vector<std::string>{} : std::vector<std::string>{"--no-stamp"}, kMessy);
  EXPECT_EQ(result.status, kExitSuccess) << result.err;
  return result.out;
}

class CheckTest : public ::testing::Test {
 protected:
  TempFolder folder_;
};

TEST_F(CheckTest, FormattedFilesPassWithOrWithoutTheirStamp) {
  WriteBytes(folder_ / "plain.asp", Formatted(false));
  WriteBytes(folder_ / "stamped.asp", Formatted(true));
  WriteBytes(folder_ / "bom.asp", std::string(kUtf8Bom) + Formatted(true));
  const auto result =
      RunCli({"--check", folder_ / "plain.asp", folder_ / "stamped.asp", folder_ / "bom.asp"});
  EXPECT_EQ(result.status, kExitSuccess) << result.out << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
}

TEST_F(CheckTest, ListsTheFilesThatWouldChangeAndWritesNothing) {
  WriteBytes(folder_ / "messy.asp", kMessy);
  WriteBytes(folder_ / "fine.asp", Formatted(false));
  // A stamp that is not the first line is text like any other.
  WriteBytes(folder_ / "late stamp.asp", Formatted(false) + "  <!--'Code beautified x-->\n");
  const auto result =
      RunCli({"--check", folder_ / "messy.asp", folder_ / "fine.asp", folder_ / "late stamp.asp"});
  EXPECT_EQ(result.status, kExitWouldChange);
  EXPECT_EQ(result.out, (folder_ / "messy.asp") + "\n" + (folder_ / "late stamp.asp") + "\n");
  EXPECT_EQ(ReadBytes(folder_ / "messy.asp"), kMessy);
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"fine.asp", "late stamp.asp", "messy.asp"}));
}

TEST_F(CheckTest, IndentOptionsDecideWhatIsFormatted) {
  WriteBytes(folder_ / "two.asp", Formatted(false));
  EXPECT_EQ(RunCli({"--check", folder_ / "two.asp"}).status, kExitSuccess);
  EXPECT_EQ(RunCli({"--check", "--tabs", "1", folder_ / "two.asp"}).status, kExitWouldChange);
}

TEST_F(CheckTest, ReadsStandardInput) {
  const auto messy = RunCli({"--check"}, kMessy);
  EXPECT_EQ(messy.status, kExitWouldChange);
  EXPECT_EQ(messy.out, "<stdin>\n");
  EXPECT_EQ(RunCli({"--check", "-"}, Formatted(false)).status, kExitSuccess);
}

TEST_F(CheckTest, AnUnreadableFileOutranksChangesButTheRestIsChecked) {
  WriteBytes(folder_ / "messy.asp", kMessy);
  const auto result = RunCli({"--check", folder_ / "missing.asp", folder_ / "messy.asp"});
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(result.out, (folder_ / "messy.asp") + "\n");
  EXPECT_EQ(result.err, "quellin-cli: cannot open '" + (folder_ / "missing.asp") +
                            "': No such file or directory\n");
}

}  // namespace
}  // namespace quellin::cli
