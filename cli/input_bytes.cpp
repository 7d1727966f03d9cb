#include "input_bytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace quellin::cli {

namespace {

constexpr std::size_t kFirstStreamRegion = std::size_t{8} << 20;
// A larger pipe takes fewer reads; the system may refuse, which costs only speed.
constexpr int kPipeSize = 1 << 20;

std::size_t PageSize() {
  return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

ReadInput Failure(int error_number) {
  ReadInput result;
  result.error = std::strerror(error_number);
  return result;
}

}  // namespace

// Fills InputBytes; the one place that knows how its memory was obtained.
class InputReader {
 public:
  // Maps [offset, size) of a regular file. Returns false, errno set, when it cannot.
  static bool Map(int fd, std::size_t offset, std::size_t size, InputBytes& bytes) {
    const std::size_t aligned = offset & ~(PageSize() - 1);
    void* region = ::mmap(nullptr, size - aligned, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd,
                          static_cast<off_t>(aligned));
    if (region == MAP_FAILED) return false;
    bytes.region_ = region;
    bytes.region_size_ = size - aligned;
    bytes.start_ = static_cast<const char*>(region) + (offset - aligned);
    bytes.size_ = size - offset;
    return true;
  }

  // Reads until the end of the stream or its first NUL. Returns 0 or the failing errno.
  static int Stream(int fd, InputBytes& bytes) {
    ::fcntl(fd, F_SETPIPE_SZ, kPipeSize);
    std::size_t capacity = kFirstStreamRegion;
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
      ::madvise(static_cast<char*>(region) + filled, capacity - filled, MADV_HUGEPAGE);
      char* to = static_cast<char*>(region) + filled;
      const ssize_t got = ::read(fd, to, capacity - filled);
      if (got < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      if (got == 0) break;
      filled += static_cast<std::size_t>(got);
      bytes.size_ = filled;
      if (std::memchr(to, '\0', static_cast<std::size_t>(got)) != nullptr) break;
    }
    return 0;
  }
};

InputBytes::~InputBytes() {
  Release();
}

InputBytes::InputBytes(InputBytes&& other) noexcept
    : region_(std::exchange(other.region_, nullptr)),
      region_size_(std::exchange(other.region_size_, 0)),
      start_(std::exchange(other.start_, nullptr)),
      size_(std::exchange(other.size_, 0)) {}

InputBytes& InputBytes::operator=(InputBytes&& other) noexcept {
  if (this != &other) {
    Release();
    region_ = std::exchange(other.region_, nullptr);
    region_size_ = std::exchange(other.region_size_, 0);
    start_ = std::exchange(other.start_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

void InputBytes::Release() {
  if (region_ != nullptr) ::munmap(region_, region_size_);
  region_ = nullptr;
  region_size_ = 0;
  start_ = nullptr;
  size_ = 0;
}

ReadInput ReadAll(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return Failure(errno);
  if (S_ISDIR(info.st_mode)) return Failure(EISDIR);
  ReadInput result;
  if (S_ISREG(info.st_mode) && info.st_size > 0) {
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    const auto offset = static_cast<std::size_t>(at > 0 ? at : 0);
    const auto size = static_cast<std::size_t>(info.st_size);
    if (offset >= size) return result;
    if (InputReader::Map(fd, offset, size, result.bytes)) return result;
    // Not every file can be mapped (a write-only descriptor, some file systems): read it.
  }
  if (const int error = InputReader::Stream(fd, result.bytes); error != 0) return Failure(error);
  return result;
}

}  // namespace quellin::cli
