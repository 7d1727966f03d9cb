#include "indentation.h"

#include <vector>

#include "text_primitives.h"

namespace quellin {

namespace {

const std::string kIf = "\xB3IF\xB3";
const std::string kEndIf = "\xB3" "END\xB3IF";
const std::string kDo = "\xB3" "DO\xB3";
const std::string kLoop = "\xB3LOOP\xB3";

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

bool Holds(std::string_view signature, std::string_view entry) {
  return !entry.empty() && signature.find(entry) != std::string_view::npos;
}

// "Then" closes the signature as a word of its own: a block If.
bool EndsWithThen(std::string_view signature) {
  constexpr std::string_view kThen = "THEN\xB3";
  if (signature.size() < kThen.size() + 1 || !signature.ends_with(kThen)) return false;
  return !IsWordByte(static_cast<unsigned char>(signature[signature.size() - kThen.size() - 1]));
}

bool IsOneLineIf(std::string_view signature) {
  return StartsWith(signature, kIf) && !EndsWithThen(signature) && !Holds(signature, kEndIf);
}

bool EndsWithContinuation(std::string_view code) {
  return code.size() >= 2 && code.back() == '_' &&
         (code[code.size() - 2] == ' ' || code[code.size() - 2] == '\t');
}

bool HoldsScriptOpening(std::string_view text) { return text.find("<%") != std::string_view::npos; }

// On a Do or Loop line, While and Until belong to the loop and move no level on their own.
bool IsLoopCondition(std::string_view entry) {
  return entry == "\xB3WHILE\xB3" || entry == "\xB3UNTIL\xB3" || entry == "\xB3LOOP\xB3WHILE\xB3";
}

struct OpeningEntry {
  std::string entry;
  std::string closed;  // "End X" opens nothing
  std::string exited;  // nor does "Exit X"
};

class IndentationPass {
 public:
  IndentationPass(const IndentOptions& options, const KeywordLists& lists, bool in_script)
      : options_(options), lists_(lists), in_script_(in_script) {
    for (const std::string& entry : lists.indent) {
      openings_.push_back({entry, "\xB3" "END" + entry, "\xB3" "EXIT" + entry});
    }
  }

  void Line(std::string_view line, std::string& out) {
    if (line.find("<%") != std::string_view::npos) {
      in_script_ = true;
      AppendPrefixed(line, out);
    } else if (line.find("%>") != std::string_view::npos) {
      in_script_ = false;
      AppendPrefixed(line, out);
    } else if (in_script_) {
      ScriptLine(line, out);
    } else {
      HtmlLine(line, out);
    }
  }

 private:
  void ScriptLine(std::string_view line, std::string& out) {
    const std::size_t comment = CommentStart(line);
    std::size_t code_end = comment;
    while (code_end > 0 && (line[code_end - 1] == ' ' || line[code_end - 1] == '\t')) --code_end;
    const std::string_view code = line.substr(0, code_end);
    LineSignatureInto(code, signature_);
    if (IsOneLineIf(signature_) && !EndsWithContinuation(code)) {
      closed_.assign(code);
      closed_ += " end if";
      closed_ += line.substr(code_end);
      line = closed_;
      LineSignatureInto(line, signature_);
    } else if (code_end != line.size()) {
      LineSignatureInto(line, signature_);
    }
    if (options_.doscript) CloseScriptLevels();
    AppendPrefixed(line, out);
    if (options_.doscript) OpenScriptLevels();
    if (script_level_ < -2) script_level_ = 0;
  }

  void CloseScriptLevels() {
    const bool loop_line = StartsWith(signature_, kDo) || StartsWith(signature_, kLoop);
    for (const std::string& entry : lists_.outdent) {
      if (loop_line && IsLoopCondition(entry)) continue;
      if (Holds(signature_, entry)) --script_level_;
    }
    if (StartsWith(signature_, kIf) && Holds(signature_, kEndIf)) ++script_level_;
  }

  void OpenScriptLevels() {
    const bool loop_line = StartsWith(signature_, kDo) || StartsWith(signature_, kLoop);
    for (const OpeningEntry& opening : openings_) {
      if (loop_line && IsLoopCondition(opening.entry)) continue;
      if (Holds(signature_, opening.entry) && !Holds(signature_, opening.closed) &&
          !Holds(signature_, opening.exited)) {
        ++script_level_;
      }
    }
  }

  void HtmlLine(std::string_view line, std::string& out) {
    if (!options_.dohtml) {
      AppendPrefixed(line, out);
      return;
    }
    LineSignatureInto(line, signature_);
    for (const std::string& entry : lists_.outdent2) {
      if (Holds(signature_, entry)) --html_level_;
    }
    AppendPrefixed(line, out);
    for (const std::string& entry : lists_.indent2) {
      if (Holds(signature_, entry)) ++html_level_;
    }
  }

  void AppendLevel(int level, std::string& out) const {
    if (level <= 0) return;
    const std::size_t length = static_cast<std::size_t>(level) * options_.width;
    out.append(options_.unit.substr(0, length));
  }

  void AppendPrefixed(std::string_view line, std::string& out) const {
    AppendLevel(html_level_, out);
    AppendLevel(script_level_, out);
    out += line;
    out += "\r\n";
  }

  const IndentOptions& options_;
  const KeywordLists& lists_;
  std::vector<OpeningEntry> openings_;
  bool in_script_;
  int html_level_ = 0;
  int script_level_ = 0;
  std::string signature_;
  std::string closed_;
};

}  // namespace

std::string IndentLines(std::string_view text, const IndentOptions& options,
                        const KeywordLists& lists) {
  IndentationPass pass(options, lists, !HoldsScriptOpening(text));
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    pass.Line(text.substr(at, end - at), out);
    at = end + 2;
  }
  return out;
}

}  // namespace quellin
