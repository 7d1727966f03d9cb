#include "file_replacement.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>

#include "leftover_watch.h"
#include "message_text.h"

namespace quellin::cli {

namespace {

std::string Failure(std::string_view what, std::string_view path, int error_number) {
  return std::string(what) + " " + Quoted(path) + ": " + std::strerror(error_number);
}

std::string Refusal(std::string_view path, std::string_view reason) {
  return "cannot write " + Quoted(path) + ": " + std::string(reason);
}

// Whether the user may replace the file: its write permission, as gofmt and black ask
// for it. Root may write anything, so for root a file that no one may write counts as
// read-only, as rm asks before removing one.
bool MayReplace(const std::string& path, const struct stat& info) {
  if (::geteuid() == 0) return (info.st_mode & 0222) != 0;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// Copies the extended attributes (ACLs among them) of the file at path to fd. Returns the
// reason when one cannot be kept.
std::string CopyAttributes(const std::string& path, int fd) {
  std::string names(256, '\0');
  ssize_t length;
  while ((length = ::llistxattr(path.c_str(), names.data(), names.size())) < 0 &&
         errno == ERANGE) {
    names.resize(names.size() * 4);
  }
  if (length < 0) {
    return errno == ENOTSUP ? std::string() : std::string("cannot list its extended attributes: ") +
                                                  std::strerror(errno);
  }
  for (std::size_t at = 0; at < static_cast<std::size_t>(length);) {
    const std::string name = names.c_str() + at;
    at += name.size() + 1;
    std::string value(::lgetxattr(path.c_str(), name.c_str(), nullptr, 0) + 1, '\0');
    const ssize_t size = ::lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
    if (size < 0 || ::fsetxattr(fd, name.c_str(), value.data(), static_cast<std::size_t>(size),
                                0) != 0) {
      return "cannot keep its extended attribute " + name + ": " + std::strerror(errno);
    }
  }
  return {};
}

// The hidden temporary names that exist at this moment, so that a signal handler can
// remove them. A slot is filled before its name is created and freed after it is gone.
class TemporaryNames {
 public:
  static constexpr std::size_t kSlots = FileReplacement::kMostStaged + 1;

  static int Hold(const std::string& name) {
    for (std::size_t i = 0; i < kSlots; ++i) {
      if (used_[i] != 0 || name.size() >= sizeof names_[i]) continue;
      std::memcpy(names_[i], name.c_str(), name.size() + 1);
      used_[i] = 1;
      return static_cast<int>(i);
    }
    return -1;
  }

  static void Free(int slot) {
    if (slot >= 0) used_[slot] = 0;
  }

  // Async-signal-safe: unlink only.
  static void RemoveAll() {
    for (std::size_t i = 0; i < kSlots; ++i) {
      if (used_[i] != 0) ::unlink(names_[i]);
    }
  }

 private:
  static inline char names_[kSlots][PATH_MAX] = {};
  static inline volatile std::sig_atomic_t used_[kSlots] = {};
};

constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveTemporariesAndStop(int signal) {
  TemporaryNames::RemoveAll();
  // The handler was installed to run once: the signal now takes its ordinary course.
  ::raise(signal);
}

std::string HiddenName(const std::string& folder) {
  static std::mt19937 random{std::random_device{}()};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = folder + ".quellin-";
  for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return name;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The path that is to be replaced: where the links end. A target that does not exist yet is
// its own path.
std::optional<std::string> Resolved(const std::string& target, int& error) {
  char resolved[PATH_MAX];
  if (::realpath(target.c_str(), resolved) != nullptr) return std::string(resolved);
  error = errno;
  if (error == ENOENT) return target;
  return std::nullopt;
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

bool LacksUnnamedFiles(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

}  // namespace

// While files are staged, the signals that end a process remove their hidden names first.
// A signal the caller chose to ignore stays ignored; the earlier handling comes back after.
class FileReplacement::SignalCleanup {
 public:
  SignalCleanup() {
    for (std::size_t i = 0; i < std::size(kCleanedSignals); ++i) {
      ::sigaction(kCleanedSignals[i], nullptr, &earlier_[i]);
      if (earlier_[i].sa_handler == SIG_IGN) continue;
      struct sigaction cleanup {};
      cleanup.sa_handler = RemoveTemporariesAndStop;
      cleanup.sa_flags = SA_RESETHAND;
      sigemptyset(&cleanup.sa_mask);
      ::sigaction(kCleanedSignals[i], &cleanup, nullptr);
    }
  }
  ~SignalCleanup() {
    for (std::size_t i = 0; i < std::size(kCleanedSignals); ++i) {
      ::sigaction(kCleanedSignals[i], &earlier_[i], nullptr);
    }
  }
  SignalCleanup(const SignalCleanup&) = delete;
  SignalCleanup& operator=(const SignalCleanup&) = delete;

 private:
  struct sigaction earlier_[std::size(kCleanedSignals)] = {};
};

FileReplacement::FileReplacement() : signal_cleanup_(std::make_unique<SignalCleanup>()) {
  LeftoverWatch::Start();
}

FileReplacement::~FileReplacement() {
  for (StagedFile& file : staged_) Drop(file);
}

std::string FileReplacement::CheckReplaceable(const std::string& target, bool follow_links) {
  struct stat existing {};
  const int found = follow_links ? ::stat(target.c_str(), &existing)
                                 : ::lstat(target.c_str(), &existing);
  if (found != 0) {
    return errno == ENOENT ? std::string() : Failure("cannot write", target, errno);
  }
  if (!follow_links && S_ISLNK(existing.st_mode)) return {};  // the link itself is replaced
  if (S_ISDIR(existing.st_mode)) return Failure("cannot write", target, EISDIR);
  if (!S_ISREG(existing.st_mode)) return Refusal(target, "not a regular file");
  if (!MayReplace(target, existing)) return Failure("cannot write", target, EACCES);
  if (existing.st_nlink > 1) {
    return Refusal(target, "it has " + std::to_string(existing.st_nlink) +
                               " hard links, which a replacement would split");
  }
  return {};
}

std::string FileReplacement::Stage(const std::string& target,
                                   const std::vector<std::string_view>& pieces,
                                   bool follow_links) {
  if (std::string refused = CheckReplaceable(target, follow_links); !refused.empty()) {
    return refused;
  }
  int error = 0;
  const std::optional<std::string> resolved =
      follow_links ? Resolved(target, error) : std::optional<std::string>(target);
  if (!resolved) return Failure("cannot write", target, error);
  struct stat existing {};
  const bool replaces = ::lstat(resolved->c_str(), &existing) == 0 && S_ISREG(existing.st_mode);

  StagedFile file{target, *resolved, {}, -1, 0, -1};
  const std::string folder = FolderOf(*resolved);
  file.fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (file.fd < 0 && LacksUnnamedFiles(errno)) {
    file.fd = CreateHidden(folder, file, [](const std::string& name) {
      return ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    });
  }
  if (file.fd < 0) return Failure("cannot create", target, errno);

  for (std::string_view piece : pieces) {
    if ((error = WriteAll(file.fd, piece)) != 0) break;
  }
  // Keeping the owner is for a user who may give files away (root); others keep theirs. It
  // comes first because a change of owner clears the set-user-ID and set-group-ID bits.
  if (error == 0 && replaces) (void)!::fchown(file.fd, existing.st_uid, existing.st_gid);
  const mode_t mode = replaces ? existing.st_mode & 07777 : NewFileMode();
  if (error == 0 && ::fchmod(file.fd, mode) != 0) error = errno;
  std::string attributes_lost = error == 0 && replaces ? CopyAttributes(*resolved, file.fd) : "";
  struct stat written {};
  if (error == 0 && ::fstat(file.fd, &written) != 0) error = errno;
  if (error != 0 || !attributes_lost.empty()) {
    Drop(file);
    return error != 0 ? Failure("cannot write", target, error) : Refusal(target, attributes_lost);
  }
  file.device = written.st_dev;
  staged_.push_back(std::move(file));
  return {};
}

void FileReplacement::Commit(
    const std::function<void(const std::string&, const std::string&)>& done) {
  // One sync per file system makes every staged file's content durable before any of them
  // takes its target's place.
  std::set<dev_t> synced;
  std::set<dev_t> failed;
  int sync_error = 0;
  for (const StagedFile& file : staged_) {
    if (!synced.insert(file.device).second) continue;
    if (::syncfs(file.fd) != 0) {
      sync_error = errno;
      failed.insert(file.device);
    }
  }
  for (StagedFile& file : staged_) {
    std::string error = failed.contains(file.device)
                            ? Failure("cannot write", file.target, sync_error)
                            : PutInPlace(file);
    Drop(file);
    done(file.target, error);
  }
  staged_.clear();
}

std::string FileReplacement::PutInPlace(StagedFile& file) {
  if (file.temporary.empty()) {
    // An unnamed file gets a hidden name first: a link cannot replace an existing file,
    // a rename can.
    const std::string proc_path = "/proc/self/fd/" + std::to_string(file.fd);
    const int linked = CreateHidden(FolderOf(file.resolved), file, [&](const std::string& name) {
      return ::linkat(AT_FDCWD, proc_path.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
    });
    if (linked < 0) return Failure("cannot write", file.target, errno);
  }
  if (::rename(file.temporary.c_str(), file.resolved.c_str()) != 0) {
    return Failure("cannot write", file.target, errno);  // Drop removes the hidden name
  }
  TemporaryNames::Free(file.slot);
  LeftoverWatch::Withdraw(file.temporary);
  file.slot = -1;
  file.temporary.clear();
  return {};
}

int FileReplacement::CreateHidden(const std::string& folder, StagedFile& file,
                                  const std::function<int(const std::string&)>& create) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = HiddenName(folder);
    file.slot = TemporaryNames::Hold(name);
    LeftoverWatch::Announce(name);
    const int result = create(name);
    if (result >= 0) {
      file.temporary = std::move(name);
      return result;
    }
    const int error = errno;
    TemporaryNames::Free(file.slot);
    LeftoverWatch::Withdraw(name);
    file.slot = -1;
    errno = error;
    if (error != EEXIST) return -1;
  }
  return -1;
}

void FileReplacement::Drop(StagedFile& file) {
  if (!file.temporary.empty()) {
    ::unlink(file.temporary.c_str());
    LeftoverWatch::Withdraw(file.temporary);
  }
  TemporaryNames::Free(file.slot);
  file.slot = -1;
  file.temporary.clear();
  if (file.fd >= 0) ::close(file.fd);
  file.fd = -1;
}

}  // namespace quellin::cli
