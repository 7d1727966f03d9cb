#include "cli_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>

#include "cli_options.h"
#include "document_format.h"
#include "document_kind.h"
#include "editorconfig_layout.h"
#include "file_replacement.h"
#include "folder_walk.h"
#include "input_bytes.h"
#include "message_text.h"
#include "output_name.h"
#include "rewritten_document.h"
#include "stamp_line.h"
#include "unified_diff.h"

namespace quellin::cli {

namespace {

constexpr std::string_view kStandardInput = "-";

// Thrown by a result sink when standard output no longer takes text: the batch ends.
struct OutputClosed {};

// Writes whole texts to a file descriptor; remembers why it stopped taking them.
class Stream {
 public:
  explicit Stream(int fd) : fd_(fd) {}

  bool Write(std::string_view text) {
    while (!text.empty() && error_ == 0) {
      const ssize_t put = ::write(fd_, text.data(), text.size());
      if (put < 0 && errno != EINTR) error_ = errno;
      if (put > 0) text.remove_prefix(static_cast<std::size_t>(put));
    }
    return error_ == 0;
  }
  int error() const { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

// One file the batch works on, as the user named it or as a folder walk found it.
struct Input {
  std::string path;  // "-" for standard input
  bool from_stdin() const { return path == kStandardInput; }
};

// Works through the files of one invocation and keeps its exit status.
class Batch {
 public:
  Batch(const CliOptions& options, const Console& console)
      : options_(options), console_(console), out_(console.out), err_(console.err) {
    if (options.mode == Mode::Save || options.mode == Mode::Write) replacement_.emplace();
  }

  int Run() {
    std::vector<std::string> arguments = options_.files;
    if (arguments.empty()) arguments.emplace_back(kStandardInput);
    for (const std::string& argument : arguments) {
      if (!Expand(argument)) break;
    }
    CommitWrites();
    if (failed_) return kExitFailure;
    return would_change_ ? kExitWouldChange : kExitSuccess;
  }

 private:
  // Returns false when the batch cannot go on: standard output no longer takes text.
  bool Expand(const std::string& argument) {
    std::error_code error;
    if (argument == kStandardInput || !std::filesystem::is_directory(argument, error)) {
      return Process({argument});
    }
    bool going = true;
    WalkFolder(
        argument, {options_.extensions, options_.excludes},
        [&](const std::string& path) { going = going && Process({path}); },
        [&](const std::string& path, const std::string& reason) {
          Fail("cannot read folder " + Quoted(path) + ": " + reason);
        });
    return going;
  }

  bool Process(const Input& input) {
    const std::string name = NameOf(input);
    std::optional<LayoutChoice> layout = LayoutFor(input);
    if (!layout) return true;
    ReadInput read = Read(input, name);
    if (!read.error.empty()) return true;
    try {
      return Beautify(input, name, read.bytes, SettingsFor(input, *layout), FormatFor(*layout));
    } catch (const NotTextError& error) {
      Fail(Quoted(name) + " " + error.what());
    } catch (const std::bad_alloc&) {
      Fail("cannot beautify " + Quoted(name) + ": out of memory");
    }
    return true;
  }

  bool Beautify(const Input& input, const std::string& name, InputBytes& bytes,
                const BeautifySettings& settings, const DocumentFormat& format) {
    switch (options_.mode) {
      case Mode::Print:
        return Print(bytes.View(), settings, format);
      case Mode::Save: {
        const std::string result = FormatDocument(bytes.View(), settings, format);
        bytes.Release();
        Stage(OutputPathOf(input.path), result);
        return true;
      }
      case Mode::Write:
      case Mode::Check:
      case Mode::Diff:
        break;
    }
    return Rewrite(input, name, bytes, settings, format);
  }

  // The in-place modes: only a file that would change is written, listed or shown.
  bool Rewrite(const Input& input, const std::string& name, InputBytes& bytes,
               const BeautifySettings& settings, const DocumentFormat& format) {
    const RewrittenDocument rewritten = RewriteDocument(bytes.View(), settings, format);
    if (!rewritten.changed) return true;
    if (options_.mode == Mode::Write) {
      bytes.Release();
      Stage(input.path, rewritten.bytes);
      return true;
    }
    would_change_ = true;
    if (options_.mode == Mode::Diff)
      return Output(UnifiedDiff(name, bytes.View(), rewritten.bytes));
    return Output(name + "\n");
  }

  bool Print(std::string_view bytes, const BeautifySettings& settings,
             const DocumentFormat& format) {
    try {
      FormatDocument(bytes, settings, format, {}, [this](std::string_view piece) {
        if (!Output(piece)) throw OutputClosed{};
      });
    } catch (const OutputClosed&) {
      return false;
    }
    return true;
  }

  void Stage(const std::string& target, std::string_view content) {
    if (std::string error = replacement_->Stage(target, {content}); !error.empty()) {
      return Fail(error);
    }
    if (replacement_->Staged() == FileReplacement::kMostStaged) CommitWrites();
  }

  void CommitWrites() {
    if (!replacement_) return;
    replacement_->Commit([this](const std::string& target, const std::string& error) {
      if (error.empty()) {
        Output(target + "\n");
      } else {
        Fail(error);
      }
    });
  }

  std::string NameOf(const Input& input) const {
    if (!input.from_stdin()) return input.path;
    return options_.stdin_filename.empty() ? "<stdin>" : options_.stdin_filename;
  }

  // The command line's layout over what .editorconfig says; nothing after a reported error.
  std::optional<LayoutChoice> LayoutFor(const Input& input) {
    const std::string& path = input.from_stdin() ? options_.stdin_filename : input.path;
    if (!options_.editorconfig || path.empty()) return options_.layout;
    const EditorConfigLayout found = EditorConfigFor(path);
    std::string error = found.error;
    if (error.empty() && !options_.layout.indent) error = found.indent_error;
    if (!error.empty()) {
      Fail(error);
      return std::nullopt;
    }
    return Overlaid(options_.layout, found.layout);
  }

  BeautifySettings SettingsFor(const Input& input, const LayoutChoice& layout) const {
    BeautifySettings settings;
    settings.indent = layout.indent.value_or(IndentStyle{});
    settings.html = options_.html;
    settings.doscript = options_.doscript;
    const std::string& name = input.from_stdin() ? options_.stdin_filename : input.path;
    settings.kind = options_.language.value_or(DocumentKindOfName(name));
    return settings;
  }

  DocumentFormat FormatFor(const LayoutChoice& layout) const {
    DocumentFormat format;
    format.encoding = layout.encoding.value_or(EncodingChoice::Auto);
    format.line_ends = layout.line_ends.value_or(LineEndPolicy::CrLf);
    if (options_.Stamps()) format.stamp = StampLineNow;
    return format;
  }

  // The input's bytes; on an error the error is reported and set in the result.
  ReadInput Read(const Input& input, const std::string& name) {
    if (input.from_stdin()) {
      ReadInput read = ReadAll(console_.in);
      if (!read.error.empty()) Fail("cannot read standard input: " + read.error);
      return read;
    }
    const int fd = ::open(input.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      ReadInput failed;
      failed.error = std::strerror(errno);
      Fail("cannot open " + Quoted(name) + ": " + failed.error);
      return failed;
    }
    ReadInput read = ReadAll(fd);
    ::close(fd);
    if (!read.error.empty()) Fail("cannot read " + Quoted(name) + ": " + read.error);
    return read;
  }

  // Reports a file that could not be done; the batch goes on with the next one.
  void Fail(const std::string& message) {
    err_.Write("quellin-cli: " + message + "\n");
    failed_ = true;
  }

  bool Output(std::string_view text) {
    if (out_.Write(text)) return true;
    Fail(std::string("cannot write to standard output: ") + std::strerror(out_.error()));
    return false;
  }

  const CliOptions& options_;
  const Console& console_;
  Stream out_;
  Stream err_;
  std::optional<FileReplacement> replacement_;  // only where files are written
  bool failed_ = false;
  bool would_change_ = false;
};

}  // namespace

int run(const std::vector<std::string>& args, const Console& console) {
  const ParsedOptions parsed = ParseOptions(args);
  Stream out(console.out);
  Stream err(console.err);
  if (!parsed.options) {
    err.Write("quellin-cli: " + parsed.error + "\n");
    return kExitFailure;
  }
  const CliOptions& options = *parsed.options;
  if (options.help) return out.Write(UsageText()) ? kExitSuccess : kExitFailure;
  if (options.version) {
    return out.Write("quellin-cli " QUELLIN_VERSION "\n") ? kExitSuccess : kExitFailure;
  }
  if (options.files.empty() && ::isatty(console.in)) {
    err.Write(
        "quellin-cli: no FILE given and standard input is a terminal; name files or folders, "
        "or pipe text in (see 'quellin-cli --help')\n");
    return kExitFailure;
  }
  return Batch(options, console).Run();
}

}  // namespace quellin::cli
