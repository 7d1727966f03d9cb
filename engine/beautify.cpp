#include "beautify.h"

#include "indentation.h"
#include "output_shields.h"
#include "text_primitives.h"

namespace quellin {

namespace {

// Blanks and control bytes; the shield byte is text.
bool IsTrimmed(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u <= ' ' && c != kShield;
}

std::string_view Trim(std::string_view line) {
  while (!line.empty() && IsTrimmed(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsTrimmed(line.back())) line.remove_suffix(1);
  return line;
}

std::string_view UpToFirstNul(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

// Calls take(line) for every line of a text: breaks are CR LF, lone CR or lone LF.
template <typename Take>
void ForEachLine(std::string_view text, Take take) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = at;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    take(text.substr(at, end - at));
    at = end;
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
  }
}

// Step 1: output expressions shielded, lines trimmed, white space and boundary marks
// collapsed outside string literals. Quoting runs across lines.
class EvenOut {
 public:
  EvenOut(std::string_view text, Encoding encoding) : shields_(text), encoding_(encoding) {
    out_.reserve(text.size() + 2);
  }

  void Line(std::string_view line) {
    line = Trim(line);
    std::size_t i = 0;
    while (i < line.size()) i = Byte(line, i);
    out_ += "\r\n";
  }

  std::string&& Text() { return std::move(out_); }
  std::vector<bool>&& ShieldKinds() { return shields_.ReleaseKinds(); }

 private:
  // Writes what stands at line[i] and returns where the next piece starts.
  std::size_t Byte(std::string_view line, std::size_t i) {
    const char c = line[i];
    const std::string_view rest = line.substr(i);
    if (rest.starts_with("<%=")) {
      out_ += shields_.TakeOpening() ? std::string_view(&kShield, 1) : rest.substr(0, 3);
      return i + 3;
    }
    if (rest.starts_with("%>") && shields_.TakeClosing()) {
      out_ += kShield;
      return i + 2;
    }
    if (c == '"') {
      quoted_ = !quoted_;
    } else if (!quoted_) {
      if (c == ' ' || c == '\t') return SkipRun(line, i, " \t", " ");
      if (encoding_ == Encoding::Windows1252 && c == kBoundary) {
        return SkipRun(line, i, "\xB3", "\xB3");
      }
      if (encoding_ == Encoding::Utf8 && rest.starts_with("\xC2\xB3")) {
        return SkipPairs(line, i, "\xC2\xB3");
      }
    }
    out_ += c;
    return i + 1;
  }

  std::size_t SkipRun(std::string_view line, std::size_t i, std::string_view members,
                      std::string_view written) {
    out_ += written;
    while (i < line.size() && members.find(line[i]) != std::string_view::npos) ++i;
    return i;
  }

  std::size_t SkipPairs(std::string_view line, std::size_t i, std::string_view pair) {
    out_ += pair;
    while (line.substr(i).starts_with(pair)) i += pair.size();
    return i;
  }

  ShieldPlanner shields_;
  Encoding encoding_;
  bool quoted_ = false;
  std::string out_;
};

// Step 2: every "<% " and every "<%" that ends a line stands on a line of its own, as does
// every "%>"; lines are trimmed and empty ones dropped, but for an empty first line.
class DelimiterSplit {
 public:
  explicit DelimiterSplit(std::size_t size) { out_.reserve(size + size / 8); }

  void Line(std::string_view line) {
    std::size_t at = 0;
    while (true) {
      const std::size_t open = line.find("<% ", at);
      if (open == std::string_view::npos) break;
      PeelOpenings(line.substr(at, open - at), &DelimiterSplit::SplitClosings);
      PeelOpenings("<% ", &DelimiterSplit::SplitClosings);
      at = open + 3;
    }
    PeelOpenings(line.substr(at), &DelimiterSplit::SplitClosings);
  }

  std::string&& Text() { return std::move(out_); }

 private:
  using Next = void (DelimiterSplit::*)(std::string_view);

  // A line ending in "<%" loses it to a line "<% " of its own, as often as it ends so.
  void PeelOpenings(std::string_view piece, Next next) {
    int peeled = 0;
    while (piece.ends_with("<%")) {
      piece.remove_suffix(2);
      ++peeled;
    }
    (this->*next)(piece);
    for (int k = 0; k < peeled; ++k) (this->*next)("<% ");
  }

  void SplitClosings(std::string_view piece) {
    std::size_t at = 0;
    while (true) {
      const std::size_t close = piece.find("%>", at);
      if (close == std::string_view::npos) break;
      PeelOpenings(piece.substr(at, close - at), &DelimiterSplit::Emit);
      PeelOpenings("%>", &DelimiterSplit::Emit);
      at = close + 2;
    }
    PeelOpenings(piece.substr(at), &DelimiterSplit::Emit);
  }

  void Emit(std::string_view piece) {
    piece = Trim(piece);
    if (piece.empty() && !first_) return;
    first_ = false;
    out_ += piece;
    out_ += "\r\n";
  }

  bool first_ = true;
  std::string out_;
};

IndentOptions IndentOptionsOf(const BeautifySettings& settings) {
  static const std::string kTabs(80, '\t');
  static const std::string kBlanks(129, ' ');
  IndentOptions options;
  options.unit = settings.tab1 || settings.tab2 ? kTabs : kBlanks;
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

std::string Beautify(std::string_view text, const BeautifySettings& settings,
                     const StatusSink& status) {
  Report(status, "Working: Step 1");
  text = UpToFirstNul(text);
  EvenOut even_out(text, settings.encoding);
  ForEachLine(text, [&](std::string_view line) { even_out.Line(line); });
  std::string document = even_out.Text();
  const std::vector<bool> shield_kinds = even_out.ShieldKinds();

  Report(status, "Working: Step 2");
  DelimiterSplit split(document.size());
  ForEachLine(document, [&](std::string_view line) { split.Line(line); });
  document = split.Text();

  Report(status, "Working: Step 3");
  document = IndentLines(document, IndentOptionsOf(settings), settings.keywords);

  Report(status, "Working: Step 6");
  document = ReplaceOutsideQuotes(document, "endif", "end if", Match::WholeWord);
  return RestoreShields(document, shield_kinds);
}

void BeautifyLines(BeautifyHost& host, LineList& lines) {
  const std::string text = lines.Text();
  const std::string result =
      Beautify(text, host.RunSettings(), [&](const std::string& s) { host.ShowStatus(s); });
  lines.SetText(result);
}

}  // namespace quellin
