// The bytes of one input, touched as few times as possible: a regular file is mapped, not
// copied; a pipe or device is read into memory that grows in huge pages.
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
};

struct ReadInput {
  InputBytes bytes;
  std::string error;  // the system's reason when the input could not be read; empty on success
};

// Reads from fd's current offset to its end. A stream is read only up to its first NUL
// byte, which makes it no text anyway; a file is mapped whole.
ReadInput ReadAll(int fd);

}  // namespace quellin::cli
