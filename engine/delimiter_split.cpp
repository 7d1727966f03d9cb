#include "delimiter_split.h"

#include "delimiter_bits.h"
#include "white_space.h"

namespace quellin {

// Lines come trimmed, so a line that stays whole needs no trim. The delimiters that open or
// close script are the only "%" of the line that a "<" precedes or a ">" follows, since every
// other such "%" became a stand-in; a part of a long line holds no more than the whole line.
void DelimiterSplit::Line(std::string_view line) {
  if (pieces_.blank) {
    blank_run_ = keep_blank_lines_ && emitted_;
    return;
  }
  if (!script_throughout_ && pieces_.holds_percent) {
    if (const std::size_t delimiters = pieces_.delimiters) {
      if (keep_one_line_blocks_ && delimiters == 2) {
        if (const std::string_view code = CodeOfOneLineBlock(line); !code.empty()) {
          BeforeEmitting();
          next_.OneLineBlock(code);
          return;
        }
      }
      Split(line, delimiters);
      return;
    }
  }
  EmitTrimmed(line);
}

// A line of two delimiters that is "<%" + code + "%>", where the code is not empty and does
// not begin "=" or "@": the "<%" opens script, so the line begins outside it. Its code,
// trimmed; empty for any other line.
std::string_view DelimiterSplit::CodeOfOneLineBlock(std::string_view line) {
  if (line.size() < 5 || !line.starts_with("<%") || !line.ends_with("%>")) return {};
  if (line[2] == '=' || line[2] == '@') return {};
  return Trim(line.substr(2, line.size() - 4));
}

// Each rule of the step only ever splits the line it stands in, so the step goes line by
// line. An opening splits off whatever follows it (a blank after it goes with the trim);
// "<%=" and "<%@" keep what follows; every closing is split off, and the "%" of a "<%>" is
// the opening's. A block held in a literal (LinePieces) keeps its "<%" with what precedes it and
// its "%>" with what follows it. The line holds `delimiters` of them.
void DelimiterSplit::Split(std::string_view line, std::size_t delimiters) {
  const std::size_t all = delimiters;
  std::size_t from = 0;
  bool in_directive = false;  // a kept directive, whose "%>" goes with it
  for (std::size_t at = NextDelimiterPercent(line, 0); delimiters != 0 && at < line.size();
       at = NextDelimiterPercent(line, at + 1), --delimiters) {
    if (at > 0 && line[at - 1] == '<') {
      const char next = at + 1 < line.size() ? line[at + 1] : '\0';
      if (next != '=' && next != '@') {
        if (delimiters == 1 && pieces_.opening_in_literal) {
          directive_in_piece_ = false;  // the piece opens script, a directive before it or not
          Emit(line.substr(from, at + 1 - from));
        } else {
          Emit(line.substr(from, at - 1 - from));
          EmitDelimiter(true);
        }
        from = at + 1;
      }
      // A piece that opens script after its directive is read for that opening.
      in_directive = next == '@' && keep_one_line_blocks_;
      directive_in_piece_ = false;
    } else if (in_directive) {
      // The directive's "%>" is not split off: what follows it on the line stays with it.
      in_directive = false;
      directive_in_piece_ = true;
    } else {
      Emit(line.substr(from, at - from));
      if (delimiters == all && pieces_.closing_in_literal) {
        from = at;
      } else {
        EmitDelimiter(false);
        from = at + 2;
      }
    }
  }
  Emit(line.substr(from));
}

void DelimiterSplit::VerbatimLine(std::string_view line, bool script_follows) {
  BeforeEmitting();
  next_.VerbatimLine(line, script_follows);
}

// A piece that holds a kept directive is an HTML line, whatever delimiters it holds.
void DelimiterSplit::Emit(std::string_view piece) {
  if (!directive_in_piece_) {
    EmitTrimmed(Trim(piece));
    return;
  }
  directive_in_piece_ = false;
  const std::string_view trimmed = Trim(piece);
  if (trimmed.empty()) return;
  BeforeEmitting();
  next_.DirectiveLine(trimmed);
}

}  // namespace quellin
