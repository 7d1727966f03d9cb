// Whole-file reading and all-or-nothing writing, with errors that name the file and the
// system's reason.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace quellin::cli {

struct ReadResult {
  std::string bytes;
  std::string error;  // empty on success
};

// Reads a whole file as bytes.
ReadResult ReadWholeFile(const std::string& path);

// Reads a whole stream as bytes.
ReadResult ReadWholeStream(std::istream& in);

// Writes the pieces one after another to a temporary file in the target's folder and
// renames it to the target, so the target is either replaced completely or not touched.
// Returns an error message, empty on success.
std::string WriteFileAtomically(const std::string& path,
                                const std::vector<std::string_view>& pieces);

// The path of a result beside its input: the folder part, "beautified ", the name part.
std::string OutputPathOf(std::string_view input_path);

}  // namespace quellin::cli
