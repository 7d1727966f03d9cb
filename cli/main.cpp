#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "cli_run.h"

int main(int argc, char** argv) {
  // The stamp's date and time follow the user's locale, as do the system's error texts.
  std::setlocale(LC_ALL, "");
  const std::vector<std::string> args(argv + 1, argv + argc);
  return quellin::cli::run(args, std::cin, std::cout, std::cerr);
}
