// What users of other formatters expect, through the built program: quellin.toml and its
// precedence, --show-settings, .gitignore, the summary, names printed safely, diffs that
// patch and git apply take for any name, UTF-16, stamps and case-blind values.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_run.h"
#include "cli_test_support.h"

namespace quellin::cli {
namespace {

using testing::kMessy;
using testing::Quoted;
using testing::ReadBytes;
using testing::RunCli;
using testing::RunProgram;
using testing::TempFolder;
using testing::WriteBytes;

namespace fs = std::filesystem;

// How "b = 1" of kMessy comes out under a config and arguments.
struct PrecedenceCase {
  std::string toml;
  std::string editorconfig;
  std::string arguments;
  std::string inner_line;
};

class PrecedenceTest : public ::testing::TestWithParam<PrecedenceCase> {};

TEST_P(PrecedenceTest, CommandLineThenTomlThenEditorConfigThenDefaults) {
  TempFolder folder;
  WriteBytes(folder / "quellin.toml", GetParam().toml);
  WriteBytes(folder / ".editorconfig", "root = true\n" + GetParam().editorconfig);
  fs::create_directories(folder.path() / "legacy/deep");
  WriteBytes(folder / "legacy/deep/page.asp", kMessy);
  const auto result =
      RunProgram(folder, "--no-stamp " + GetParam().arguments + " legacy/deep/page.asp");
  ASSERT_EQ(result.status, kExitSuccess) << result.err;
  EXPECT_NE(result.out.find("\n" + GetParam().inner_line + "\n"), std::string::npos)
      << result.out;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, PrecedenceTest,
    ::testing::Values(
        PrecedenceCase{"", "", "", "  b = 1"},
        PrecedenceCase{"", "[*]\nindent_size = 3\n", "", "   b = 1"},
        PrecedenceCase{"indent-width = 4\n", "[*]\nindent_size = 3\n", "", "    b = 1"},
        PrecedenceCase{"indent-width = 4\n", "", "--spaces 1", " b = 1"},
        PrecedenceCase{"indent-style = \"tab\"\nindent-width = 1\n", "", "", "\tb = 1"},
        // An override that matches wins over the top level; a later one over an earlier one.
        PrecedenceCase{"indent-width = 4\n[[overrides]]\nfiles = [\"legacy/**\"]\nindent-width = 5\n"
                       "[[overrides]]\nfiles = [\"*.asp\"]\nindent-width = 6\n",
                       "", "", "      b = 1"},
        PrecedenceCase{"indent-width = 4\n[[overrides]]\nfiles = [\"other/**\"]\nindent-width = 5\n",
                       "", "", "    b = 1"},
        PrecedenceCase{"indent-width = 4\n", "", "--no-config", "  b = 1"},
        PrecedenceCase{"eol = \"CRLF\"\n", "", "", "  b = 1\r"}));

// Config files the tool must refuse, naming the file, line and column.
struct ConfigErrorCase {
  std::string toml;
  std::string message;
};

class ConfigErrorTest : public ::testing::TestWithParam<ConfigErrorCase> {};

TEST_P(ConfigErrorTest, NamesTheFileLineAndColumnOnce) {
  TempFolder folder;
  WriteBytes(folder / "quellin.toml", GetParam().toml);
  WriteBytes(folder / "a.asp", kMessy);
  WriteBytes(folder / "b.asp", kMessy);
  const auto result = RunProgram(folder, "--check -q .");
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(result.err, "quellin-cli: '" + (folder / "quellin.toml") + "':" +
                            GetParam().message + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Files, ConfigErrorTest,
    ::testing::Values(
        ConfigErrorCase{"indnet-width = 2\n", "1:16: unknown key 'indnet-width'"},
        ConfigErrorCase{"\nhtml-layout = \"nested\"\n",
                        "2:15: bad value for html-layout: expected flat, tags, blocks or keep"},
        ConfigErrorCase{"indent-width = 9\n", "1:16: bad value for indent-width: expected 1 to 8"},
        ConfigErrorCase{"[files]\nextension = [\"asp\"]\n", "2:13: unknown key 'files.extension'"},
        ConfigErrorCase{"[[overrides]]\nindent-width = 3\n",
                        "1:1: an [[overrides]] table needs files = [...]"}));

TEST(ProjectFilesTest, ExtensionsAndExcludesComeFromTheNearestConfig) {
  TempFolder folder;
  WriteBytes(folder / "quellin.toml",
             "[files]\nextensions = [\"asp\", \"TPL\"]\nexclude = [\"generated/\", \"*.min.asp\"]\n");
  for (const char* name : {"a.asp", "b.tpl", "c.vbs", "d.min.asp", "generated/e.asp",
                           "sub/f.asp", "node_modules/g.asp"}) {
    fs::create_directories((folder.path() / name).parent_path());
    WriteBytes(folder / name, kMessy);
  }
  const auto result = RunProgram(folder, "--check -q .");
  EXPECT_EQ(result.out, "a.asp\nb.tpl\nsub/f.asp\n");
}

TEST(ShowSettingsTest, NamesWhereEachSettingComesFrom) {
  TempFolder folder;
  WriteBytes(folder / "quellin.toml", "html-layout = \"blocks\"\n");
  WriteBytes(folder / ".editorconfig", "root = true\n[*]\nindent_size = 4\n");
  const auto result = RunProgram(folder, "--show-settings page.vbs --eol lf");
  ASSERT_EQ(result.status, kExitSuccess) << result.err;
  const std::string toml = "'" + (folder / "quellin.toml") + "'";
  const std::string editorconfig = "'" + (folder / ".editorconfig") + "'";
  const auto line_of = [](std::string setting, const std::string& origin) {
    setting.resize(32, ' ');
    return setting + "# " + origin + "\n";
  };
  for (const std::string& line : {line_of("indent-style = \"space\"", "default"),
                                  line_of("indent-width = 4", editorconfig + " (indent_size)"),
                                  line_of("html-layout = \"blocks\"", toml + ":1:15"),
                                  line_of("language = \"vbscript\"", "default (by file name)"),
                                  line_of("eol = \"lf\"", "command line (--eol)")}) {
    EXPECT_NE(result.out.find(line), std::string::npos) << line << result.out;
  }
}

TEST(GitIgnoreTest, AWalkInsideAWorkTreeSkipsWhatGitIgnores) {
  TempFolder folder;
  for (const char* name : {"a.asp", "ignored.asp", "build/b.asp", "tracked.asp"}) {
    fs::create_directories((folder.path() / name).parent_path());
    WriteBytes(folder / name, kMessy);
  }
  WriteBytes(folder / ".gitignore", "ignored.asp\nbuild/\ntracked.asp\n");
  // A tracked file is walked though .gitignore names it, as git lists it.
  ASSERT_EQ(std::system(("cd " + Quoted(folder.path().string()) +
                         " && git init -q && git add -f tracked.asp")
                            .c_str()),
            0);
  EXPECT_EQ(RunProgram(folder, "--check -q .").out, "a.asp\ntracked.asp\n");
}

TEST(SummaryTest, FollowsAWalkUnlessQuiet) {
  TempFolder folder;
  WriteBytes(folder / "a.asp", kMessy);
  WriteBytes(folder / "b.asp", RunCli({"--no-stamp"}, kMessy).out);
  EXPECT_EQ(RunProgram(folder, "--check .").err, "1 file would be reformatted, 1 unchanged\n");
  EXPECT_EQ(RunProgram(folder, "--check -q .").err, "");
  const auto verbose = RunProgram(folder, "--check -q -v .");
  EXPECT_EQ(verbose.err,
            "quellin-cli: 'a.asp' would be reformatted\nquellin-cli: 'b.asp' unchanged\n");
  EXPECT_EQ(RunProgram(folder, "--write .").err, "1 file reformatted, 1 unchanged\n");
}

TEST(NoMatchTest, AFolderWithNothingToBeautifyIsAnError) {
  TempFolder folder;
  fs::create_directory(folder.path() / "empty");
  const auto result = RunProgram(folder, "--check -q empty");
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(result.err, "quellin-cli: 'empty': no file to beautify in this folder\n");
}

TEST(PrintedNameTest, ControlCharactersAreEscapedAndMinusZSeparatesByNul) {
  TempFolder folder;
  const std::string name = "evil\x1B[2J\nname.asp";
  WriteBytes(folder / name, kMessy);
  EXPECT_EQ(RunProgram(folder, "--check -q .").out, "evil\\e[2J\\nname.asp\n");
  EXPECT_EQ(RunProgram(folder, "--check -q -z .").out, name + '\0');
}

class DiffNameTest : public ::testing::TestWithParam<std::string> {};

TEST_P(DiffNameTest, PatchAndGitApplyBothApplyIt) {
  for (const std::string tool : {"patch -s -p1 <", "git apply"}) {
    TempFolder folder;
    const TempFolder scratch;  // the diff, outside the walked folder
    const std::string diff = Quoted(scratch / "diff");
    WriteBytes(folder / GetParam(), kMessy);
    ASSERT_EQ(RunProgram(folder, "--diff -q . > " + diff).status, kExitWouldChange);
    ASSERT_EQ(std::system(("cd " + Quoted(folder.path().string()) + " && " + tool + " " + diff)
                              .c_str()),
              0)
        << tool << ReadBytes(scratch / "diff");
    EXPECT_EQ(RunProgram(folder, "--check -q .").status, kExitSuccess) << tool;
  }
}

INSTANTIATE_TEST_SUITE_P(Names, DiffNameTest,
                         ::testing::Values("plain.asp", "Copy of page.asp", "two  blanks.asp",
                                           "tab\there.asp", "quote\"d.asp"));

struct Utf16Case {
  std::string name;
  std::string mark;
  bool little_endian;
};

std::string Utf16(const std::string& ascii, bool little_endian) {
  std::string units;
  for (const char c : ascii) {
    units += little_endian ? std::string{c, '\0'} : std::string{'\0', c};
  }
  return units;
}

class Utf16Test : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16Test, IsReadAndWrittenBackInItsOwnByteOrder) {
  TempFolder folder;
  const bool le = GetParam().little_endian;
  WriteBytes(folder / "page.asp", GetParam().mark + Utf16(kMessy, le));
  const auto written = RunProgram(folder, "--write page.asp");
  ASSERT_EQ(written.status, kExitSuccess) << written.err;
  const std::string expected = RunCli({"--no-stamp"}, kMessy).out;
  EXPECT_EQ(ReadBytes(folder / "page.asp"), GetParam().mark + Utf16(expected, le));
  EXPECT_EQ(RunProgram(folder, "--check page.asp").status, kExitSuccess);
}

INSTANTIATE_TEST_SUITE_P(Orders, Utf16Test,
                         ::testing::Values(Utf16Case{"LE", "\xFF\xFE", true},
                                           Utf16Case{"BE", "\xFE\xFF", false}),
                         [](const auto& info) { return info.param.name; });

TEST(Utf16Test, WithoutAMarkIsRefusedNamingUtf16) {
  const auto result = RunCli({}, Utf16("Dim a\r\n", true));
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_NE(result.err.find("UTF-16 without a byte-order mark"), std::string::npos) << result.err;
}

TEST(ScriptStampTest, VBScriptGetsAVBScriptCommentAndAStampIsReplacedNotStacked) {
  const auto once = RunCli({"--stdin-filename", "x.vbs"}, "Dim a\n");
  ASSERT_EQ(once.status, kExitSuccess) << once.err;
  EXPECT_TRUE(once.out.starts_with("'Code beautified ")) << once.out;
  EXPECT_EQ(once.out.find("<!--"), std::string::npos);
  const auto twice = RunCli({"--stdin-filename", "x.vbs"}, once.out);
  EXPECT_EQ(twice.out.find("'Code beautified ", 1), std::string::npos) << twice.out;
  const auto page = RunCli({"--language", "asp"}, "<p>\n");
  EXPECT_TRUE(page.out.starts_with("<!--'Code beautified ")) << page.out;
}

TEST(CaseBlindValueTest, OptionValuesIgnoreLetterCase) {
  const auto result = RunCli({"--no-stamp", "--eol", "CRLF", "--html-layout", "Blocks"}, "a\n");
  EXPECT_EQ(result.status, kExitSuccess) << result.err;
  EXPECT_EQ(result.out, "a\r\n");
}

}  // namespace
}  // namespace quellin::cli
