// --lint: the nesting faults of the structure report, one per line in the form compilers and
// linters use ("FILE:LINE:COL: message"), as GitHub workflow annotations or as JSON, so that
// editors, CI logs and scripts read them without a parser of their own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setting_table.h"
#include "structure_report.h"

namespace quellin::cli {

enum class LintFormat { Concise, Github, Json };

// "concise", "github" or "json"; none for anything else.
std::optional<LintFormat> LintFormatNamed(std::string_view name);

struct LintProblem {
  std::size_t line;      // 1-based
  std::size_t column;    // 1-based, in bytes of the line as the engine reads it
  std::size_t end_line;  // 1-based
  ProblemKind kind;
  std::string message;
};

// The problems of a file's bytes as run beautifies them. Throws NotTextError.
std::vector<LintProblem> LintDocument(std::string_view bytes, const FileRun& run);

// The name a kind of problem goes by in JSON and in an editor's diagnostic code.
std::string_view ProblemKindName(ProblemKind kind);

// Joins the listings of the files of one run, in their order, into one output: for JSON one
// array over all of them.
class LintListing {
 public:
  explicit LintListing(LintFormat format) : format_(format) {}

  // The problems of one file, ready for Add; safe to call from any thread.
  std::string Of(std::string_view file, const std::vector<LintProblem>& problems) const;

  // What to write for the next file's listing from Of.
  std::string Add(std::string_view listing);

  // What to write once the last file is done.
  std::string End() const;

 private:
  LintFormat format_;
  bool any_ = false;
};

}  // namespace quellin::cli
