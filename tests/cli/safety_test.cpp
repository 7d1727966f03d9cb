// The faults and attacks an in-place run must survive, each with its reproducer, through
// the built program: links out of a walked tree, files that are not regular, read-only and
// hard-linked files, extended attributes, closed standard streams, a file that shrinks while
// it is read, a failing standard output and a SIGKILL during --save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>

#include "cli_run.h"
#include "cli_test_support.h"

namespace quellin::cli {
namespace {

using testing::kMessy;
using testing::ReadBytes;
using testing::RunProgram;
using testing::TempFolder;
using testing::WriteBytes;

namespace fs = std::filesystem;

TEST(LinkSafetyTest, AWalkNeverWritesThroughALinkOutOfTheFolder) {
  TempFolder folder;
  fs::create_directory(folder.path() / "repo");
  WriteBytes(folder / "outside.asp", kMessy);
  WriteBytes(folder / "repo/inside.asp", kMessy);
  fs::create_symlink("../outside.asp", folder.path() / "repo/x.asp");
  fs::create_symlink("inside.asp", folder.path() / "repo/y.asp");
  const auto result = RunProgram(folder, "--write repo");
  EXPECT_EQ(result.status, kExitSuccess) << result.err;
  EXPECT_EQ(ReadBytes(folder / "outside.asp"), kMessy);
  EXPECT_NE(ReadBytes(folder / "repo/inside.asp"), kMessy);
  EXPECT_TRUE(result.err.starts_with(
      "quellin-cli: skipping 'repo/x.asp': a symbolic link to a file outside 'repo'\n"))
      << result.err;
}

TEST(LinkSafetyTest, SaveReplacesALinkAtTheOutputNameNotItsTarget) {
  TempFolder folder;
  WriteBytes(folder / "a.asp", kMessy);
  WriteBytes(folder / "victim", "precious");
  fs::create_symlink("victim", folder.path() / "beautified a.asp");
  const auto result = RunProgram(folder, "--save a.asp");
  EXPECT_EQ(result.status, kExitSuccess) << result.err;
  EXPECT_EQ(ReadBytes(folder / "victim"), "precious");
  EXPECT_FALSE(fs::is_symlink(folder.path() / "beautified a.asp"));
  EXPECT_TRUE(ReadBytes(folder / "beautified a.asp").starts_with("<!--'Code beautified "));
}

// Files --write must refuse, with the message it gives, set up by a shell command.
struct RefusalCase {
  std::string name;
  std::string setup;
  std::string message;
};

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, LeavesTheFileAndDoesTheOthers) {
  TempFolder folder;
  WriteBytes(folder / "other.asp", kMessy);
  const auto result =
      RunProgram(folder, "--write x.asp other.asp", GetParam().setup);
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(result.err, "quellin-cli: cannot write 'x.asp': " + GetParam().message + "\n");
  EXPECT_EQ(result.out, "other.asp\n");
  EXPECT_NE(ReadBytes(folder / "other.asp"), kMessy);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusalTest,
    ::testing::Values(
        RefusalCase{"fifo", "mkfifo x.asp", "not a regular file"},
        RefusalCase{"link_to_a_device", "ln -s /dev/null x.asp", "not a regular file"},
        // Root may write anything; a file no one may write is read-only for root too.
        RefusalCase{"read_only", "printf 'a\\n  b\\n' > x.asp && chmod 0444 x.asp",
                    "Permission denied"},
        RefusalCase{"hard_link", "printf 'a\\n  b\\n' > x.asp && ln x.asp twin.asp",
                    "it has 2 hard links, which a replacement would split"}),
    [](const auto& info) { return info.param.name; });

TEST(AttributeTest, ExtendedAttributesAreKept) {
  TempFolder folder;
  WriteBytes(folder / "a.asp", kMessy);
  const std::string value = "kept";
  if (::setxattr((folder / "a.asp").c_str(), "user.quellin", value.data(), value.size(), 0) != 0) {
    GTEST_SKIP() << "no user extended attributes here";
  }
  ASSERT_EQ(RunProgram(folder, "--write a.asp").status, kExitSuccess);
  ASSERT_NE(ReadBytes(folder / "a.asp"), kMessy);
  char read[16] = {};
  EXPECT_EQ(::getxattr((folder / "a.asp").c_str(), "user.quellin", read, sizeof read), 4);
  EXPECT_EQ(std::string(read), value);
}

TEST(ClosedStreamTest, AMessageNeverLandsInAnotherFile) {
  TempFolder folder;
  WriteBytes(folder / "a.asp", kMessy);
  WriteBytes(folder / "bad.asp", std::string("x\0y", 3));
  const auto result = RunProgram(folder, "--write a.asp bad.asp 2>&-");
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(ReadBytes(folder / "a.asp").find("quellin-cli"), std::string::npos);
  EXPECT_EQ(RunProgram(folder, "--check a.asp").status, kExitSuccess);
}

TEST(ShrinkingFileTest, TheBatchGoesOnWhateverTheFileDoes) {
  TempFolder folder;
  std::string page;
  while (page.size() < (2 << 20)) page += kMessy;
  WriteBytes(folder / "big.asp", page);
  WriteBytes(folder / "last.asp", kMessy);
  // A writer that empties and refills the file all the time: the old mapping of the file
  // died of SIGBUS here.
  const auto result = RunProgram(
      folder, "--check -q big.asp big.asp big.asp big.asp big.asp big.asp last.asp",
      "cp big.asp full; (while :; do : > big.asp; cat full > big.asp; done) & trap \"kill $!\" "
      "EXIT");
  EXPECT_TRUE(result.status == kExitWouldChange || result.status == kExitFailure) << result.status;
  EXPECT_TRUE(result.out.ends_with("last.asp\n")) << result.out;
}

TEST(FailingOutputTest, EndsTheRunWithOneMessage) {
  TempFolder folder;
  for (int i = 0; i < 50; ++i) WriteBytes(folder / ("p" + std::to_string(i) + ".asp"), kMessy);
  const auto result = RunProgram(folder, "--check -q . > /dev/full");
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(result.err, "quellin-cli: cannot write to standard output: No space left on device\n");
}

// A save stopped by a signal at any moment leaves no temporary file behind; after a SIGKILL,
// once the watcher that clears up after the tool is done.
class InterruptedSaveTest : public ::testing::TestWithParam<int> {};

TEST_P(InterruptedSaveTest, LeavesNoTemporaryName) {
  TempFolder folder;
  std::string page;
  while (page.size() < (16 << 20)) page += kMessy;
  WriteBytes(folder / "a.asp", page);
  for (const int delay_ms : {0, 20, 40, 60, 80, 100}) {
    int error_pipe[2];
    ASSERT_EQ(::pipe(error_pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::chdir(folder.path().c_str());
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 1);
      ::dup2(error_pipe[1], 2);
      ::execl(QUELLIN_CLI_BINARY, "quellin-cli", "--save", "-j", "1", "a.asp", "a.asp", "a.asp",
              "a.asp", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(error_pipe[1]);
    ::usleep(static_cast<useconds_t>(delay_ms * 1000));
    ::kill(child, GetParam());
    int status = 0;
    ::waitpid(child, &status, 0);
    // Standard error closes once the tool and its watcher are gone.
    char ignored[256];
    while (::read(error_pipe[0], ignored, sizeof ignored) > 0) {
    }
    ::close(error_pipe[0]);
    for (const std::string& name : folder.Names()) {
      EXPECT_FALSE(name.starts_with(".quellin-")) << name << " after " << delay_ms << " ms";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedSaveTest, ::testing::Values(SIGINT, SIGTERM, SIGKILL));

}  // namespace
}  // namespace quellin::cli
