// The tool run over a repository through the built program: folders, line ends,
// .editorconfig, standard input's name, a terminal, bad usage and bad input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "cli_run.h"
#include "cli_test_support.h"

namespace quellin::cli {
namespace {

using testing::ReadBytes;
using testing::RunCli;
using testing::RunProgram;
using testing::TempFolder;
using testing::WriteBytes;

namespace fs = std::filesystem;

using testing::kMessy;

void WriteTree(const TempFolder& folder, const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    fs::create_directories((folder.path() / path).parent_path());
    WriteBytes(folder / path, kMessy);
  }
}

struct WalkCase {
  std::string arguments;
  std::string listed;
};

class FolderWalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(FolderWalkTest, TakesTheRightFilesInSortedOrder) {
  TempFolder folder;
  WriteTree(folder,
            {"b.asp", "a.ASP", "c.vbs", "d.inc", "e.asa", "page.htm", "notes.txt", ".hidden.asp",
             ".git/x.asp", "sub/z.asp", "sub/deep/y.vbs", "vendor/lib.asp", "outside/o.asp"});
  fs::create_directory_symlink("outside", folder.path() / "linked");
  const auto result = RunProgram(folder, "--check -q " + GetParam().arguments);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, GetParam().listed);
  EXPECT_EQ(result.status, GetParam().listed.empty() ? kExitSuccess : kExitWouldChange);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FolderWalkTest,
    ::testing::Values(WalkCase{".",
                               "a.ASP\nb.asp\nc.vbs\nd.inc\ne.asa\noutside/o.asp\nsub/deep/y.vbs\n"
                               "sub/z.asp\n"},
                      WalkCase{"--no-default-excludes sub vendor", "sub/deep/y.vbs\nsub/z.asp\n"
                               "vendor/lib.asp\n"},
                      WalkCase{"sub/", "sub/deep/y.vbs\nsub/z.asp\n"},
                      WalkCase{"--ext htm,.TXT .", "notes.txt\npage.htm\n"},
                      WalkCase{"--exclude vendor --exclude '*.vbs' --exclude 'out*' .",
                               "a.ASP\nb.asp\nd.inc\ne.asa\nsub/z.asp\n"},
                      // Named files are taken whatever their names and the excludes, and a link to
                      // a folder is followed when named.
                      WalkCase{"--exclude '*' notes.txt .hidden.asp", "notes.txt\n.hidden.asp\n"},
                      WalkCase{"linked", "linked/o.asp\n"}));

// Many files shared out among threads come out as one thread does them, in the same order.
TEST(ParallelWalkTest, PrintsAndWritesWhatOneThreadDoes) {
  TempFolder folder;
  std::vector<std::string> paths;
  for (int f = 0; f < 4; ++f) {
    for (int p = 0; p < 80; ++p) paths.push_back("f" + std::to_string(f) + "/p" + std::to_string(p) + ".asp");
  }
  WriteTree(folder, paths);
  for (std::size_t at = 0; at < paths.size(); at += 3) WriteBytes(folder / paths[at], "a\n");
  for (const std::string mode : {"--check", "--diff", "--check -v"}) {
    const auto one = RunProgram(folder, mode + " -j 1 .");
    const auto many = RunProgram(folder, mode + " -j 8 .");
    EXPECT_EQ(many.out, one.out) << mode;
    EXPECT_EQ(many.err, one.err) << mode;
    EXPECT_EQ(many.status, kExitWouldChange) << mode;
  }
  const std::string diff = RunProgram(folder, "--diff -j 1 .").out;
  ASSERT_EQ(RunProgram(folder, "--write -q -j 8 .").status, kExitSuccess);
  EXPECT_EQ(RunProgram(folder, "--check .").status, kExitSuccess);
  EXPECT_NE(diff.find("f3/p79.asp"), std::string::npos);
}

// Files of one walk whose settings differ by folder and by name each get their own, as
// when each is named alone.
TEST(ParallelWalkTest, EachFileGetsItsOwnSettings) {
  TempFolder folder;
  WriteTree(folder, {"a/x1.asp", "a/y1.asp", "b/p.asp", "b/x.inc", "c/q.vbs", "c/r.asp"});
  WriteBytes(folder / "quellin.toml", "[[overrides]]\nfiles = [\"a/x*\"]\nindent-width = 3\n");
  WriteBytes(folder / "b/.editorconfig", "[*.inc]\nindent_size = 4\n");
  WriteBytes(folder / "c/quellin.toml", "indent-width = 5\n");
  std::string each;
  for (const char* path : {"a/x1.asp", "a/y1.asp", "b/p.asp", "b/x.inc", "c/q.vbs", "c/r.asp"}) {
    each += RunProgram(folder, std::string("--diff ") + path).out;
  }
  EXPECT_EQ(RunProgram(folder, "--diff -j 8 .").out, each);
}

// The line ends a run writes for each kind of input.
struct LineEndCase {
  std::string input;
  std::string policy;
  std::string output;
};

class LineEndTest : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(LineEndTest, FollowsThePolicy) {
  const auto result = RunCli({"--no-stamp", "--eol", GetParam().policy}, GetParam().input);
  ASSERT_EQ(result.status, kExitSuccess) << result.err;
  EXPECT_EQ(result.out, GetParam().output);
  // --check compares under the same policy.
  EXPECT_EQ(RunCli({"--check", "--eol", GetParam().policy}, result.out).status, kExitSuccess);
}

INSTANTIATE_TEST_SUITE_P(Policies, LineEndTest,
                         ::testing::Values(LineEndCase{"  a\n b\n", "keep", "a\nb\n"},
                                           LineEndCase{"  a\r\n b", "keep", "a\r\nb\r\n"},
                                           LineEndCase{"  a\r b\r", "keep", "a\rb\r"},
                                           // The first line break decides.
                                           LineEndCase{"a\rb\r\nc\n", "keep", "a\rb\rc\r"},
                                           LineEndCase{"a", "keep", "a\r\n"},
                                           LineEndCase{"a\nb\n", "crlf", "a\r\nb\r\n"},
                                           LineEndCase{"a\r\nb\r", "lf", "a\nb\n"}));

TEST(LineEndCheckTest, KeepPassesOnAnLfCheckoutOfAFormattedTree) {
  TempFolder folder;
  WriteBytes(folder / "page.asp", RunCli({"--no-stamp", "--eol", "lf"}, kMessy).out);
  EXPECT_EQ(RunProgram(folder, "--check --eol keep .").status, kExitSuccess);
  EXPECT_EQ(RunProgram(folder, "--check --eol crlf .").status, kExitWouldChange);
}

// .editorconfig sets the defaults; the command line overrides them.
struct EditorConfigCase {
  std::string config;
  std::string arguments;
  std::string inner_line;  // how "b = 1" comes out, with its line end
};

class EditorConfigTest : public ::testing::TestWithParam<EditorConfigCase> {};

TEST_P(EditorConfigTest, SetsDefaultsTheCommandLineOverrides) {
  TempFolder folder;
  WriteBytes(folder / ".editorconfig", "root = true\n" + GetParam().config);
  fs::create_directory(folder.path() / "sub");
  WriteBytes(folder / "sub/page.asp", kMessy);
  const auto result = RunProgram(folder, "--no-stamp " + GetParam().arguments + " sub/page.asp");
  ASSERT_EQ(result.status, kExitSuccess) << result.err;
  EXPECT_NE(result.out.find("\n" + GetParam().inner_line), std::string::npos) << result.out;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, EditorConfigTest,
    ::testing::Values(
        EditorConfigCase{"[*.asp]\nindent_style = space\nindent_size = 4\n", "", "    b = 1\n"},
        EditorConfigCase{"[*]\nindent_size = 7\n", "", "       b = 1\n"},
        EditorConfigCase{"[*.asp]\nindent_style = tab\n", "", "\tb = 1\n"},
        EditorConfigCase{"[*]\nindent_style = tab\nindent_size = 8\ntab_width = 4\n", "",
                         "\t\tb = 1\n"},
        EditorConfigCase{"[*]\nend_of_line = lf\n", "", "  b = 1\n"},
        EditorConfigCase{"[*.vbs]\nindent_size = 4\n", "", "  b = 1\n"},
        EditorConfigCase{"[*]\nindent_size = 4\nend_of_line = lf\n", "--spaces 1 --eol crlf",
                         " b = 1\r\n"},
        EditorConfigCase{"[*]\nindent_size = 4\n", "--no-editorconfig", "  b = 1\n"},
        // An indent the tool cannot use does not matter when the command line sets one.
        EditorConfigCase{"[*]\nindent_size = 12\n", "--tabs 1", "\tb = 1\n"}));

TEST(EditorConfigCharsetTest, Latin1MeansWindows1252) {
  TempFolder folder;
  // Valid UTF-8 that .editorconfig says is Latin-1: the engine sees two characters.
  WriteBytes(folder / ".editorconfig", "root = true\n[*]\ncharset = latin1\n");
  WriteBytes(folder / "page.asp", "a\xC2\xB3\xC2\xB3z\n");
  const auto result = RunProgram(folder, "--no-stamp page.asp");
  EXPECT_EQ(result.out, "a\xC2\xB3\xC2\xB3z\n");
  EXPECT_EQ(RunProgram(folder, "--no-stamp --encoding auto page.asp").out, "a\xC2\xB3z\n");
}

TEST(EditorConfigErrorTest, AnUnusableIndentNamesTheFileAndTheOthersAreDone) {
  TempFolder folder;
  WriteBytes(folder / ".editorconfig", "root = true\n[bad.asp]\nindent_size = 9\n");
  WriteBytes(folder / "bad.asp", kMessy);
  WriteBytes(folder / "good.asp", kMessy);
  const auto result = RunProgram(folder, "--check bad.asp good.asp");
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(result.out, "good.asp\n");
  EXPECT_EQ(result.err, "quellin-cli: '" + (folder / ".editorconfig") +
                            "': indent_size 9 is outside 1 to 8 (for '" + (folder / "bad.asp") +
                            "')\n");
}

TEST(StdinFilenameTest, NamesStandardInputForMessagesEditorConfigAndLanguage) {
  TempFolder folder;
  WriteBytes(folder / ".editorconfig", "root = true\n[web/*.asp]\nindent_size = 3\n");
  WriteBytes(folder / "input", kMessy);
  const auto named = RunProgram(folder, "--no-stamp --stdin-filename web/x.asp < input");
  EXPECT_NE(named.out.find("\n   b = 1\n"), std::string::npos) << named.out;
  const auto unnamed = RunProgram(folder, "--no-stamp < input");
  EXPECT_NE(unnamed.out.find("\n  b = 1\n"), std::string::npos) << unnamed.out;
  const auto check = RunProgram(folder, "--check --stdin-filename web/x.asp < input");
  EXPECT_EQ(check.out, "web/x.asp\n");
}

TEST(TerminalTest, NoFileAndATerminalGiveAHintInsteadOfWaiting) {
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  TempFolder folder;
  const auto result = RunProgram(folder, std::string("< ") + ::ptsname(terminal));
  ::close(terminal);
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(result.err.starts_with("quellin-cli: no FILE given and standard input is a terminal"))
      << result.err;
  EXPECT_NE(result.err.find("--help"), std::string::npos);
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1);
}

class UsageErrorTest : public ::testing::TestWithParam<std::string> {};

TEST_P(UsageErrorTest, ExitsWithTwoAndOneLine) {
  TempFolder folder;
  WriteBytes(folder / "a.asp", kMessy);
  const auto result = RunProgram(folder, GetParam() + " < a.asp");
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(result.err.starts_with("quellin-cli: ")) << result.err;
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  EXPECT_EQ(ReadBytes(folder / "a.asp"), kMessy);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, UsageErrorTest,
                         ::testing::Values("--frobnicate a.asp", "--write=yes a.asp", "--html=1",
                                           "--write --save a.asp", "--write --check a.asp",
                                           "--write --diff a.asp", "--save --diff a.asp", "--write",
                                           "--write -", "--save", "--eol cr", "--language html",
                                           "--encoding latin1", "--tabs 3", "--spaces 0",
                                           "--html-layout nested", "--exclude"));

TEST(InformationTest, VersionComesFromTheProject) {
  TempFolder folder;
  EXPECT_EQ(RunProgram(folder, "--version").out, "quellin-cli 1.0\n");
  const auto help = RunProgram(folder, "--help");
  for (const char* option :
       {"--write",           "--check",          "--diff",        "--save",
        "--spaces",          "--tabs",           "--html-layout", "--html",
        "--no-vbscript",     "--language",       "--encoding",    "--eol",
        "--stamp",           "--no-stamp",       "--ext",         "--exclude",
        "--no-editorconfig", "--stdin-filename", "--help",        "--version"}) {
    EXPECT_NE(help.out.find(std::string(option) + " "), std::string::npos) << option;
  }
}

// Standard input that cannot be read is a failure, never an empty document.
class StandardInputFaultTest : public ::testing::TestWithParam<std::string> {};

TEST_P(StandardInputFaultTest, IsReportedWithNoOutput) {
  TempFolder folder;
  for (const char* mode : {"", "--check ", "--diff "}) {
    const auto result = RunProgram(folder, mode + GetParam());
    EXPECT_EQ(result.status, kExitFailure) << mode;
    EXPECT_EQ(result.out, "") << mode;
    EXPECT_TRUE(result.err.starts_with("quellin-cli: cannot read standard input: ")) << result.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Redirections, StandardInputFaultTest,
                         ::testing::Values("< .", "<&-", "0> written"));

TEST(OutOfMemoryTest, IsReportedForItsFileAndTheOthersAreDone) {
  TempFolder folder;
  // 48 MB of text is more than a 40 MB address space holds with its result.
  std::string big(48 << 20, 'x');
  for (std::size_t at = 99; at < big.size(); at += 100) big[at] = '\n';
  WriteBytes(folder / "big.asp", big);
  WriteBytes(folder / "small.asp", kMessy);
  const auto result = RunProgram(folder, "--check big.asp small.asp", "ulimit -v 40000");
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(result.out, "small.asp\n");
  EXPECT_TRUE(result.err == "quellin-cli: cannot beautify 'big.asp': out of memory\n" ||
              result.err == "quellin-cli: cannot read 'big.asp': Cannot allocate memory\n")
      << result.err;
}

TEST(EndlessStreamTest, StopsAtTheFirstNulByte) {
  TempFolder folder;
  const auto result = RunProgram(folder, "/dev/zero - < /dev/zero");
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(result.err,
            "quellin-cli: '/dev/zero' is not a text file: NUL byte at offset 0\n"
            "quellin-cli: '<stdin>' is not a text file: NUL byte at offset 0\n");
}

}  // namespace
}  // namespace quellin::cli
