// One document through the beautifier, as the command line treats it: the byte-order mark
// kept in front, the stamp line after it, NUL bytes refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_options.h"

namespace quellin::cli {

// The offset of the first NUL byte, if the bytes hold one: such input is not text, and the
// engine would drop everything after it.
std::optional<std::size_t> FirstNulOffset(std::string_view bytes);

// A result in the pieces it is written as, so the document is never copied to prepend the
// stamp.
struct FormattedDocument {
  std::string_view bom;
  std::string stamp_line;  // with its CR LF; empty without a stamp
  std::string body;

  std::vector<std::string_view> Pieces() const { return {bom, stamp_line, body}; }
};

FormattedDocument FormatDocument(std::string_view bytes, const CliOptions& options);

// Whether the bytes differ from their beautified form. A leading stamp line is not part of
// the comparison, so a stamped result of this program counts as formatted.
bool NeedsFormatting(std::string_view bytes, const CliOptions& options);

}  // namespace quellin::cli
