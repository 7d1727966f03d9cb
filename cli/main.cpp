#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <string>
#include <vector>

#include "cli_run.h"

namespace {

// A standard stream closed by the caller would otherwise be the number the next file gets,
// and a message meant for standard error would land in that file. Returns whether standard
// input was closed: reading it is still an error, not an empty document.
bool OpenClosedStandardStreams() {
  bool input_closed = false;
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    input_closed = input_closed || fd == 0;
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
  return input_closed;
}

}  // namespace

int main(int argc, char** argv) {
  const bool input_closed = OpenClosedStandardStreams();
  // The stamp's date and time follow the user's locale, as do the system's error texts.
  std::setlocale(LC_ALL, "");
  // A file size limit is then an error of the one write that meets it, reported for its
  // file, instead of ending the process; so is a reader of standard output that went away,
  // which ends the run with one message after the files already written are in place.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  quellin::cli::Console console;
  if (input_closed) console.in = -1;
  return quellin::cli::run(args, console);
}
