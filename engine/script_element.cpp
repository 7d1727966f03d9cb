#include "script_element.h"

#include <cstddef>
#include <cstring>

namespace quellin {

namespace {

constexpr std::size_t kNowhere = std::string_view::npos;

bool IsAsciiAlphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether text is lower_word in any case.
bool SameInAnyCase(std::string_view text, std::string_view lower_word) {
  if (text.size() != lower_word.size()) return false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (LowerAscii(text[k]) != lower_word[k]) return false;
  }
  return true;
}

// Where the tag name "script" that starts at `at` ends; kNowhere when another name starts there.
std::size_t ScriptNameEnd(std::string_view line, std::size_t at) {
  std::size_t end = at;
  while (end < line.size() && IsAsciiAlphanumeric(line[end])) ++end;
  return SameInAnyCase(line.substr(at, end - at), "script") ? end : kNowhere;
}

std::size_t NextOpenBracket(std::string_view line, std::size_t at) {
  if (at >= line.size()) return kNowhere;
  const void* found = std::memchr(line.data() + at, '<', line.size() - at);
  return found ? static_cast<std::size_t>(static_cast<const char*>(found) - line.data())
               : kNowhere;
}

// Whether "</script" starts at the "<" at `at`.
bool ScriptClosingAt(std::string_view line, std::size_t at) {
  return at + 1 < line.size() && line[at + 1] == '/' && ScriptNameEnd(line, at + 2) != kNowhere;
}

bool NamesVBScript(std::string_view name, std::string_view value) {
  return (SameInAnyCase(name, "language") && SameInAnyCase(value, "vbscript")) ||
         (SameInAnyCase(name, "type") && SameInAnyCase(value, "text/vbscript"));
}

}  // namespace

// The attributes of a tag from `at`, just after its name, to its ">": whether that ">" is on
// the line and one of them names VBScript.
bool AttributesNameVBScript(std::string_view line, std::size_t at) {
  bool vbscript = false;
  while (true) {
    while (at < line.size() && (IsBlank(line[at]) || line[at] == '/')) ++at;
    if (at == line.size()) return false;
    if (line[at] == '>') return vbscript;
    const std::size_t name_begin = at;
    while (at < line.size() && !IsBlank(line[at]) && line[at] != '=' && line[at] != '>' &&
           line[at] != '/') {
      ++at;
    }
    const std::string_view name = line.substr(name_begin, at - name_begin);
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at == line.size() || line[at] != '=') continue;
    ++at;
    while (at < line.size() && IsBlank(line[at])) ++at;
    std::size_t value_begin = at;
    std::size_t value_end;
    if (at < line.size() && (line[at] == '"' || line[at] == '\'')) {
      value_end = line.find(line[at], ++value_begin);
      if (value_end == kNowhere) return false;
      at = value_end + 1;
    } else {
      while (at < line.size() && !IsBlank(line[at]) && line[at] != '>') ++at;
      value_end = at;
    }
    vbscript |= NamesVBScript(name, line.substr(value_begin, value_end - value_begin));
  }
}

namespace {

// Most tags of a page are no script tags: the byte after their "<" tells them apart at once.
bool MayBeScriptTag(std::string_view line, std::size_t at) {
  const char next = at + 1 < line.size() ? line[at + 1] : '\0';
  return next == 's' || next == 'S' || next == '/';
}

}  // namespace

bool OpensVBScriptElement(std::string_view line) {
  std::size_t opening_name_end = kNowhere;
  for (std::size_t at = NextOpenBracket(line, 0); at != kNowhere;
       at = NextOpenBracket(line, at + 1)) {
    if (!MayBeScriptTag(line, at)) continue;
    if (ScriptClosingAt(line, at)) {
      opening_name_end = kNowhere;
    } else if (opening_name_end == kNowhere) {
      opening_name_end = ScriptNameEnd(line, at + 1);
    }
  }
  return opening_name_end != kNowhere && AttributesNameVBScript(line, opening_name_end);
}

bool HoldsScriptClosingTag(std::string_view line) {
  for (std::size_t at = NextOpenBracket(line, 0); at != kNowhere;
       at = NextOpenBracket(line, at + 1)) {
    if (ScriptClosingAt(line, at)) return true;
  }
  return false;
}

}  // namespace quellin
