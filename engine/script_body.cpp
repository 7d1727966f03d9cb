#include "script_body.h"

namespace quellin {

namespace {

// The columns a TAB counts for when body lines are compared.
constexpr std::size_t kTabColumns = 4;

std::size_t Columns(std::string_view indent) {
  std::size_t columns = 0;
  for (const char c : indent) columns += c == '\t' ? kTabColumns : 1;
  return columns;
}

}  // namespace

void ScriptBody::Open(std::string_view opening_prefix) {
  opening_.assign(opening_prefix);
  first_line_seen_ = false;
}

std::string_view ScriptBody::LinePrefix(std::string_view input_indent) {
  const std::size_t columns = Columns(input_indent);
  if (!first_line_seen_) {
    first_line_seen_ = true;
    first_columns_ = columns;
  }
  std::size_t further = columns > first_columns_ ? columns - first_columns_ : 0;
  prefix_.assign(opening_);
  prefix_.append(static_cast<std::size_t>(width_), unit_);
  if (unit_ == '\t') {
    prefix_.append(further / kTabColumns, '\t');
    further %= kTabColumns;
  }
  prefix_.append(further, ' ');
  return prefix_;
}

}  // namespace quellin
