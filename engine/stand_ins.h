// Bytes that no line of text holds (a text ends at its first NUL, lines end at CR and LF),
// used to carry pieces through the run that no rule may touch. Each is put back at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quellin {

// A bracket of a shielded output expression: "<%=" or its "%>" (see ShieldPlanner).
inline constexpr char kShield = '\0';
// The "%" of a delimiter that is plain text: "<%" inside a script block or an output
// expression, or inline in a tag or quoted string, "%>" closing such an inline block or
// standing in HTML. Without its "%" the pair no longer reads as a delimiter to any later rule.
inline constexpr char kPlainPercent = '\r';

inline bool IsStandIn(char c) {
  return c == kShield || c == kPlainPercent;
}

// A piece of a line, as it came, that is not plain text: a shield's bracket, which a
// stand-in takes the place of, or the "%" of a delimiter that opens or closes script, which
// stays.
struct StandInPiece {
  const char* at;
  std::uint8_t length;   // 3 for "<%=", 2 for a shield's "%>", 1 for a delimiter's "%"
  char stand_in;         // kShield, or "%" for a delimiter
  bool closing = false;  // a shield's "%>"
};

// Bytes of a line that evening out leaves as they are, from `begin` up to `end`: the inside
// of a single-quoted literal that HTML or a <script> body holds, or the comment of a line
// wholly in script. Their quotes count for nothing.
struct KeptBytes {
  const char* begin;
  const char* end;
};

// What a line carries from the page scan to the white-space stage: its pieces, in line
// order, and whether it holds a "%" at all. The "%" of every other "<%" and "%>" on the line
// is plain text and becomes kPlainPercent.
struct LinePieces {
  std::vector<StandInPiece> pieces;
  std::size_t delimiters = 0;  // of the pieces, those that open or close script
  bool holds_percent = false;
  bool blank = false;  // the input line holds nothing but blanks and TABs, or nothing
  // The line may hold a <script> or </script> tag outside script; one without cannot.
  bool may_name_script = false;
  // The line lies wholly in script: the document is VBScript throughout, or the line starts in
  // a script block and no delimiter on it opens or closes script. Its comment keeps its bytes.
  bool wholly_script = false;
  // The line's last delimiter is a "<%" that an attribute value or a string of a <script>
  // body holds and that closes on a later line: it stays with what precedes it. Its "%>" is
  // then the first delimiter of a later line, and stays with what follows it
  // (closing_in_literal).
  bool opening_in_literal = false;
  bool closing_in_literal = false;
  // The single-quoted literals of the line's HTML that keep their bytes, in line order (see
  // PageScan); none on most lines.
  std::vector<KeptBytes> kept;

  // Whether the pieces are left unlisted: fewer are listed than the line's delimiters. The
  // line's pieces are then its delimiters, one at each of its delimiter "%" (see
  // NextDelimiterPercent).
  bool Unlisted() const { return pieces.size() < delimiters; }
};

}  // namespace quellin
