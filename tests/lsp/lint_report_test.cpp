// --lint writes each problem where linters write them, in the three forms tools read.
#include "lint_report.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quellin::cli {
namespace {

FileRun VbscriptRun() {
  FileRun run;
  run.settings.kind = DocumentKind::VBScript;
  return run;
}

const std::vector<LintProblem> kProblems = {
    {2, 3, 2, ProblemKind::StrayCloser, "'End If' closes no block"},
    {5, 1, 5, ProblemKind::UnclosedBlock, "'For' opened at line 5 is never closed"},
};

TEST(LintReport, ProblemsComeWithTheirLineAndColumn) {
  const std::vector<LintProblem> problems =
      LintDocument("x = 1\r\n  End If\r\nFor i = 1 To 2\r\nNext\r\nFor j = 1 To 2\r\n", VbscriptRun());
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].line, 2u);
  EXPECT_EQ(problems[0].column, 3u);
  EXPECT_EQ(problems[0].message, "'End If' closes no block");
  EXPECT_EQ(problems[1].line, 5u);
  EXPECT_EQ(problems[1].kind, ProblemKind::UnclosedBlock);
}

TEST(LintReport, ConciseAndGithubLines) {
  EXPECT_EQ(LintListing(LintFormat::Concise).Of("a.asp", kProblems),
            "a.asp:2:3: 'End If' closes no block\n"
            "a.asp:5:1: 'For' opened at line 5 is never closed\n");
  EXPECT_EQ(LintListing(LintFormat::Github).Of("x,y:z%.asp", {kProblems[0]}),
            "::warning file=x%2Cy%3Az%25.asp,line=2,col=3::'End If' closes no block\n");
}

TEST(LintReport, JsonIsOneArrayOverAllFiles) {
  LintListing listing(LintFormat::Json);
  std::string out = listing.Add(listing.Of("a.asp", kProblems));
  out += listing.Add(listing.Of("b.asp", {}));
  out += listing.Add(listing.Of("c.asp", {kProblems[0]}));
  out += listing.End();
  const nlohmann::json parsed = nlohmann::json::parse(out);
  ASSERT_EQ(parsed.size(), 3u);
  EXPECT_EQ(parsed[1], (nlohmann::json{{"file", "a.asp"}, {"line", 5}, {"column", 1},
                                       {"end_line", 5}, {"kind", "unclosed-block"},
                                       {"message", "'For' opened at line 5 is never closed"}}));
  EXPECT_EQ(parsed[2]["file"], "c.asp");
  LintListing empty(LintFormat::Json);
  EXPECT_EQ(nlohmann::json::parse(empty.End()), nlohmann::json::array());
}

}  // namespace
}  // namespace quellin::cli
