// Throughput of the beautify run on typical pages and on documents built to hurt it.
//
// Typical pages come from files that make_inputs.sh writes into $QUELLIN_BENCH_DATA
// (typical-1.asp, typical-8.asp, typical-64.asp); without them those cases are skipped.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "beautify.h"

namespace {

constexpr std::size_t kMegabyte = 1024 * 1024;

std::string ReadDataFile(const std::string& name) {
  const char* folder = std::getenv("QUELLIN_BENCH_DATA");
  if (folder == nullptr) return {};
  std::ifstream file(std::string(folder) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::string Repeated(std::string_view piece, std::size_t size) {
  std::string text;
  text.reserve(size + piece.size());
  while (text.size() < size) text += piece;
  return text;
}

std::string NestedIfs(int depth) {
  std::string text = "<%\r\n";
  for (int i = 0; i < depth; ++i) text += "If a Then\r\n";
  text += "x = 1\r\n";
  for (int i = 0; i < depth; ++i) text += "End If\r\n";
  return text + "%>\r\n";
}

void RunBeautify(benchmark::State& state, const std::string& document,
                 const quellin::BeautifySettings& settings = {}) {
  if (document.empty()) {
    state.SkipWithError("no input: run bench/make_inputs.sh and set QUELLIN_BENCH_DATA");
    return;
  }
  // Kept from run to run, as a tool formatting many files would keep it: the figures are
  // those of the run, not of the system handing out fresh memory.
  static std::string result;
  for (auto _ : state) {
    quellin::Beautify(document, settings, {}, result);
    benchmark::DoNotOptimize(result.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(document.size()));
}

void BM_Typical(benchmark::State& state) {
  static std::string document;
  const std::string name = "typical-" + std::to_string(state.range(0)) + ".asp";
  document = ReadDataFile(name);
  RunBeautify(state, document);
}
BENCHMARK(BM_Typical)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);

// The 8 MB mix in each HTML layout: 0 flat, 1 tags, 2 blocks, 3 keep.
void BM_TypicalHtmlLayout(benchmark::State& state) {
  static std::string document;
  document = ReadDataFile("typical-8.asp");
  quellin::BeautifySettings settings;
  settings.html = static_cast<quellin::HtmlLayout>(state.range(0));
  RunBeautify(state, document, settings);
}
BENCHMARK(BM_TypicalHtmlLayout)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_Blanks64MB(benchmark::State& state) {
  RunBeautify(state, std::string(64 * kMegabyte, ' '));
}
BENCHMARK(BM_Blanks64MB)->Unit(benchmark::kMillisecond);

void BM_UnclosedOutputExpressions1M(benchmark::State& state) {
  RunBeautify(state, Repeated("<%= x ", 6 * 1000 * 1000));
}
BENCHMARK(BM_UnclosedOutputExpressions1M)->Unit(benchmark::kMillisecond);

void BM_OneLine64MB(benchmark::State& state) {
  std::string line = ReadDataFile("typical-64.asp");
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  RunBeautify(state, line);
}
BENCHMARK(BM_OneLine64MB)->Unit(benchmark::kMillisecond);

void BM_NestedIfs200k(benchmark::State& state) {
  RunBeautify(state, NestedIfs(200 * 1000));
}
BENCHMARK(BM_NestedIfs200k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
