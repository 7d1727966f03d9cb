#include "line_end.h"

namespace quellin {

std::string_view LineBreakOf(LineEnd line_end) {
  switch (line_end) {
    case LineEnd::Lf:
      return "\n";
    case LineEnd::Cr:
      return "\r";
    case LineEnd::CrLf:
      break;
  }
  return "\r\n";
}

LineEnd FirstLineEnd(std::string_view text) {
  const std::size_t at = text.find_first_of("\r\n");
  if (at == std::string_view::npos) return LineEnd::CrLf;
  if (text[at] == '\n') return LineEnd::Lf;
  return at + 1 < text.size() && text[at + 1] == '\n' ? LineEnd::CrLf : LineEnd::Cr;
}

LineEnd ResolveLineEnd(LineEndPolicy policy, std::string_view text) {
  switch (policy) {
    case LineEndPolicy::Lf:
      return LineEnd::Lf;
    case LineEndPolicy::Keep:
      return FirstLineEnd(text);
    case LineEndPolicy::CrLf:
      break;
  }
  return LineEnd::CrLf;
}

void AppendWithLineEnd(std::string& out, std::string_view crlf_text, LineEnd line_end) {
  if (line_end == LineEnd::CrLf) {
    out += crlf_text;
    return;
  }
  // The engine writes a CR only as the first byte of a line end, so every CR LF pair is a
  // line end and the byte to drop is the one the other kind lacks.
  const char dropped = line_end == LineEnd::Lf ? '\r' : '\n';
  const std::size_t start = out.size();
  out.resize(start + crlf_text.size());
  char* to = out.data() + start;
  for (const char c : crlf_text) {
    *to = c;
    to += c != dropped;
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}

}  // namespace quellin
