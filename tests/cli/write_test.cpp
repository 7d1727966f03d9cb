// --write through the built program: files rewritten in place, all or nothing, only when
// they change; and --diff, whose output patch applies to give the same files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "cli_run.h"
#include "cli_test_support.h"

namespace quellin::cli {
namespace {

using testing::Quoted;
using testing::ReadBytes;
using testing::RunCli;
using testing::RunProgram;
using testing::TempFolder;
using testing::WriteBytes;

namespace fs = std::filesystem;

using testing::kMessy;

// What --write makes of bytes, as the filter writes it.
std::string Formatted(const std::string& bytes, const std::vector<std::string>& options = {}) {
  std::vector<std::string> args = {"--no-stamp"};
  args.insert(args.end(), options.begin(), options.end());
  return RunCli(args, bytes).out;
}

struct stat StatOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info;
}

class WriteTest : public ::testing::Test {
 protected:
  TempFolder folder_;
};

TEST_F(WriteTest, RewritesOnlyChangedFilesKeepingModeAndListsThem) {
  WriteBytes(folder_ / "messy.asp", kMessy);
  ::chmod((folder_ / "messy.asp").c_str(), 0640);
  const std::string formatted = Formatted(kMessy);
  WriteBytes(folder_ / "fine.asp", formatted);
  // An old modification time shows whether the file was touched at all.
  fs::last_write_time(folder_ / "fine.asp",
                      fs::file_time_type::clock::now() - std::chrono::hours(48));
  const struct stat fine_before = StatOf(folder_ / "fine.asp");

  const auto result = RunProgram(folder_, "--write messy.asp fine.asp");
  EXPECT_EQ(result.status, kExitSuccess) << result.err;
  EXPECT_EQ(result.out, "messy.asp\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(ReadBytes(folder_ / "messy.asp"), formatted);
  EXPECT_EQ(StatOf(folder_ / "messy.asp").st_mode & 07777, 0640u);
  const struct stat fine_after = StatOf(folder_ / "fine.asp");
  EXPECT_EQ(ReadBytes(folder_ / "fine.asp"), formatted);
  EXPECT_EQ(fine_after.st_mtim.tv_sec, fine_before.st_mtim.tv_sec);
  EXPECT_EQ(fine_after.st_ino, fine_before.st_ino);
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"fine.asp", "messy.asp"}));

  // A second run finds nothing to do.
  const auto again = RunProgram(folder_, "--write messy.asp fine.asp");
  EXPECT_EQ(again.status, kExitSuccess);
  EXPECT_EQ(again.out, "");
}

TEST_F(WriteTest, KeepsTheEncodingAndTheByteOrderMark) {
  const std::string windows1252 = "<%\nIf a Then\ns = \"\x80\x93\xE4\"\nEnd If\n%>\n";
  const std::string bom = "\xEF\xBB\xBF<%\nIf a Then\ns = \"\xC3\xA4\"\nEnd If\n%>\n";
  WriteBytes(folder_ / "cp.asp", windows1252);
  WriteBytes(folder_ / "bom.asp", bom);
  ASSERT_EQ(RunProgram(folder_, "--write cp.asp bom.asp").status, kExitSuccess);
  EXPECT_EQ(ReadBytes(folder_ / "cp.asp"), Formatted(windows1252));
  EXPECT_NE(ReadBytes(folder_ / "cp.asp").find("  s = \"\x80\x93\xE4\"\n"), std::string::npos);
  EXPECT_EQ(ReadBytes(folder_ / "bom.asp"), Formatted(bom));
  EXPECT_TRUE(ReadBytes(folder_ / "bom.asp").starts_with("\xEF\xBB\xBF<%"))
      << ReadBytes(folder_ / "bom.asp");
}

TEST_F(WriteTest, WritesThroughASymbolicLinkWhichStaysALink) {
  fs::create_directory(folder_ / "real");
  WriteBytes(folder_ / "real/page.asp", kMessy);
  fs::create_symlink("real/page.asp", folder_ / "link.asp");
  const auto result = RunProgram(folder_, "--write link.asp");
  EXPECT_EQ(result.status, kExitSuccess) << result.err;
  EXPECT_EQ(result.out, "link.asp\n");
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.asp"));
  EXPECT_EQ(fs::read_symlink(folder_ / "link.asp"), "real/page.asp");
  EXPECT_EQ(ReadBytes(folder_ / "real/page.asp"), Formatted(kMessy));
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"link.asp", "real"}));
}

TEST_F(WriteTest, AFailingWriteKeepsTheOriginalLeavesNoTemporaryAndGoesOn) {
  // Under a file size limit of 1 KiB the big result cannot be written; the small one can.
  std::string big = "<%\n";
  for (int i = 0; i < 200; ++i) big += "If a Then\nb = " + std::to_string(i) + "\nEnd If\n";
  big += "%>\n";
  WriteBytes(folder_ / "big.asp", big);
  WriteBytes(folder_ / "small.asp", kMessy);
  const auto result = RunProgram(folder_, "--write big.asp small.asp", "ulimit -f 1");
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(result.err, "quellin-cli: cannot write 'big.asp': File too large\n");
  EXPECT_EQ(result.out, "small.asp\n");
  EXPECT_EQ(ReadBytes(folder_ / "big.asp"), big);
  EXPECT_EQ(ReadBytes(folder_ / "small.asp"), Formatted(kMessy));
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"big.asp", "small.asp"}));
}

TEST_F(WriteTest, AStampIsWrittenOnlyWhenAskedAndOnlyIntoChangedFiles) {
  WriteBytes(folder_ / "messy.asp", kMessy);
  WriteBytes(folder_ / "fine.asp", Formatted(kMessy));
  const auto result = RunProgram(folder_, "--write --stamp messy.asp fine.asp");
  EXPECT_EQ(result.out, "messy.asp\n");
  EXPECT_TRUE(ReadBytes(folder_ / "messy.asp").starts_with("<!--'Code beautified "));
  EXPECT_EQ(ReadBytes(folder_ / "fine.asp"), Formatted(kMessy));
  // The stamped file is formatted: its stamp is not part of the comparison.
  EXPECT_EQ(RunProgram(folder_, "--write --stamp messy.asp").out, "");
  EXPECT_EQ(RunProgram(folder_, "--check messy.asp").status, kExitSuccess);
}

TEST_F(WriteTest, SaveKeepsThePermissionBitsOfTheOutputItReplaces) {
  WriteBytes(folder_ / "a.asp", kMessy);
  WriteBytes(folder_ / "beautified a.asp", "old");
  ::chmod((folder_ / "beautified a.asp").c_str(), 0604);
  ASSERT_EQ(RunProgram(folder_, "--save a.asp").status, kExitSuccess);
  EXPECT_EQ(StatOf(folder_ / "beautified a.asp").st_mode & 07777, 0604u);
}

// Inputs whose diffs must apply: line end kinds, a missing last line end, a byte-order mark,
// changes at the start, the end and far apart.
struct DiffCase {
  std::string name;
  std::string bytes;
  std::string options;
};

class DiffTest : public ::testing::TestWithParam<DiffCase> {};

TEST_P(DiffTest, PatchAppliesItToGiveTheWriteResult) {
  TempFolder folder;
  fs::create_directory(folder.path() / "written");
  fs::create_directory(folder.path() / "patched");
  WriteBytes(folder / "written/page.asp", GetParam().bytes);
  WriteBytes(folder / "patched/page.asp", GetParam().bytes);
  const auto diff =
      RunProgram(folder, "--diff " + GetParam().options + " page.asp > ../diff", "cd patched");
  EXPECT_EQ(diff.status, kExitWouldChange) << diff.err;
  const std::string text = ReadBytes(folder / "diff");
  EXPECT_TRUE(text.starts_with("--- a/page.asp\t\n+++ b/page.asp\t\n@@ -")) << text;
  ASSERT_EQ(RunProgram(folder, "--write " + GetParam().options + " page.asp", "cd written").status,
            kExitSuccess);
  ASSERT_EQ(
      std::system(("cd " + Quoted(folder / "patched") + " && patch -s -p1 < ../diff").c_str()), 0)
      << text;
  EXPECT_EQ(ReadBytes(folder / "patched/page.asp"), ReadBytes(folder / "written/page.asp")) << text;
  // Once written, the file has no diff.
  const auto none = RunProgram(folder, "--diff " + GetParam().options + " page.asp", "cd written");
  EXPECT_EQ(none.status, kExitSuccess);
  EXPECT_EQ(none.out, "");
}

std::string LongPage() {
  std::string page = "<%\n";
  for (int i = 0; i < 40; ++i) {
    page += i % 13 == 0 ? "If a Then\nb\nEnd If\n" : "x = " + std::to_string(i) + "\n";
  }
  return page + "%>";
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, DiffTest,
    ::testing::Values(DiffCase{"LF", kMessy, ""}, DiffCase{"LF kept", kMessy, "--eol keep"},
                      DiffCase{"CR LF", "<%\r\nIf a Then\r\nb\r\nEnd If\r\n%>\r\n", ""},
                      DiffCase{"CR only", "<%\rIf a Then\rb\rEnd If\r%>\r", "--eol keep"},
                      DiffCase{"no last line end", "x\n  y", "--eol lf"},
                      DiffCase{"byte-order mark", "\xEF\xBB\xBFx\n  y\n", ""},
                      DiffCase{"far apart", LongPage(), "--eol keep"},
                      DiffCase{"empty result", "\n\n", ""}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

}  // namespace
}  // namespace quellin::cli
