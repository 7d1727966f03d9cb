#include "utf16.h"

#include <algorithm>

namespace quellin {

namespace {

char16_t UnitAt(std::string_view units, std::size_t at, Utf16Order order) {
  const auto first = static_cast<unsigned char>(units[at]);
  const auto second = static_cast<unsigned char>(units[at + 1]);
  return order == Utf16Order::LittleEndian ? static_cast<char16_t>(first | second << 8)
                                           : static_cast<char16_t>(first << 8 | second);
}

void AppendUnit(std::string& out, char32_t unit, Utf16Order order) {
  const char low = static_cast<char>(unit & 0xFF);
  const char high = static_cast<char>(unit >> 8);
  if (order == Utf16Order::LittleEndian) {
    out += low;
    out += high;
  } else {
    out += high;
    out += low;
  }
}

void AppendUtf8(std::string& out, char32_t code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | code_point >> 6);
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | code_point >> 12);
    out += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code_point >> 18);
    out += static_cast<char>(0x80 | (code_point >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::optional<Utf16Order> Utf16OrderOfMark(std::string_view bytes) {
  if (bytes.starts_with(kUtf16LeBom)) return Utf16Order::LittleEndian;
  if (bytes.starts_with(kUtf16BeBom)) return Utf16Order::BigEndian;
  return std::nullopt;
}

std::optional<std::string> DecodeUtf16(std::string_view units, Utf16Order order,
                                       Utf16Fault& fault) {
  std::string text;
  text.reserve(units.size() / 2 + units.size() / 8);
  std::size_t at = 0;
  for (; at + 1 < units.size(); at += 2) {
    const char32_t unit = UnitAt(units, at, order);
    if (IsLowSurrogate(unit)) break;
    if (!IsHighSurrogate(unit)) {
      AppendUtf8(text, unit);
      continue;
    }
    if (at + 3 >= units.size()) break;
    const char32_t low = UnitAt(units, at + 2, order);
    if (!IsLowSurrogate(low)) break;
    AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    at += 2;
  }
  if (at == units.size()) return text;
  fault = {at, at + 1 == units.size() ? "an odd number of bytes" : "a lone surrogate"};
  return std::nullopt;
}

void AppendUtf16(std::string& out, std::string_view utf8, Utf16Order order) {
  out.reserve(out.size() + utf8.size() * 2);
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length && at + k < utf8.size(); ++k) {
      code_point = code_point << 6 | (static_cast<unsigned char>(utf8[at + k]) & 0x3F);
    }
    at += length;
    if (code_point < 0x10000) {
      AppendUnit(out, code_point, order);
    } else {
      code_point -= 0x10000;
      AppendUnit(out, 0xD800 + (code_point >> 10), order);
      AppendUnit(out, 0xDC00 + (code_point & 0x3FF), order);
    }
  }
}

bool LooksLikeUnmarkedUtf16(std::string_view bytes) {
  const std::string_view head = bytes.substr(0, std::min<std::size_t>(bytes.size(), 64) & ~1u);
  if (head.size() < 4) return false;  // one character could be anything
  for (const std::size_t zero_side : {0u, 1u}) {
    bool all = true;
    for (std::size_t at = 0; at < head.size() && all; at += 2) {
      const char zero = head[at + zero_side];
      const auto other = static_cast<unsigned char>(head[at + 1 - zero_side]);
      all = zero == '\0' && other != 0 && other < 0x80;
    }
    if (all) return true;
  }
  return false;
}

}  // namespace quellin
