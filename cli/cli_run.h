// The whole command-line tool behind main(): arguments and standard streams in, exit
// status out.
#pragma once

#include <string>
#include <vector>

namespace quellin::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitWouldChange = 1;  // files to change, or blocks that do not nest
inline constexpr int kExitFailure = 2;      // bad usage, or a file not read, beautified or written

// The file descriptors of standard input, output and error.
struct Console {
  int in = 0;  // -1: closed
  int out = 1;
  int err = 2;
};

// args are the arguments after the program name. Standard input is read only for "-" or
// when no FILE is given.
int run(const std::vector<std::string>& args, const Console& console);

}  // namespace quellin::cli
