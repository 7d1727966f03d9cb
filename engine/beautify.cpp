#include "beautify.h"

#include <cstring>

#include "delimiter_split.h"
#include "indentation.h"
#include "output_shields.h"
#include "restoring.h"
#include "white_space.h"

namespace quellin {

namespace {

std::string_view UpToFirstNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// Calls take(line) for every line of a text: breaks are CR LF, lone CR or lone LF.
template <typename Take>
void ForEachLine(std::string_view text, Take take) {
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at < end) {
    const char* lf = static_cast<const char*>(std::memchr(at, '\n', end - at));
    const char* line_end = lf == nullptr ? end : lf;
    const char* cr = static_cast<const char*>(std::memchr(at, '\r', line_end - at));
    if (cr != nullptr) line_end = cr;
    take(std::string_view(at, line_end - at));
    at = line_end;
    if (at < end && *at == '\r') ++at;
    if (at < end && *at == '\n') ++at;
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
std::string Beautify(std::string_view text, const BeautifySettings& settings,
                     const StatusSink& status) {
  Report(status, "Working: Step 1");
  text = UpToFirstNul(text);
  ShieldPlanner shields(text);

  std::string out;
  out.reserve(text.size() + text.size() / 8 + 64);
  Restoring restoring(shields.Kinds(), out);
  IndentationPass indentation(IndentOptionsOf(settings), settings.keywords,
                              !shields.KeepsScriptOpening(), restoring);
  DelimiterSplit split(indentation);
  EvenOut even_out(shields, settings.encoding, split);
  Report(status, "Working: Step 2");
  Report(status, "Working: Step 3");
  ForEachLine(text, [&](std::string_view line) { even_out.Line(line); });
  Report(status, "Working: Step 6");
  return out;
}

void BeautifyLines(BeautifyHost& host, LineList& lines) {
  const std::string result = Beautify(lines.Text(), host.RunSettings(),
                                      [&](const std::string& text) { host.ShowStatus(text); });
  lines.SetText(result);
}

}  // namespace quellin
