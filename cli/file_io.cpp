#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "large_buffer.h"

namespace quellin::cli {

namespace {

std::string Failure(std::string_view what, std::string_view path, int error_number) {
  return std::string(what) + " '" + std::string(path) + "': " + std::strerror(error_number);
}

// Closes a file descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, so that a failing close can be reported; returns 0 or -1 with errno set.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// Sizes an empty buffer for a file of known size.
void SizeForFile(std::string& buffer, std::size_t size) {
  ReserveLarge(buffer, size);
  buffer.resize(size);
}

// Reads until end of file into bytes, which may already be sized to the expected length.
// Returns 0, or the errno of the failing read.
int ReadAll(int fd, std::string& bytes) {
  std::size_t filled = 0;
  while (true) {
    if (filled == bytes.size()) bytes.resize(bytes.empty() ? 65536 : bytes.size() * 2);
    const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return 0;
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return 0;
}

// The permissions a newly created file gets from the process's umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string_view FolderPart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path) {
  ReadResult result;
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    result.error = Failure("cannot open", path, errno);
    return result;
  }
  struct stat info {};
  // One byte more than the size, so that a file of known size is read without regrowing
  // and the end of file is seen in the same buffer.
  if (::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode)) {
    SizeForFile(result.bytes, static_cast<std::size_t>(info.st_size) + 1);
  }
  if (const int error = ReadAll(fd.get(), result.bytes); error != 0) {
    result.bytes.clear();
    result.error = Failure("cannot read", path, error);
  }
  return result;
}

ReadResult ReadWholeStream(std::istream& in) {
  ReadResult result;
  constexpr std::size_t kChunk = 1 << 20;
  std::size_t filled = 0;
  while (in) {
    result.bytes.resize(filled + kChunk);
    in.read(result.bytes.data() + filled, kChunk);
    filled += static_cast<std::size_t>(in.gcount());
  }
  result.bytes.resize(filled);
  if (in.bad()) result.error = "cannot read standard input";
  return result;
}

std::string WriteFileAtomically(const std::string& path,
                                const std::vector<std::string_view>& pieces) {
  std::string temporary = std::string(FolderPart(path)) + ".quellin-XXXXXX";
  FileDescriptor fd(::mkstemp(temporary.data()));
  if (fd.get() < 0) return Failure("cannot create", path, errno);
  int error = 0;
  for (std::string_view piece : pieces) {
    if ((error = WriteAll(fd.get(), piece)) != 0) break;
  }
  if (error == 0 && ::fchmod(fd.get(), NewFileMode()) != 0) error = errno;
  if (error == 0 && ::fsync(fd.get()) != 0) error = errno;
  if (fd.Close() != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return Failure("cannot write", path, error);
  }
  return {};
}

std::string OutputPathOf(std::string_view input_path) {
  const std::string_view folder = FolderPart(input_path);
  return std::string(folder) + "beautified " + std::string(input_path.substr(folder.size()));
}

}  // namespace quellin::cli
