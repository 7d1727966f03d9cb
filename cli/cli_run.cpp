#include "cli_run.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <set>
#include <thread>

#include "cli_options.h"
#include "document_format.h"
#include "file_replacement.h"
#include "file_settings.h"
#include "folder_walk.h"
#include "input_bytes.h"
#include "language_server.h"
#include "message_text.h"
#include "ordered_work.h"
#include "output_name.h"
#include "rewritten_document.h"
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

// One entry of the batch, in the order of the command line and the walks: a file to
// beautify, or a message the walk left at that place.
struct Job {
  std::string path;     // "-" for standard input
  std::string message;  // set: no file, only this to report
  bool failure = false;  // the message is an error, not a note
  bool from_stdin() const { return path == kStandardInput; }
};

enum class Result { Unchanged, Changed, Failed };

// What became of one file, ready to be reported in its turn.
struct Outcome {
  Result result = Result::Unchanged;
  std::string name;
  std::string out;                 // for standard output: a listing or a diff
  std::string error;               // one message without the program's name
  bool error_once = false;         // a config file's fault: reported once for all its files
  std::optional<std::string> write_to;  // stage bytes for this path
  std::string bytes;
};

// The cores this process may run on: fewer than the machine has under taskset or a
// container's CPU set.
unsigned UsableCores() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

std::string Counted(std::size_t count, std::string_view what) {
  std::string digits = std::to_string(count);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits + " " + std::string(what);
}

// Works through the files of one invocation and keeps its exit status.
class Batch {
 public:
  Batch(const CliOptions& options, const Console& console)
      : options_(options), console_(console), out_(console.out), err_(console.err),
        resolver_(options) {
    if (options.mode == Mode::Save || options.mode == Mode::Write) replacement_.emplace();
    const unsigned threads = options.jobs > 0 ? options.jobs : UsableCores();
    for (unsigned worker = 0; worker < threads; ++worker) memos_.emplace_back(resolver_);
  }

  int Run() {
    std::vector<std::string> arguments = options_.files;
    if (arguments.empty()) arguments.emplace_back(kStandardInput);
    std::vector<Job> jobs;
    for (const std::string& argument : arguments) Expand(argument, jobs);
    if (options_.mode == Mode::ShowSettings) {
      ShowSettings(jobs.front());
    } else if (options_.mode == Mode::Print) {
      for (const Job& job : jobs) {
        if (!PrintJob(job)) break;
      }
    } else {
      // A check's results are a name at most, so many may wait; the others may hold a file.
      const WorkSharing sharing{static_cast<unsigned>(memos_.size()),
                                options_.mode == Mode::Check ? std::size_t{16} : std::size_t{2}};
      RunInOrder<Outcome>(
          jobs.size(), sharing,
          [&](std::size_t i, unsigned worker) { return Work(jobs[i], memos_[worker]); },
          [&](Outcome& outcome) { return Report(outcome); });
      CommitWrites();
      if (options_.mode == Mode::Lint) Output(lint_.End());
      if (walked_ && !options_.quiet && options_.mode != Mode::Lint) Summarize();
    }
    if (failed_) return kExitFailure;
    return would_change_ ? kExitWouldChange : kExitSuccess;
  }

 private:
  void Expand(const std::string& argument, std::vector<Job>& jobs) {
    std::error_code error;
    if (argument == kStandardInput || options_.mode == Mode::ShowSettings ||
        !std::filesystem::is_directory(argument, error)) {
      jobs.push_back({argument, {}, false});
      return;
    }
    walked_ = true;
    WalkRules rules;
    rules.extensions = options_.extensions;
    for (const std::string& glob : options_.excludes) rules.excludes.emplace_back(glob);
    rules.default_excludes = options_.default_excludes;
    if (options_.project_config) {
      rules.config_for = [this](const std::string& folder) { return resolver_.ConfigFor(folder); };
    }
    WalkEvents events;
    events.take = [&](const std::string& path) { jobs.push_back({path, {}, false}); };
    events.failed = [&](const std::string& path, const std::string& reason) {
      jobs.push_back({{}, "cannot read folder " + Quoted(path) + ": " + reason, true});
    };
    if (!options_.quiet) events.note = [&](const std::string& note) { jobs.push_back({{}, note, false}); };
    if (WalkFolder(argument, rules, events) == 0) {
      jobs.push_back({{}, Quoted(argument) + ": no file to beautify in this folder", true});
    }
  }

  std::string NameOf(const Job& job) const {
    if (!job.from_stdin()) return job.path;
    return options_.stdin_filename.empty() ? "<stdin>" : options_.stdin_filename;
  }

  // The path the settings are looked up for; empty for unnamed standard input.
  std::string SettingsName(const Job& job) const {
    return job.from_stdin() ? options_.stdin_filename : job.path;
  }

  // One file of an in-place or --save run; runs on any thread, with that thread's memo.
  Outcome Work(const Job& job, SettingsMemo& memo) {
    Outcome outcome;
    outcome.name = NameOf(job);
    if (!job.message.empty()) {
      outcome.error = job.message;
      outcome.result = job.failure ? Result::Failed : Result::Unchanged;
      return outcome;
    }
    const auto fail = [&](std::string message) {
      outcome.result = Result::Failed;
      outcome.error = std::move(message);
      return std::move(outcome);
    };
    const std::shared_ptr<const FileSettings> settings = memo.For(SettingsName(job));
    if (!settings->error.empty()) {
      outcome.error_once = true;
      return fail(settings->error);
    }
    if (options_.mode == Mode::Write) {
      // Refused before it is read: a FIFO named here would block the read.
      std::string refused = FileReplacement::CheckReplaceable(job.path, true);
      if (!refused.empty()) return fail(std::move(refused));
    }
    ReadInput read = Read(job, outcome.name);
    if (!read.error.empty()) return fail(std::move(read.error));
    try {
      Beautify(job, read.bytes, settings->run, outcome);
    } catch (const NotTextError& error) {
      return fail(Quoted(outcome.name) + " " + error.what());
    } catch (const std::bad_alloc&) {
      return fail("cannot beautify " + Quoted(outcome.name) + ": out of memory");
    }
    return outcome;
  }

  void Beautify(const Job& job, InputBytes& bytes, const FileRun& run, Outcome& outcome) const {
    if (options_.mode == Mode::Lint || options_.mode == Mode::Check) {
      outcome.out = lint_.Of(outcome.name, LintDocument(bytes.View(), run));
      if (!outcome.out.empty()) outcome.result = Result::Changed;
      if (options_.mode == Mode::Lint) return;
    }
    const bool some_lines = !options_.lines.empty();
    if (options_.mode == Mode::Save) {
      outcome.bytes = some_lines ? FormatLineRanges(bytes.View(), run, options_.lines)
                                 : FormatDocument(bytes.View(), run.settings, run.format);
      outcome.write_to = OutputPathOf(job.path);
      outcome.result = Result::Changed;
      return;
    }
    const bool keep = options_.mode != Mode::Check;
    RewrittenDocument rewritten =
        some_lines ? RewriteLineRanges(bytes.View(), run, options_.lines)
                   : RewriteDocument(bytes.View(), run.settings, run.format, keep);
    if (!rewritten.changed) return;
    outcome.result = Result::Changed;
    if (options_.mode == Mode::Write) {
      outcome.write_to = job.path;
      outcome.bytes = std::move(rewritten.bytes);
    } else if (options_.mode == Mode::Diff) {
      outcome.out = UnifiedDiff(outcome.name, bytes.View(), rewritten.bytes);
    } else {
      outcome.out += Listed(outcome.name);
    }
  }

  // Reports one outcome in its turn; false ends the batch (standard output failed).
  bool Report(Outcome& outcome) {
    if (!outcome.error.empty()) {
      if (outcome.result != Result::Failed) {
        Note(outcome.error);
        return true;
      }
      ++counts_[static_cast<int>(Result::Failed)];
      if (!outcome.error_once || reported_.insert(outcome.error).second) {
        Fail(outcome.error);
      } else {
        failed_ = true;
      }
      Verbose(outcome.name, "failed");
      return true;
    }
    if (outcome.write_to) {
      Stage(outcome);
      return !out_failed_;
    }
    ++counts_[static_cast<int>(outcome.result)];
    if (outcome.result == Result::Changed) would_change_ = true;
    Verbose(outcome.name, outcome.result == Result::Changed ? "would be reformatted" : "unchanged");
    if (options_.mode == Mode::Lint) outcome.out = lint_.Add(outcome.out);
    return outcome.out.empty() || Output(outcome.out);
  }

  void Stage(Outcome& outcome) {
    const bool save = options_.mode == Mode::Save;
    std::string error = replacement_->Stage(*outcome.write_to, {outcome.bytes}, !save);
    outcome.bytes.clear();
    if (!error.empty()) {
      ++counts_[static_cast<int>(Result::Failed)];
      Verbose(outcome.name, "failed");
      return Fail(error);
    }
    if (replacement_->Staged() == FileReplacement::kMostStaged) CommitWrites();
  }

  void CommitWrites() {
    if (!replacement_) return;
    replacement_->Commit([this](const std::string& target, const std::string& error) {
      if (!error.empty()) {
        ++counts_[static_cast<int>(Result::Failed)];
        return Fail(error);
      }
      ++counts_[static_cast<int>(Result::Changed)];
      Verbose(target, options_.mode == Mode::Save ? "saved" : "reformatted");
      Output(Listed(target));
    });
  }

  void Summarize() {
    const std::size_t changed = counts_[static_cast<int>(Result::Changed)];
    const std::size_t unchanged = counts_[static_cast<int>(Result::Unchanged)];
    const std::size_t failed = counts_[static_cast<int>(Result::Failed)];
    const bool in_place = options_.mode == Mode::Write;
    std::string summary =
        options_.mode == Mode::Save
            ? Counted(changed, changed == 1 ? "file saved" : "files saved")
            : Counted(changed, changed == 1 ? "file" : "files") +
                  (in_place ? " reformatted, " : " would be reformatted, ") +
                  Counted(unchanged, "unchanged");
    if (failed > 0) summary += ", " + Counted(failed, "failed");
    err_.Write(summary + "\n");
  }

  bool PrintJob(const Job& job) {
    const std::string name = NameOf(job);
    if (!job.message.empty()) {
      job.failure ? Fail(job.message) : Note(job.message);
      return true;
    }
    const std::shared_ptr<const FileSettings> settings = memos_.front().For(SettingsName(job));
    if (!settings->error.empty()) {
      if (reported_.insert(settings->error).second) Fail(settings->error);
      failed_ = true;
      return true;
    }
    ReadInput read = Read(job, name);
    if (!read.error.empty()) {
      Fail(read.error);
      return true;
    }
    try {
      if (!options_.lines.empty()) {
        return Output(FormatLineRanges(read.bytes.View(), settings->run, options_.lines));
      }
      FormatDocument(read.bytes.View(), settings->run.settings, settings->run.format, {},
                     [this](std::string_view piece) {
                       if (!Output(piece)) throw OutputClosed{};
                     });
    } catch (const OutputClosed&) {
      return false;
    } catch (const NotTextError& error) {
      Fail(Quoted(name) + " " + error.what());
    } catch (const std::bad_alloc&) {
      Fail("cannot beautify " + Quoted(name) + ": out of memory");
    }
    return true;
  }

  void ShowSettings(const Job& job) {
    const std::string name = SettingsName(job);
    const std::shared_ptr<const FileSettings> found = memos_.front().For(name);
    const FileSettings& settings = *found;
    if (!settings.error.empty()) return Fail(settings.error);
    std::string text = "# the settings for " + Quoted(name) + " and where each comes from\n";
    for (const SettingEntry& entry : SettingTable()) {
      const auto origin = settings.layer.origins.find(entry.name);
      std::string line = std::string(entry.name) + " = " + entry.show(settings.layer.values);
      line.resize(std::max<std::size_t>(line.size() + 1, 32), ' ');
      line += "# ";
      if (origin != settings.layer.origins.end()) {
        line += origin->second.where;
        if (origin->second.where != "default" && !origin->second.key.empty() &&
            origin->second.key != entry.name) {
          line += " (" + origin->second.key + ")";
        }
      }
      text += line + "\n";
    }
    Output(text);
  }

  // The input's bytes; the error is a whole message.
  ReadInput Read(const Job& job, const std::string& name) const {
    if (job.from_stdin()) {
      ReadInput read = ReadAll(console_.in);
      if (!read.error.empty()) read.error = "cannot read standard input: " + read.error;
      return read;
    }
    const int fd = ::open(job.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      ReadInput failed;
      failed.error = "cannot open " + Quoted(name) + ": " + std::strerror(errno);
      return failed;
    }
    ReadInput read = ReadAll(fd);
    ::close(fd);
    if (!read.error.empty()) read.error = "cannot read " + Quoted(name) + ": " + read.error;
    return read;
  }

  std::string Listed(const std::string& name) const {
    return options_.null_separated ? name + '\0' : PrintableName(name) + "\n";
  }

  void Verbose(const std::string& name, std::string_view what) {
    if (options_.verbose) err_.Write("quellin-cli: " + Quoted(name) + " " + std::string(what) + "\n");
  }

  void Note(const std::string& message) { err_.Write("quellin-cli: " + message + "\n"); }

  // Reports a file that could not be done; the batch goes on with the next one.
  void Fail(const std::string& message) {
    err_.Write("quellin-cli: " + message + "\n");
    failed_ = true;
  }

  // Once standard output fails it is reported once and nothing more is written to it.
  bool Output(std::string_view text) {
    if (out_failed_) return false;
    if (out_.Write(text)) return true;
    out_failed_ = true;
    Fail(std::string("cannot write to standard output: ") + std::strerror(out_.error()));
    return false;
  }

  const CliOptions& options_;
  const Console& console_;
  Stream out_;
  Stream err_;
  SettingsResolver resolver_;
  std::vector<SettingsMemo> memos_;             // one for each thread of the batch
  std::optional<FileReplacement> replacement_;  // only where files are written
  std::set<std::string> reported_;              // config faults, each reported once
  LintListing lint_{options_.lint_format};      // --lint and --check: the nesting faults
  std::size_t counts_[3] = {};                  // by Result
  bool walked_ = false;
  bool failed_ = false;
  bool out_failed_ = false;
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
  if (options.language_server) return RunLanguageServer(console.in, console.out, options);
  if (options.files.empty() && ::isatty(console.in)) {
    err.Write(
        "quellin-cli: no FILE given and standard input is a terminal; name files or folders, "
        "or pipe text in (see 'quellin-cli --help')\n");
    return kExitFailure;
  }
  return Batch(options, console).Run();
}

}  // namespace quellin::cli
