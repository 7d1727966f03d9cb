// Memory for whole documents. Fresh memory is slow to touch page by page (zero-filling and
// reading a 64 MB file took several times as long as with huge pages), so a large buffer
// asks for huge pages before its first byte is written; the system may decline.
#pragma once

#include <cstddef>
#include <string>

namespace quellin::cli {

// Reserves at least capacity bytes; what is reserved is not touched.
void ReserveLarge(std::string& buffer, std::size_t capacity);

}  // namespace quellin::cli
