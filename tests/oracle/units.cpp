#include "units.h"

#include <stdexcept>

namespace quellin::oracle {

Units FromBytes(std::string_view bytes) {
  Units units;
  for (char c : bytes) units.push_back(static_cast<unsigned char>(c));
  return units;
}

std::string ToBytes(const Units& units) {
  std::string bytes;
  for (Unit u : units) {
    if (u > 0xFF) throw std::logic_error("a shield bracket was not restored");
    bytes.push_back(static_cast<char>(u));
  }
  return bytes;
}

Units Tagged(std::string_view bytes) {
  Units units;
  for (char c : bytes) units.push_back(kTagged + static_cast<unsigned char>(c));
  return units;
}

// Windows-1252 capitals: a-z, the accented small letters 0xE0-0xFE but the division sign,
// and the four small letters that sit in 0x80-0x9F and 0xFF.
Unit Upper(Unit u) {
  if (u >= 'a' && u <= 'z') return u - 0x20;
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return u - 0x20;
  switch (u) {
    case 0x9A:
      return 0x8A;
    case 0x9C:
      return 0x8C;
    case 0x9E:
      return 0x8E;
    case 0xFF:
      return 0x9F;
    default:
      return u;
  }
}

Units Upper(const Units& text) {
  Units upper = text;
  for (Unit& u : upper) u = Upper(u);
  return upper;
}

bool IsWordUnit(Unit u) {
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

bool IsTrimmable(Unit u) {
  return u <= 32;
}

int Length(const Units& s) {
  return static_cast<int>(s.size());
}

int Pos(const Units& needle, const Units& hay, int from) {
  if (needle.empty()) return 0;
  if (from < 1) from = 1;
  for (int p = from; p + Length(needle) - 1 <= Length(hay); ++p) {
    if (hay.compare(p - 1, needle.size(), needle) == 0) return p;
  }
  return 0;
}

Units Copy(const Units& s, int i, int n) {
  if (i < 1) i = 1;
  if (n < 0) n = 0;
  if (i > Length(s)) return {};
  return s.substr(i - 1, n);
}

Units Rest(const Units& s, int i) {
  return Copy(s, i, Length(s));
}

}  // namespace quellin::oracle
