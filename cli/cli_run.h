// The whole command-line tool behind main(): arguments and streams in, exit status out.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quellin::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitWouldChange = 1;  // --check found files to change
inline constexpr int kExitFailure = 2;      // bad usage, or a file not read or written

// args are the arguments after the program name. Standard input is read only for "-" or
// when no FILE is given.
int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err);

}  // namespace quellin::cli
