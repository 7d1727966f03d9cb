// --save: results beside their inputs as "beautified NAME", all or nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_run.h"
#include "cli_test_support.h"

namespace quellin::cli {
namespace {

using testing::ReadBytes;
using testing::RunCli;
using testing::TempFolder;
using testing::WriteBytes;

namespace fs = std::filesystem;

constexpr char kPage[] = "<%\nIf a Then\nb\nEnd If\n%>\n";

std::string Printed(const std::string& input) {
  return RunCli({"--no-stamp", "--eol", "crlf"}, input).out;
}

class SaveTest : public ::testing::Test {
 protected:
  TempFolder folder_;
};

TEST_F(SaveTest, WritesBesideTheInputAndPrintsThePath) {
  WriteBytes(folder_ / "default.asp", kPage);
  const auto result = RunCli({"--save", "--no-stamp", folder_ / "default.asp"});
  ASSERT_EQ(result.status, kExitSuccess) << result.err;
  EXPECT_EQ(result.out, (folder_ / "beautified default.asp") + "\n");
  EXPECT_EQ(ReadBytes(folder_ / "beautified default.asp"), Printed(kPage));
  EXPECT_EQ(ReadBytes(folder_ / "default.asp"), kPage);
  // No temporary file is left behind.
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"beautified default.asp", "default.asp"}));
}

TEST_F(SaveTest, StampedResultKeepsTheByteOrderMarkFirst) {
  WriteBytes(folder_ / "a.asp", "\xEF\xBB\xBFx\n");
  ASSERT_EQ(RunCli({"--save", folder_ / "a.asp"}).status, kExitSuccess);
  const std::string saved = ReadBytes(folder_ / "beautified a.asp");
  EXPECT_TRUE(saved.starts_with("\xEF\xBB\xBF<!--'Code beautified ")) << saved;
  EXPECT_TRUE(saved.ends_with("-->\r\nx\r\n")) << saved;
}

TEST_F(SaveTest, ReplacesAnEarlierResultAndChainsOnAResult) {
  WriteBytes(folder_ / "a.asp", kPage);
  WriteBytes(folder_ / "beautified a.asp", std::string(100000, 'z'));
  ASSERT_EQ(RunCli({"--save", "--no-stamp", folder_ / "a.asp"}).status, kExitSuccess);
  EXPECT_EQ(ReadBytes(folder_ / "beautified a.asp"), Printed(kPage));

  ASSERT_EQ(RunCli({"--save", "--no-stamp", folder_ / "beautified a.asp"}).status, kExitSuccess);
  EXPECT_TRUE(fs::exists(folder_ / "beautified beautified a.asp"));
}

TEST_F(SaveTest, GivesTheResultTheUsualPermissionsOfANewFile) {
  WriteBytes(folder_ / "a.asp", kPage);
  ASSERT_EQ(RunCli({"--save", folder_ / "a.asp"}).status, kExitSuccess);
  const fs::perms perms = fs::status(folder_ / "beautified a.asp").permissions();
  EXPECT_NE(perms & fs::perms::owner_read, fs::perms::none);
  EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none);
}

TEST_F(SaveTest, AFailedWriteLeavesNothingBehindAndTheOtherFilesAreSaved) {
  WriteBytes(folder_ / "a.asp", kPage);
  WriteBytes(folder_ / "b.asp", kPage);
  WriteBytes(folder_ / "c.asp", kPage);
  // A folder in the way of b's result makes the final rename fail.
  fs::create_directory(folder_ / "beautified b.asp");
  const auto result =
      RunCli({"--save", "--no-stamp", folder_ / "a.asp", folder_ / "b.asp", folder_ / "c.asp"});
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(result.out,
            (folder_ / "beautified a.asp") + "\n" + (folder_ / "beautified c.asp") + "\n");
  EXPECT_EQ(result.err,
            "quellin-cli: cannot write '" + (folder_ / "beautified b.asp") + "': Is a directory\n");
  EXPECT_EQ(folder_.Names(),
            (std::vector<std::string>{"a.asp", "b.asp", "beautified a.asp", "beautified b.asp",
                                      "beautified c.asp", "c.asp"}));
  EXPECT_TRUE(fs::is_empty(folder_ / "beautified b.asp"));
}

TEST_F(SaveTest, UnwritableFolderIsReportedWithTheOutputPath) {
  if (!testing::PermissionsApply()) GTEST_SKIP() << "permissions do not bind this user";
  WriteBytes(folder_ / "a.asp", kPage);
  fs::permissions(folder_.path(), fs::perms::owner_write, fs::perm_options::remove);
  const auto result = RunCli({"--save", folder_ / "a.asp"});
  fs::permissions(folder_.path(), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "quellin-cli: cannot create '" + (folder_ / "beautified a.asp") +
                            "': Permission denied\n");
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"a.asp"});
}

TEST_F(SaveTest, UnreadableInputsAreReportedAndSkipped) {
  WriteBytes(folder_ / "ok.asp", kPage);
  // A folder argument is walked; this one holds nothing to beautify.
  fs::create_directory(folder_ / "dir.asp");
  // Opens, but every read fails.
  const std::string unreadable = "/proc/self/mem";
  std::vector<std::string> args = {"--save", "-q", folder_ / "missing.asp", folder_ / "dir.asp",
                                   unreadable, folder_ / "ok.asp"};
  std::string expected_err = "quellin-cli: cannot open '" + (folder_ / "missing.asp") +
                             "': No such file or directory\n" + "quellin-cli: '" +
                             (folder_ / "dir.asp") + "': no file to beautify in this folder\n" +
                             "quellin-cli: cannot read '" +
                             unreadable + "': Input/output error\n";
  if (testing::PermissionsApply()) {
    WriteBytes(folder_ / "locked.asp", kPage);
    fs::permissions(folder_ / "locked.asp", fs::perms::none);
    args.insert(args.begin() + 2, folder_ / "locked.asp");
    expected_err = "quellin-cli: cannot open '" + (folder_ / "locked.asp") +
                   "': Permission denied\n" + expected_err;
  }
  const auto result = RunCli(args);
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(result.err, expected_err);
  EXPECT_EQ(result.out, (folder_ / "beautified ok.asp") + "\n");
  EXPECT_FALSE(fs::exists(folder_ / "beautified missing.asp"));
  EXPECT_FALSE(fs::exists(folder_ / "beautified locked.asp"));
}

}  // namespace
}  // namespace quellin::cli
