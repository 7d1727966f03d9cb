// Bytes that no line of text holds (a text ends at its first NUL, lines end at CR and LF),
// used to carry pieces through the run that no rule may touch. Each is put back at the end.
#pragma once

namespace quellin {

// A bracket of a shielded output expression: "<%=" or its "%>" (see ShieldPlanner).
inline constexpr char kShield = '\0';
// The "%" of a delimiter that is plain text: "<%" inside a script block or inline in a tag
// or quoted string, "%>" closing such an inline block or standing in HTML. Without its "%"
// the pair no longer reads as a delimiter to any later rule.
inline constexpr char kPlainPercent = '\r';

inline bool IsStandIn(char c) {
  return c == kShield || c == kPlainPercent;
}

}  // namespace quellin
