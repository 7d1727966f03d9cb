// What an editor waits for: a change to a 10,000-line page and the formatting request after
// it, as a round trip through the language server's pipes (framing, JSON, the analysis of
// the change with its diagnostics, the edits); and --lint over 6,000 small pages, the whole
// command-line run in process.
#include <benchmark/benchmark.h>
#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "cli_run.h"
#include "json_rpc.h"
#include "language_server.h"
#include "realistic_mix.h"

namespace {

using nlohmann::json;

constexpr std::size_t kPageLines = 10000;
constexpr std::size_t kLintPages = 6000;
constexpr char kUri[] = "file:///bench/page.asp";

// The first lines of realistic pages, one after another.
std::string PageOfLines(std::size_t lines) {
  std::string page;
  std::size_t count = 0;
  for (std::uint64_t key = quellin::bench::kRealisticKey; count < lines; ++key) {
    const std::string next = quellin::bench::RealisticAspPage(key);
    for (std::size_t at = 0; at < next.size() && count < lines;) {
      const std::size_t end = next.find('\n', at) + 1;
      page.append(next, at, end - at);
      at = end;
      ++count;
    }
  }
  return page;
}

// A server on a thread of its own, spoken to through pipes as an editor speaks to it.
class PipedServer {
 public:
  PipedServer() {
    int to_server[2];
    int from_server[2];
    if (::pipe(to_server) != 0 || ::pipe(from_server) != 0) std::abort();
    writer_ = ::fdopen(to_server[1], "w");
    reader_.open(from_server[0]);
    thread_ = std::thread([in = to_server[0], out = from_server[1]] {
      quellin::cli::RunLanguageServer(in, out, quellin::cli::CliOptions{});
      ::close(in);
      ::close(out);
    });
  }
  ~PipedServer() {
    Send({{"jsonrpc", "2.0"}, {"id", 0}, {"method", "shutdown"}});
    Send({{"jsonrpc", "2.0"}, {"method", "exit"}});
    std::fclose(writer_);
    thread_.join();
  }

  void Send(const json& message) {
    std::ostringstream framed;
    quellin::cli::WriteMessage(framed, message);
    const std::string bytes = framed.str();
    std::fwrite(bytes.data(), 1, bytes.size(), writer_);
    std::fflush(writer_);
  }

  // Reads messages up to the reply to id; returns it.
  json ReplyTo(int id) {
    std::string error;
    while (const std::optional<std::string> body = quellin::cli::ReadMessage(reader_.stream, error)) {
      json message = json::parse(*body);
      if (message.contains("id") && message["id"] == id) return message;
    }
    std::abort();
  }

 private:
  // A stream over the pipe's reading end, which it closes.
  struct Reader {
    void open(int fd) {
      buffer.emplace(fd, std::ios::in);
      stream.rdbuf(&*buffer);
    }
    std::optional<__gnu_cxx::stdio_filebuf<char>> buffer;
    std::istream stream{nullptr};
  };

  FILE* writer_;
  Reader reader_;
  std::thread thread_;
};

json Change(int version, json change) {
  return {{"jsonrpc", "2.0"},
          {"method", "textDocument/didChange"},
          {"params", {{"textDocument", {{"uri", kUri}, {"version", version}}},
                      {"contentChanges", json::array({std::move(change)})}}}};
}

json Formatting(int id) {
  return {{"jsonrpc", "2.0"},
          {"id", id},
          {"method", "textDocument/formatting"},
          {"params", {{"textDocument", {{"uri", kUri}}},
                      {"options", {{"tabSize", 2}, {"insertSpaces", true}}}}}};
}

void Open(PipedServer& server, const std::string& page) {
  server.Send({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", json::object()}});
  server.ReplyTo(1);
  server.Send({{"jsonrpc", "2.0"},
               {"method", "textDocument/didOpen"},
               {"params", {{"textDocument", {{"uri", kUri}, {"languageId", "asp"}, {"version", 1},
                                             {"text", page}}}}}});
}

// Round trips of a change made by change(id, page) and the formatting request after it.
template <typename MakeChange>
void ChangeAndFormat(benchmark::State& state, MakeChange change) {
  const std::string page = PageOfLines(kPageLines);
  PipedServer server;
  Open(server, page);
  int id = 2;
  for (auto _ : state) {
    server.Send(Change(id, change(id, page)));
    server.Send(Formatting(id));
    benchmark::DoNotOptimize(server.ReplyTo(id));
    ++id;
  }
  state.SetLabel(std::to_string(page.size() / 1024) + " KiB");
}

// A key typed in the middle of the page, then the formatting the editor asks for on save.
void BM_TypeAndFormat10000Lines(benchmark::State& state) {
  ChangeAndFormat(state, [](int id, const std::string&) {
    const json at = {{"line", kPageLines / 2}, {"character", 0}};
    return json{{"range", {{"start", at}, {"end", at}}}, {"text", id % 2 ? " " : ""}};
  });
}
BENCHMARK(BM_TypeAndFormat10000Lines)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole text sent again, as a client with full synchronisation does on every change.
void BM_ReplaceAndFormat10000Lines(benchmark::State& state) {
  ChangeAndFormat(state, [](int, const std::string& page) { return json{{"text", page}}; });
}
BENCHMARK(BM_ReplaceAndFormat10000Lines)->Unit(benchmark::kMillisecond)->UseRealTime();

// quellin-cli --lint FOLDER over 6,000 small pages, on every core.
void BM_Lint6000Pages(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quellin_lint_bench";
  std::filesystem::create_directories(folder);
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < kLintPages; ++i) {
    const std::string page = quellin::bench::RealisticAspPage(quellin::bench::kRealisticKey + i);
    bytes += page.size();
    std::ofstream(folder / ("page" + std::to_string(i) + ".asp"), std::ios::binary) << page;
  }
  quellin::cli::Console console;
  console.out = ::open("/dev/null", O_WRONLY);
  for (auto _ : state) {
    benchmark::DoNotOptimize(quellin::cli::run({"--lint", "--quiet", folder.string()}, console));
  }
  ::close(console.out);
  std::filesystem::remove_all(folder);
  state.SetLabel(std::to_string(bytes / kLintPages) + " bytes a page");
}
BENCHMARK(BM_Lint6000Pages)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
