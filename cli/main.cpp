#include <clocale>
#include <csignal>
#include <string>
#include <vector>

#include "cli_run.h"

int main(int argc, char** argv) {
  // The stamp's date and time follow the user's locale, as do the system's error texts.
  std::setlocale(LC_ALL, "");
  // A file size limit is then an error of the one write that meets it, reported for its
  // file, instead of ending the process.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return quellin::cli::run(args, {});
}
