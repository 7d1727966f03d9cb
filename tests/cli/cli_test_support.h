// Helpers shared by the command-line tool's tests: temporary folders, whole-file access and
// a call of run() with string streams.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quellin::cli::testing {

// A page whose beautified form differs from it: the in-place modes have work to do.
inline constexpr char kMessy[] = "<%\nIf a Then\nb = 1\nEnd If\n%>\n";

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of a name inside the folder, as a string for the command line.
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  // The names of the folder's entries, sorted.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path path_;
};

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

struct CliResult {
  int status;
  std::string out;
  std::string err;
};

CliResult RunCli(const std::vector<std::string>& args, const std::string& input = {});

// Runs the built program through bash, in folder: "cd FOLDER && (SETUP; quellin-cli
// ARGUMENTS)" with standard output and error caught. Standard input is /dev/null unless setup
// or arguments redirect it. setup runs first in the same shell (a ulimit, say).
CliResult RunProgram(const TempFolder& folder, const std::string& arguments,
                     const std::string& setup = {});

// Quotes text for the shell.
std::string Quoted(const std::string& text);

// The lines of a CR LF text, without their line ends.
std::vector<std::string> CrLfLines(const std::string& text);

// Whether file permissions are enforced on this process (they are not for root).
bool PermissionsApply();

}  // namespace quellin::cli::testing
