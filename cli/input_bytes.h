// The bytes of one input, read into memory that grows in huge pages. A file is read, not
// mapped, so that one that shrinks meanwhile cannot end the process (a mapping would raise
// SIGBUS for the pages it lost).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quellin::cli {

class InputBytes {
 public:
  InputBytes() = default;
  ~InputBytes();
  InputBytes(InputBytes&& other) noexcept;
  InputBytes& operator=(InputBytes&& other) noexcept;

  std::string_view View() const { return {static_cast<const char*>(start_), size_}; }

  // The mapping is released, the view no longer valid.
  void Release();

 private:
  friend class InputReader;
  void* region_ = nullptr;  // what munmap gets back
  std::size_t region_size_ = 0;
  const void* start_ = nullptr;
  std::size_t size_ = 0;
  bool heap_ = false;  // from malloc, not mmap
};

struct ReadInput {
  InputBytes bytes;
  std::string error;  // the system's reason when the input could not be read; empty on success
};

// Reads from fd's current offset to its end; a text without a UTF-16 byte-order mark only
// up to its first NUL byte, which makes it no text anyway. A regular file that changes while
// it is read is an error.
ReadInput ReadAll(int fd);

}  // namespace quellin::cli
