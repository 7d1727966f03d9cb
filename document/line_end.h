// Which line break a result is written with. The engine ends every line in CR LF; a
// document may ask for LF or for the kind of break it already has.
#pragma once

#include <string>
#include <string_view>

namespace quellin {

enum class LineEnd { CrLf, Lf, Cr };

// crlf and lf choose that break for every result; keep takes the input's own.
enum class LineEndPolicy { CrLf, Lf, Keep };

std::string_view LineBreakOf(LineEnd line_end);

// The kind of the text's first line break; CR LF for a text without one.
LineEnd FirstLineEnd(std::string_view text);

LineEnd ResolveLineEnd(LineEndPolicy policy, std::string_view text);

// Appends text, whose lines all end in CR LF, with each of its line ends made line_end.
void AppendWithLineEnd(std::string& out, std::string_view crlf_text, LineEnd line_end);

}  // namespace quellin
