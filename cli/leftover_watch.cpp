#include "leftover_watch.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>

namespace quellin::cli {

namespace {

int g_pipe = -1;  // the write end, -1 while no watcher runs
std::mutex g_mutex;

void Send(char kind, const std::string& name) {
  if (g_pipe < 0) return;
  std::string record(1, kind);
  record += name;
  record += '\0';
  const std::lock_guard lock(g_mutex);
  std::string_view rest = record;
  while (!rest.empty()) {
    const ssize_t put = ::write(g_pipe, rest.data(), rest.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(put));
  }
}

[[noreturn]] void Watch(int from) {
  // The signals that end the tool must not end its clean-up first.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT}) ::signal(signal, SIG_IGN);
  for (int fd = 0; fd < 1024; ++fd) {
    if (fd != from && fd != STDERR_FILENO) ::close(fd);
  }
  std::set<std::string> held;
  std::string pending;
  char buffer[4096];
  while (true) {
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(got));
    for (std::size_t end; (end = pending.find('\0')) != std::string::npos;
         pending.erase(0, end + 1)) {
      const std::string name = pending.substr(1, end - 1);
      if (pending[0] == '+') {
        held.insert(name);
      } else {
        held.erase(name);
      }
    }
  }
  for (const std::string& name : held) ::unlink(name.c_str());
  ::_exit(0);
}

}  // namespace

void LeftoverWatch::Start() {
  if (g_pipe >= 0) return;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[1]);
    Watch(ends[0]);
  }
  ::close(ends[0]);
  if (child < 0) {
    ::close(ends[1]);
    return;
  }
  g_pipe = ends[1];
}

void LeftoverWatch::Announce(const std::string& name) {
  Send('+', name);
}

void LeftoverWatch::Withdraw(const std::string& name) {
  Send('-', name);
}

}  // namespace quellin::cli
