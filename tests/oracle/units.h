// 16-bit text for the oracle and the 1-based position routines its rules are written with.
#pragma once

#include <string>
#include <string_view>

namespace quellin::oracle {

using Unit = char16_t;
using Units = std::u16string;

inline constexpr Unit kTagged = 0x100;  // added to a byte that belongs to a shield bracket

Units FromBytes(std::string_view bytes);
// Throws std::logic_error when a tagged unit is left.
std::string ToBytes(const Units& units);
// The bytes as tagged units.
Units Tagged(std::string_view bytes);

Unit Upper(Unit u);
Units Upper(const Units& text);
bool IsWordUnit(Unit u);   // ASCII letter, digit or '_'
bool IsTrimmable(Unit u);  // code 32 or less; tagged units are not

// Position of the first occurrence of needle in hay at or after position from, 1-based;
// 0 when there is none or needle is empty.
int Pos(const Units& needle, const Units& hay, int from = 1);
// The piece of s from position i on, at most n units; i below 1 counts as 1, n below 0 as 0.
Units Copy(const Units& s, int i, int n);
// The piece of s from position i to its end.
Units Rest(const Units& s, int i);
int Length(const Units& s);

}  // namespace quellin::oracle
