#include "page_scan.h"

#include <cstring>

#include "byte_scan.h"
#include "stand_ins.h"

namespace quellin {

namespace {

// "<%" and "%>" (and a few pairs that are neither, which the callers pass over).
constexpr ByteMarks<0, 2, 2> kDelimiterBytes({}, {'<', '%'}, {'%', '>'});
// What moves the reading of an HTML line: tag brackets, quotes and "%>".
constexpr ByteMarks<4, 1, 1> kHtmlBytes({'<', '>', '"', '\''}, {'%'}, {'>'});

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiAlphanumeric(char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9');
}

bool NameAt(std::string_view line, std::size_t at, std::string_view upper_name) {
  if (at + upper_name.size() > line.size()) return false;
  for (std::size_t k = 0; k < upper_name.size(); ++k) {
    char c = line[at + k];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper_name[k]) return false;
  }
  const std::size_t end = at + upper_name.size();
  return end == line.size() || !IsAsciiAlphanumeric(line[end]);
}

enum class VerbatimTag { None, Opening, Closing };

// The tag whose "<" stands at `at`, if it is <pre>, <textarea> or their closing tags.
VerbatimTag VerbatimTagAt(std::string_view line, std::size_t at) {
  std::size_t name = at + 1;
  const bool closing = name < line.size() && line[name] == '/';
  if (closing) ++name;
  if (!NameAt(line, name, "PRE") && !NameAt(line, name, "TEXTAREA")) return VerbatimTag::None;
  return closing ? VerbatimTag::Closing : VerbatimTag::Opening;
}

// Whether a line may open or close a verbatim stretch: most lines name no such tag at all,
// and then their tags and strings need no reading.
bool NamesVerbatimTag(std::string_view line) {
  for (const char* less = static_cast<const char*>(std::memchr(line.data(), '<', line.size()));
       less != nullptr;) {
    const std::size_t at = less - line.data();
    if (VerbatimTagAt(line, at) != VerbatimTag::None) return true;
    less = static_cast<const char*>(std::memchr(less + 1, '<', line.size() - at - 1));
  }
  return false;
}

}  // namespace

PageScan::PageScan(ShieldPlanner& shields, bool script_throughout, LineSink& next)
    : shields_(shields), script_throughout_(script_throughout), next_(next) {}

void PageScan::Line(std::string_view line) {
  line = Shielded(line);
  if (script_throughout_) {
    next_.Line(line);
    return;
  }
  const bool verbatim = Read(line);
  // Plain delimiters hold a "%", so the line is the shielded copy, which may be written.
  for (const std::size_t at : plain_) shielded_[at] = kPlainPercent;
  plain_.clear();
  if (verbatim) {
    next_.VerbatimLine(line, in_script_);
  } else {
    next_.Line(line);
  }
}

// Every shielded bracket becomes kShield. A line without "%" holds none and is not copied.
std::string_view PageScan::Shielded(std::string_view line) {
  if (std::memchr(line.data(), '%', line.size()) == nullptr) return line;
  shielded_.clear();
  std::size_t copied = 0;
  for (std::size_t at = kDelimiterBytes.NextIn(line, 0); at < line.size();
       at = kDelimiterBytes.NextIn(line, at)) {
    const std::string_view rest = line.substr(at);
    std::size_t length = 0;
    if (rest.starts_with("<%=")) {
      if (shields_.TakeOpening()) length = 3;
      if (length == 0) at += 3;  // an output expression that closes nowhere stays as it is
    } else if (rest.starts_with("%>") && shields_.TakeClosing()) {
      length = 2;
    } else {
      ++at;
    }
    if (length > 0) {
      shielded_.append(line, copied, at - copied);
      shielded_ += kShield;
      at += length;
      copied = at;
    }
  }
  shielded_.append(line, copied);
  return shielded_;
}

// Reads a line from where the line before left off; notes the plain delimiters and returns
// whether the line is verbatim. Tags and strings do not carry over a line end.
bool PageScan::Read(std::string_view line) {
  bool verbatim_line = verbatim_;
  const bool holds_delimiter = std::memchr(line.data(), '%', line.size()) != nullptr;
  if (!holds_delimiter && (in_script_ || !NamesVerbatimTag(line))) return verbatim_line;
  TagState tag;
  for (std::size_t at = 0; at < line.size();) {
    at = in_script_ ? InScript(line, at) : InHtml(line, at, tag, verbatim_line);
  }
  return verbatim_line;
}

// Script runs to the next "%>"; a "<%" on the way is plain text. Returns where HTML goes on.
std::size_t PageScan::InScript(std::string_view line, std::size_t at) {
  for (at = kDelimiterBytes.NextIn(line, at); at < line.size();
       at = kDelimiterBytes.NextIn(line, at)) {
    const std::string_view pair = line.substr(at, 2);
    if (pair == "%>") {
      in_script_ = false;
      return at + 2;
    }
    if (pair == "<%") {
      plain_.push_back(at + 1);
      at += 2;
    } else {
      ++at;
    }
  }
  return line.size();
}

// One step of reading HTML: the next byte that moves tags, strings or delimiters.
std::size_t PageScan::InHtml(std::string_view line, std::size_t at, TagState& tag,
                             bool& verbatim_line) {
  at = kHtmlBytes.NextIn(line, at);
  if (at == line.size()) return at;
  const char c = line[at];
  const char next = at + 1 < line.size() ? line[at + 1] : '\0';
  if (c == '<' && next == '%') return Opening(line, at, tag);
  if (c == '%') {  // "%>" with no script open
    plain_.push_back(at);
    return at + 2;
  }
  if (c == '<') {
    if (!tag.in_tag && (IsAsciiLetter(next) || next == '/')) {
      const VerbatimTag verbatim = VerbatimTagAt(line, at);
      if (verbatim != VerbatimTag::None) {
        verbatim_line = true;
        verbatim_ = verbatim == VerbatimTag::Opening;
      }
      tag.in_tag = true;
    }
  } else if (c == '>') {
    if (tag.value_quote == 0) tag.in_tag = false;
  } else {
    char& open = tag.in_tag ? tag.value_quote : tag.string_quote;
    if (open == 0) {
      open = c;
    } else if (open == c) {
      open = 0;
    }
  }
  return at + 1;
}

// A "<%" in HTML: inline when it stands in a tag or a string and closes on this line, else
// the start of a script block.
std::size_t PageScan::Opening(std::string_view line, std::size_t at, const TagState& tag) {
  const std::size_t close = line.find("%>", at + 2);
  if ((tag.in_tag || tag.string_quote != 0) && close != std::string_view::npos) {
    plain_.push_back(at + 1);
    for (std::size_t inner = line.find("<%", at + 2); inner != std::string_view::npos && inner + 1 < close;
         inner = line.find("<%", inner + 2)) {
      plain_.push_back(inner + 1);
    }
    plain_.push_back(close);
    return close + 2;
  }
  in_script_ = true;
  return at + 2;
}

}  // namespace quellin
