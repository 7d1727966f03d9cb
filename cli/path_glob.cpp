#include "path_glob.h"

#include <cctype>
#include <cstdlib>

namespace quellin::cli {

namespace {

// The index just after the "}" that closes the "{" at open; npos when none does.
std::size_t BraceEnd(std::string_view pattern, std::size_t open) {
  int depth = 0;
  for (std::size_t at = open; at < pattern.size(); ++at) {
    if (pattern[at] == '\\') {
      ++at;
    } else if (pattern[at] == '{') {
      ++depth;
    } else if (pattern[at] == '}' && --depth == 0) {
      return at + 1;
    }
  }
  return std::string_view::npos;
}

bool Match(std::string_view pattern, std::string_view path);

// "{a,b}" alternatives or a "{1..9}" range at the pattern's start, then the rest.
bool MatchBraces(std::string_view pattern, std::size_t end, std::string_view path) {
  const std::string_view inside = pattern.substr(1, end - 2);
  const std::string_view rest = pattern.substr(end);
  if (const std::size_t dots = inside.find(".."); dots != std::string_view::npos) {
    char* stop = nullptr;
    const std::string low_text(inside.substr(0, dots));
    const std::string high_text(inside.substr(dots + 2));
    const long low = std::strtol(low_text.c_str(), &stop, 10);
    const bool low_ok = !low_text.empty() && *stop == '\0';
    const long high = std::strtol(high_text.c_str(), &stop, 10);
    if (low_ok && !high_text.empty() && *stop == '\0') {
      std::size_t digits = path.starts_with('-') || path.starts_with('+') ? 1 : 0;
      while (digits < path.size() && std::isdigit(static_cast<unsigned char>(path[digits]))) {
        ++digits;
      }
      for (std::size_t length = digits; length > 0; --length) {
        const std::string number(path.substr(0, length));
        const long value = std::strtol(number.c_str(), &stop, 10);
        if (*stop == '\0' && value >= low && value <= high && Match(rest, path.substr(length))) {
          return true;
        }
      }
      return false;
    }
  }
  std::size_t start = 0;
  int depth = 0;
  bool alternatives = false;
  for (std::size_t at = 0; at <= inside.size(); ++at) {
    const bool last = at == inside.size();
    if (!last && inside[at] == '\\') {
      ++at;
      continue;
    }
    if (!last && inside[at] == '{') ++depth;
    if (!last && inside[at] == '}') --depth;
    if (last || (inside[at] == ',' && depth == 0)) {
      alternatives = alternatives || !last;
      const std::string choice = std::string(inside.substr(start, at - start)) + std::string(rest);
      if (alternatives && Match(choice, path)) return true;
      start = at + 1;
    }
  }
  // "{word}" without a comma is the text itself.
  return !alternatives && path.starts_with(pattern.substr(0, end)) &&
         Match(rest, path.substr(end));
}

// Whether the class "[...]" at the pattern's start takes c; end is set past its "]".
bool ClassTakes(std::string_view pattern, char c, std::size_t& end) {
  std::size_t at = 1;
  const bool negated = at < pattern.size() && (pattern[at] == '!' || pattern[at] == '^');
  if (negated) ++at;
  bool taken = false;
  for (bool first = true; at < pattern.size() && (first || pattern[at] != ']'); first = false) {
    char low = pattern[at];
    if (low == '\\' && at + 1 < pattern.size()) low = pattern[++at];
    char high = low;
    if (at + 2 < pattern.size() && pattern[at + 1] == '-' && pattern[at + 2] != ']') {
      high = pattern[at + 2];
      at += 2;
    }
    taken = taken || (c >= low && c <= high);
    ++at;
  }
  end = at + 1;
  return taken != negated && c != '/';
}

bool Match(std::string_view pattern, std::string_view path) {
  while (!pattern.empty()) {
    const char p = pattern.front();
    if (p == '*') {
      if (pattern.starts_with("**/")) {
        // Zero or more whole folders.
        for (std::size_t at = 0;; ++at) {
          if ((at == 0 || path[at - 1] == '/') && Match(pattern.substr(3), path.substr(at))) {
            return true;
          }
          if (at == path.size()) return false;
        }
      }
      const bool crosses = pattern.starts_with("**");
      const std::string_view rest = pattern.substr(crosses ? 2 : 1);
      for (std::size_t at = 0;; ++at) {
        if (Match(rest, path.substr(at))) return true;
        if (at == path.size() || (!crosses && path[at] == '/')) return false;
      }
    }
    if (p == '{') {
      const std::size_t end = BraceEnd(pattern, 0);
      if (end != std::string_view::npos) return MatchBraces(pattern, end, path);
    }
    if (path.empty()) return false;
    if (p == '?') {
      if (path.front() == '/') return false;
      pattern.remove_prefix(1);
    } else if (p == '[' && pattern.find(']', 2) != std::string_view::npos) {
      std::size_t end = 0;
      if (!ClassTakes(pattern, path.front(), end)) return false;
      pattern.remove_prefix(end);
    } else {
      const std::size_t literal = p == '\\' && pattern.size() > 1 ? 1 : 0;
      if (pattern[literal] != path.front()) return false;
      pattern.remove_prefix(literal + 1);
    }
    path.remove_prefix(1);
  }
  return path.empty();
}

}  // namespace

PathGlob::PathGlob(std::string_view glob) : text_(glob) {
  std::string_view body = glob;
  folders_only_ = body.size() > 1 && body.ends_with('/');
  if (folders_only_) body.remove_suffix(1);
  if (body.find('/') == std::string_view::npos) {
    pattern_ = "**/" + std::string(body);
  } else {
    if (body.starts_with('/')) body.remove_prefix(1);
    pattern_ = body;
  }
  const std::size_t special = pattern_.find_last_of("*?[]{}\\/");
  literal_end_ = special == std::string::npos ? pattern_ : pattern_.substr(special + 1);
}

bool PathGlob::Matches(std::string_view path, bool is_folder) const {
  if (folders_only_ && !is_folder) return false;
  return path.ends_with(literal_end_) && Match(pattern_, path);
}

}  // namespace quellin::cli
