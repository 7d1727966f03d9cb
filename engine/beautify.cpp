#include "beautify.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "delimiter_split.h"
#include "engine_tuning.h"
#include "indent_keywords.h"
#include "keyword_case.h"
#include "line_observer.h"
#include "indentation.h"
#include "line_scan.h"
#include "output_shields.h"
#include "page_scan.h"
#include "restoring.h"
#include "white_space.h"

namespace quellin {

namespace {

IndentOptions IndentOptionsOf(const BeautifySettings& settings) {
  IndentOptions options;
  options.unit = settings.indent.unit == IndentUnit::Tab ? '\t' : ' ';
  options.width = settings.indent.width;
  options.html = settings.html;
  options.doscript = settings.doscript;
  options.close_one_line_ifs = settings.close_one_line_ifs;
  options.keyword_case = settings.keyword_case;
  return options;
}

void Report(const StatusSink& status, const char* text) {
  if (status) status(text);
}

// A piece of the result is handed to a sink once it holds this much: large enough that the
// sink's cost per call does not matter, small enough to stay in the cache.
constexpr std::size_t kPieceSize = std::size_t{1} << 20;

void CheckIndent(const IndentStyle& indent) {
  const int most = indent.unit == IndentUnit::Tab ? IndentStyle::kMaxTabs : IndentStyle::kMaxBlanks;
  if (indent.width < 1 || indent.width > most) {
    throw std::invalid_argument("indent width " + std::to_string(indent.width) + " is outside 1.." +
                                std::to_string(most));
  }
}

// A document read automatically is VBScript throughout when it holds no "<%" at all: with no
// script block to enter, its delimiters can only be text.
bool IsScriptThroughout(DocumentKind kind, const ShieldPlanner& shields) {
  if (kind == DocumentKind::Auto) return !shields.HoldsOpening();
  return kind == DocumentKind::VBScript;
}

// Every stage works line by line once the shields are planned, so the stages run as one
// chain over the document: each line is read, evened out, split at its delimiters, indented
// and restored in turn. With a sink, result holds only the piece not yet handed on.
// What the tests and the editors' readings add to a run.
struct RunExtras {
  const EngineTuning& tuning = kProductionTuning;
  LineObserver* observer = nullptr;
};

void Run(std::string_view text, const BeautifySettings& settings, const RunExtras& extras,
         const StatusSink& status, std::string& result, const ResultSink* sink) {
  CheckIndent(settings.indent);
  Report(status, "Working: Step 1");
  // The text ends at its first NUL, where the line scan stops.
  ShieldPlanner shields(text);
  const bool script_throughout = IsScriptThroughout(settings.kind, shields);

  result.reserve(sink ? kPieceSize + kPieceSize / 4 : text.size() + text.size() / 8 + 64);
  std::vector<bool> shield_kinds;
  LinePieces pieces;
  std::string_view input_indent;
  Restoring restoring =
      sink ? Restoring(shield_kinds, result, *sink, kPieceSize) : Restoring(shield_kinds, result);
  restoring.WriteEndIfAs(EndIfInCase(settings.keyword_case));
  const std::shared_ptr<const IndentKeywords> keywords = IndentKeywords::For(settings.keywords);
  IndentationPass indentation(IndentOptionsOf(settings), *keywords, extras.tuning,
                              script_throughout, input_indent, pieces, restoring);
  if (extras.observer) indentation.Observe(*extras.observer, text.data());
  DelimiterSplit split(script_throughout, settings.blank_lines, settings.one_line_blocks, pieces,
                       indentation);
  EvenOut even_out(settings.encoding, text.data() + text.size(), pieces, shield_kinds, split);
  PageScan page(text, shields, script_throughout, pieces, input_indent, even_out);
  Report(status, "Working: Step 2");
  Report(status, "Working: Step 3");
  LineScan lines(text);
  std::string_view line;
  bool holds_percent = false;
  while (lines.Next(line, holds_percent)) page.Line(line, holds_percent);
  indentation.Finish();
  restoring.Finish();
  if (sink && !result.empty()) (*sink)(result);
  Report(status, "Working: Step 6");
}

}  // namespace

void Beautify(std::string_view text, const BeautifySettings& settings, const StatusSink& status,
              std::string& result) {
  Run(text, settings, {}, status, result, nullptr);
}

void Beautify(std::string_view text, const BeautifySettings& settings, const StatusSink& status,
              const ResultSink& sink) {
  std::string piece;
  Run(text, settings, {}, status, piece, &sink);
}

std::string Beautify(std::string_view text, const BeautifySettings& settings,
                     const StatusSink& status) {
  std::string result;
  Beautify(text, settings, status, result);
  return result;
}

std::string Beautify(std::string_view text, const BeautifySettings& settings,
                     const EngineTuning& tuning) {
  std::string result;
  Run(text, settings, {.tuning = tuning}, {}, result, nullptr);
  return result;
}

std::string Beautify(std::string_view text, const BeautifySettings& settings,
                     LineObserver& observer) {
  std::string result;
  Run(text, settings, {.observer = &observer}, {}, result, nullptr);
  return result;
}

void BeautifyLines(BeautifyHost& host, LineList& lines) {
  const std::string result = Beautify(lines.Text(), host.RunSettings(),
                                      [&](const std::string& text) { host.ShowStatus(text); });
  lines.SetText(result);
}

}  // namespace quellin
