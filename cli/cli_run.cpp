#include "cli_run.h"

#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>

#include "cli_options.h"
#include "document_format.h"
#include "file_io.h"

namespace quellin::cli {

namespace {

constexpr std::string_view kStandardInput = "-";

// Works through the files of one invocation and keeps its exit status.
class Batch {
 public:
  Batch(const CliOptions& options, std::istream& in, std::ostream& out, std::ostream& err)
      : options_(options), in_(in), out_(out), err_(err) {}

  int Run() {
    std::vector<std::string> files = options_.files;
    if (files.empty()) files.emplace_back(kStandardInput);
    for (const std::string& file : files) {
      if (!Process(file)) break;
    }
    if (failed_) return kExitFailure;
    return would_change_ ? kExitWouldChange : kExitSuccess;
  }

 private:
  // Returns false when the run cannot go on: standard output no longer takes text.
  bool Process(const std::string& file) {
    const bool from_stdin = file == kStandardInput;
    const std::string name = from_stdin ? "<stdin>" : file;
    ReadResult input = from_stdin ? ReadWholeStream(in_) : ReadWholeFile(file);
    if (!input.error.empty()) return Fail(input.error);
    if (const auto nul = FirstNulOffset(input.bytes)) {
      return Fail("'" + name + "' is not a text file: NUL byte at offset " + std::to_string(*nul));
    }
    switch (options_.mode) {
      case Mode::Check:
        if (NeedsFormatting(input.bytes, options_)) {
          would_change_ = true;
          return Print({name, "\n"});
        }
        return true;
      case Mode::Save: {
        const std::string output_path = OutputPathOf(file);
        const FormattedDocument result = FormatDocument(input.bytes, options_);
        if (std::string error = WriteFileAtomically(output_path, result.Pieces()); !error.empty()) {
          return Fail(error);
        }
        return Print({output_path, "\n"});
      }
      case Mode::Print:
        break;
    }
    const FormattedDocument result = FormatDocument(input.bytes, options_);
    input.bytes = std::string();  // the result no longer needs it; give the memory back early
    return Print(result.Pieces());
  }

  // Reports a file that could not be done; the batch goes on with the next one.
  bool Fail(const std::string& message) {
    err_ << "quellin-cli: " << message << '\n';
    failed_ = true;
    return true;
  }

  bool Print(const std::vector<std::string_view>& pieces) {
    errno = 0;
    for (std::string_view piece : pieces) {
      out_.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    }
    out_.flush();
    if (out_) return true;
    const int error = errno;
    err_ << "quellin-cli: cannot write to standard output"
         << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << '\n';
    failed_ = true;
    return false;
  }

  const CliOptions& options_;
  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
  bool failed_ = false;
  bool would_change_ = false;
};

}  // namespace

int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err) {
  const ParsedOptions parsed = ParseOptions(args);
  if (!parsed.options) {
    err << "quellin-cli: " << parsed.error << '\n';
    return kExitFailure;
  }
  if (parsed.options->help) {
    out << UsageText();
    return kExitSuccess;
  }
  if (parsed.options->version) {
    out << "quellin-cli " << QUELLIN_VERSION << '\n';
    return kExitSuccess;
  }
  return Batch(*parsed.options, in, out, err).Run();
}

}  // namespace quellin::cli
