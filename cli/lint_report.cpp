#include "lint_report.h"

#include <nlohmann/json.hpp>

#include "document_format.h"
#include "stamp_line.h"

namespace quellin::cli {

namespace {

// GitHub reads "%", CR and LF in a message as escapes, and ":" and "," in a property too.
std::string GithubEscaped(std::string_view text, bool property) {
  std::string escaped;
  for (const char c : text) {
    if (c == '%') {
      escaped += "%25";
    } else if (c == '\r') {
      escaped += "%0D";
    } else if (c == '\n') {
      escaped += "%0A";
    } else if (property && c == ':') {
      escaped += "%3A";
    } else if (property && c == ',') {
      escaped += "%2C";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string LineOf(LintFormat format, std::string_view file, const LintProblem& problem) {
  const std::string line = std::to_string(problem.line);
  const std::string column = std::to_string(problem.column);
  switch (format) {
    case LintFormat::Concise:
      return std::string(file) + ":" + line + ":" + column + ": " + problem.message + "\n";
    case LintFormat::Github:
      return "::warning file=" + GithubEscaped(file, true) + ",line=" + line + ",col=" + column +
             "::" + GithubEscaped(problem.message, false) + "\n";
    case LintFormat::Json:
      break;
  }
  const nlohmann::ordered_json object = {{"file", file},
                                 {"line", problem.line},
                                 {"column", problem.column},
                                 {"end_line", problem.end_line},
                                 {"kind", ProblemKindName(problem.kind)},
                                 {"message", problem.message}};
  return "  " + object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::optional<LintFormat> LintFormatNamed(std::string_view name) {
  if (name == "concise") return LintFormat::Concise;
  if (name == "github") return LintFormat::Github;
  if (name == "json") return LintFormat::Json;
  return std::nullopt;
}

std::vector<LintProblem> LintDocument(std::string_view bytes, const FileRun& run) {
  const SourceDocument source = ReadSource(bytes, run.format);
  // A stamp line is not beautified, so it is not read for blocks either.
  const StampedText stamped = SplitLeadingStamp(source.text);
  StructureReader reader(stamped.rest, stamped.stamp_line.empty() ? 0 : 1);
  Beautify(stamped.rest, SettingsFor(source, run.settings), reader);
  std::vector<LintProblem> problems;
  for (StructureProblem& problem : reader.Finish().problems) {
    problems.push_back({problem.at.line + 1, problem.at.column + 1, problem.at.line + 1,
                        problem.kind, std::move(problem.message)});
  }
  return problems;
}

std::string_view ProblemKindName(ProblemKind kind) {
  switch (kind) {
    case ProblemKind::StrayCloser:
      return "stray-closer";
    case ProblemKind::UnclosedBlock:
      return "unclosed-block";
    case ProblemKind::MismatchedCloser:
      return "mismatched-closer";
    case ProblemKind::UnclosedScript:
      return "unclosed-script";
  }
  return "";
}

std::string LintListing::Of(std::string_view file, const std::vector<LintProblem>& problems) const {
  std::string listing;
  for (const LintProblem& problem : problems) {
    if (format_ == LintFormat::Json && !listing.empty()) listing += ",\n";
    listing += LineOf(format_, file, problem);
  }
  return listing;
}

std::string LintListing::Add(std::string_view listing) {
  if (listing.empty()) return {};
  const bool first = !any_;
  any_ = true;
  if (format_ != LintFormat::Json) return std::string(listing);
  return (first ? "[\n" : ",\n") + std::string(listing);
}

std::string LintListing::End() const {
  if (format_ != LintFormat::Json) return {};
  return any_ ? "\n]\n" : "[]\n";
}

}  // namespace quellin::cli
