// Block reading near the end of a text: a block may read past the end of the line it looks
// at, into the line breaks and lines after it, but never past the end of the text.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>

namespace quellin {

// The Size bytes from `at`: the text itself where it holds them before `end`, else a copy
// padded with NUL.
template <std::size_t Size>
const char* ReadableBytes(const char* at, const char* end, std::array<char, Size>& copy) {
  if (end - at >= static_cast<std::ptrdiff_t>(Size)) return at;
  copy.fill('\0');
  if (end > at) std::memcpy(copy.data(), at, static_cast<std::size_t>(end - at));
  return copy.data();
}

}  // namespace quellin
