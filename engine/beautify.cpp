#include "beautify.h"

#include "byte_scan.h"
#include "delimiter_split.h"
#include "indentation.h"
#include "output_shields.h"
#include "restoring.h"
#include "white_space.h"

namespace quellin {

namespace {

std::string_view UpToFirstNul(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

constexpr ByteMarks<2, 0, 0> kLineBreaks({'\r', '\n'}, {}, {});

// Calls take(line) for every line of a text: breaks are CR LF, lone CR or lone LF.
template <typename Take>
void ForEachLine(std::string_view text, Take take) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = kLineBreaks.NextIn(text, at);
    take(text.substr(at, end - at));
    at = end;
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
  }
}

IndentOptions IndentOptionsOf(const BeautifySettings& settings) {
  IndentOptions options;
  options.unit = settings.tab1 || settings.tab2 ? '\t' : ' ';
  options.width = 1;
  if (settings.tab2 || settings.sp2) options.width = 2;
  if (settings.sp3) options.width = 3;
  options.dohtml = settings.dohtml;
  options.doscript = settings.doscript;
  return options;
}

void Report(const StatusSink& status, const char* text) {
  if (status) status(text);
}

}  // namespace

// Every step works line by line once the shields are planned, so the steps run as one chain
// over the document: each line goes through Step 1, 2, 3 and 6 in turn.
void Beautify(std::string_view text, const BeautifySettings& settings, const StatusSink& status,
              std::string& result) {
  Report(status, "Working: Step 1");
  text = UpToFirstNul(text);
  ShieldPlanner shields(text);

  result.clear();
  result.reserve(text.size() + text.size() / 8 + 64);
  Restoring restoring(shields.Kinds(), result);
  IndentationPass indentation(IndentOptionsOf(settings), settings.keywords,
                              !shields.KeepsScriptOpening(), restoring);
  DelimiterSplit split(indentation);
  EvenOut even_out(shields, settings.encoding, split);
  Report(status, "Working: Step 2");
  Report(status, "Working: Step 3");
  ForEachLine(text, [&](std::string_view line) { even_out.Line(line); });
  Report(status, "Working: Step 6");
}

std::string Beautify(std::string_view text, const BeautifySettings& settings,
                     const StatusSink& status) {
  std::string result;
  Beautify(text, settings, status, result);
  return result;
}

void BeautifyLines(BeautifyHost& host, LineList& lines) {
  const std::string result = Beautify(lines.Text(), host.RunSettings(),
                                      [&](const std::string& text) { host.ShowStatus(text); });
  lines.SetText(result);
}

}  // namespace quellin
