// UTF-16 files, as a Windows editor saves "Unicode" text: found by their byte-order mark,
// read into UTF-8 for the engine and written back in the same byte order.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quellin {

enum class Utf16Order { LittleEndian, BigEndian };

inline constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
inline constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// The byte order the bytes' mark names; none without a UTF-16 mark.
std::optional<Utf16Order> Utf16OrderOfMark(std::string_view bytes);

// Where decoding stopped: text that is not UTF-16 (an odd byte count, a lone surrogate).
struct Utf16Fault {
  std::size_t offset;  // of the first byte that is not part of a character
  const char* reason;
};

// The UTF-8 form of UTF-16 code units (without their mark); a fault when they are not
// well-formed. A well-formed text comes back byte for byte from EncodeUtf16.
std::optional<std::string> DecodeUtf16(std::string_view units, Utf16Order order,
                                       Utf16Fault& fault);

// Appends the UTF-16 form of well-formed UTF-8 text.
void AppendUtf16(std::string& out, std::string_view utf8, Utf16Order order);

// Whether bytes holding a NUL look like UTF-16 saved without a mark: ASCII text with a NUL
// in every other byte.
bool LooksLikeUnmarkedUtf16(std::string_view bytes);

}  // namespace quellin
