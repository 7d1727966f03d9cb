#include "input_bytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "utf16.h"

namespace quellin::cli {

namespace {

constexpr std::size_t kFirstStreamRegion = std::size_t{8} << 20;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
// A larger pipe takes fewer reads; the system may refuse, which costs only speed.
constexpr int kPipeSize = 1 << 20;

ReadInput Failure(int error_number) {
  ReadInput result;
  result.error = std::strerror(error_number);
  return result;
}

}  // namespace

// Fills InputBytes; the one place that knows how its memory was obtained.
class InputReader {
 public:
  // Reads until the end of the stream; a text without a UTF-16 mark only up to its first
  // NUL, which makes it no text anyway. size_hint is what a regular file's size promises.
  // Returns 0 or the failing errno.
  static int Read(int fd, std::size_t size_hint, InputBytes& bytes) {
    std::size_t capacity = size_hint > 0 ? size_hint + 1 : kFirstStreamRegion;
    // A small file goes to the heap: mapping memory for each of many files at once on many
    // threads makes them queue for the address space.
    if (capacity < kFirstStreamRegion) return ReadSmall(fd, capacity, bytes);
    void* region = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region == MAP_FAILED) return errno;
    bytes.region_ = region;
    bytes.region_size_ = capacity;
    bytes.start_ = region;
    std::size_t filled = 0;
    while (true) {
      if (filled == capacity) {
        void* grown = ::mremap(region, capacity, capacity * 2, MREMAP_MAYMOVE);
        if (grown == MAP_FAILED) return errno;
        region = grown;
        capacity *= 2;
        bytes.region_ = region;
        bytes.start_ = region;
        bytes.region_size_ = capacity;
      }
      // Fresh memory is slow to touch page by page; huge pages make it cheap.
      if (capacity - filled >= kHugePage) {
        ::madvise(static_cast<char*>(region) + filled, capacity - filled, MADV_HUGEPAGE);
      }
      char* to = static_cast<char*>(region) + filled;
      const ssize_t got = ::read(fd, to, capacity - filled);
      if (got < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      if (got == 0) break;
      filled += static_cast<std::size_t>(got);
      bytes.size_ = filled;
      if (!Utf16OrderOfMark(bytes.View()) &&
          std::memchr(to, '\0', static_cast<std::size_t>(got)) != nullptr) {
        break;
      }
    }
    return 0;
  }

 private:
  // The whole file into heap memory, growing it if the file grew.
  static int ReadSmall(int fd, std::size_t capacity, InputBytes& bytes) {
    bytes.heap_ = true;
    std::size_t filled = 0;
    while (true) {
      if (filled == capacity || bytes.region_ == nullptr) {
        capacity = bytes.region_ == nullptr ? capacity : capacity * 2;
        void* grown = std::realloc(bytes.region_, capacity);
        if (grown == nullptr) return ENOMEM;
        bytes.region_ = grown;
        bytes.start_ = grown;
        bytes.region_size_ = capacity;
      }
      const ssize_t got = ::read(fd, static_cast<char*>(bytes.region_) + filled, capacity - filled);
      if (got < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      if (got == 0) return 0;
      filled += static_cast<std::size_t>(got);
      bytes.size_ = filled;
    }
  }
};

InputBytes::~InputBytes() {
  Release();
}

InputBytes::InputBytes(InputBytes&& other) noexcept
    : region_(std::exchange(other.region_, nullptr)),
      region_size_(std::exchange(other.region_size_, 0)),
      start_(std::exchange(other.start_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      heap_(std::exchange(other.heap_, false)) {}

InputBytes& InputBytes::operator=(InputBytes&& other) noexcept {
  if (this != &other) {
    Release();
    region_ = std::exchange(other.region_, nullptr);
    region_size_ = std::exchange(other.region_size_, 0);
    start_ = std::exchange(other.start_, nullptr);
    size_ = std::exchange(other.size_, 0);
    heap_ = std::exchange(other.heap_, false);
  }
  return *this;
}

void InputBytes::Release() {
  if (region_ != nullptr && heap_) std::free(region_);
  if (region_ != nullptr && !heap_) ::munmap(region_, region_size_);
  heap_ = false;
  region_ = nullptr;
  region_size_ = 0;
  start_ = nullptr;
  size_ = 0;
}

ReadInput ReadAll(int fd) {
  struct stat before {};
  if (::fstat(fd, &before) != 0) return Failure(errno);
  if (S_ISDIR(before.st_mode)) return Failure(EISDIR);
  ReadInput result;
  const bool regular = S_ISREG(before.st_mode);
  if (!regular) ::fcntl(fd, F_SETPIPE_SZ, kPipeSize);
  const auto size_hint = static_cast<std::size_t>(regular ? before.st_size : 0);
  if (const int error = InputReader::Read(fd, size_hint, result.bytes); error != 0) {
    return Failure(error);
  }
  // A file that another program changes meanwhile may have been read half old, half new.
  struct stat after {};
  const bool changed = regular && ::fstat(fd, &after) == 0 &&
                       (after.st_size != before.st_size ||
                        after.st_mtim.tv_sec != before.st_mtim.tv_sec ||
                        after.st_mtim.tv_nsec != before.st_mtim.tv_nsec);
  if (changed) {
    result.bytes.Release();
    result.error = "it changed while it was read";
  }
  return result;
}

}  // namespace quellin::cli
