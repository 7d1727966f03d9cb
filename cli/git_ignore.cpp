#include "git_ignore.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

extern char** environ;

namespace quellin::cli {

namespace {

namespace fs = std::filesystem;

bool InWorkTree(const std::string& folder) {
  std::error_code ignored;
  for (fs::path at = folder;; at = at.parent_path()) {
    if (fs::exists(at / ".git", ignored)) return true;
    if (at == at.parent_path()) return false;
  }
}

// The standard output of a command, none when it cannot run or fails.
std::optional<std::string> OutputOf(std::vector<std::string> args) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  std::string output;
  char buffer[65536];
  for (ssize_t got; spawned == 0 && (got = ::read(ends[0], buffer, sizeof buffer)) != 0;) {
    if (got > 0) output.append(buffer, static_cast<std::size_t>(got));
    if (got < 0 && errno != EINTR) break;
  }
  ::close(ends[0]);
  int status = 0;
  if (spawned != 0 || ::waitpid(child, &status, 0) < 0) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

}  // namespace

std::optional<GitListing> GitListing::Of(const std::string& folder) {
  if (!InWorkTree(folder)) return std::nullopt;
  const std::optional<std::string> listed = OutputOf(
      {"git", "-C", folder, "ls-files", "-z", "--cached", "--others", "--exclude-standard"});
  if (!listed) return std::nullopt;
  GitListing listing;
  for (std::size_t at = 0, end; (end = listed->find('\0', at)) != std::string::npos;
       at = end + 1) {
    std::string path = listed->substr(at, end - at);
    for (std::size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
      listing.folders_.insert(path.substr(0, slash));
    }
    listing.files_.insert(std::move(path));
  }
  return listing;
}

}  // namespace quellin::cli
