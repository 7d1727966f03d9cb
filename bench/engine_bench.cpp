// Throughput of the beautify run on text like real pages and scripts, on a repetitive mix of
// pages and on documents built to hurt it, each beside a one-pass copy of the same text
// measured in the same run.
//
// The realistic mix is generated here (realistic_mix.h). The repetitive mix comes from files
// that make_inputs.sh writes into $QUELLIN_BENCH_DATA (typical-1.asp, typical-8.asp,
// typical-64.asp); without them those cases are skipped.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "beautify.h"
#include "realistic_mix.h"

namespace {

constexpr std::size_t kMegabyte = 1024 * 1024;

using Clock = std::chrono::steady_clock;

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

// The least any formatter does: one pass over the bytes, each looked at once, every line
// break (CR LF, lone CR or lone LF) written as CR LF and every run of blanks and TABs as one
// blank, into room of twice the text's size that is kept from run to run.
std::size_t CopyOnePass(std::string_view text, char* const out) {
  char* write = out;
  bool blank = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\t') {
      if (!blank) *write++ = ' ';
      blank = true;
      continue;
    }
    blank = false;
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      *write++ = '\r';
      *write++ = '\n';
    } else {
      *write++ = c;
    }
  }
  return write - out;
}

double SecondsOf(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Every iteration runs the engine and then, untimed by the library, the copy on the same text,
// so that both meet the same load of the shared machine. The counter copy_ratio is the
// engine's time over the copy's; copy_MB/s is the copy's own throughput.
void RunBeautify(benchmark::State& state, const std::string& document,
                 const quellin::BeautifySettings& settings = {}) {
  if (document.empty()) {
    state.SkipWithError("no input: run bench/make_inputs.sh and set QUELLIN_BENCH_DATA");
    return;
  }
  // Kept from run to run, as a tool formatting many files would keep it: the figures are
  // those of the run, not of the system handing out fresh memory.
  static std::string result;
  static std::string copy;
  copy.assign(2 * document.size(), '\0');  // touched before the first measured copy
  double engine_seconds = 0;
  double copy_seconds = 0;
  for (auto _ : state) {
    const Clock::time_point engine_start = Clock::now();
    quellin::Beautify(document, settings, {}, result);
    benchmark::DoNotOptimize(result.data());
    engine_seconds += SecondsOf(engine_start);
    state.PauseTiming();
    const Clock::time_point copy_start = Clock::now();
    benchmark::DoNotOptimize(CopyOnePass(document, copy.data()));
    copy_seconds += SecondsOf(copy_start);
    state.ResumeTiming();
  }
  const double bytes =
      static_cast<double>(state.iterations()) * static_cast<double>(document.size());
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.counters["copy_ratio"] = engine_seconds / copy_seconds;
  state.counters["copy_MB/s"] = bytes / copy_seconds / kMegabyte;
}

// Realistic pages of N MB, generated once per size.
const std::string& RealisticAsp(std::size_t megabytes) {
  static std::map<std::size_t, std::string> mixes;
  std::string& mix = mixes[megabytes];
  if (mix.empty()) mix = quellin::bench::RealisticAspMix(megabytes * kMegabyte);
  return mix;
}

void BM_Realistic(benchmark::State& state) {
  RunBeautify(state, RealisticAsp(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_Realistic)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);

void BM_RealisticVbs(benchmark::State& state) {
  static const std::string document = quellin::bench::RealisticVbsMix(8 * kMegabyte);
  RunBeautify(state, document);
}
BENCHMARK(BM_RealisticVbs)->Unit(benchmark::kMillisecond);

// The realistic 8 MB in each HTML layout: 0 flat, 1 tags, 2 blocks, 3 keep.
void BM_RealisticHtmlLayout(benchmark::State& state) {
  quellin::BeautifySettings settings;
  settings.html = static_cast<quellin::HtmlLayout>(state.range(0));
  RunBeautify(state, RealisticAsp(8), settings);
}
BENCHMARK(BM_RealisticHtmlLayout)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The repetitive mix of make_inputs.sh: few distinct lines, short ones, no continuations.
void BM_Repetitive(benchmark::State& state) {
  static std::string document;
  const std::string name = "typical-" + std::to_string(state.range(0)) + ".asp";
  document = ReadDataFile(name);
  RunBeautify(state, document);
}
BENCHMARK(BM_Repetitive)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);

// The repetitive 8 MB mix with a comment of its own number at the end of every line, so that
// no line comes twice: what the script lines cost when none was met before.
std::string WithoutRepeatedLines(const std::string& text) {
  if (text.empty()) return {};
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  std::size_t number = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    out.append(text, at, end - at);
    out += " ' " + std::to_string(number++);
    if (end < text.size()) out += "\r\n";
    at = end + 2;
  }
  return out;
}

void BM_RepetitiveNoRepeatedLines(benchmark::State& state) {
  static std::string document;
  document = WithoutRepeatedLines(ReadDataFile("typical-8.asp"));
  RunBeautify(state, document);
}
BENCHMARK(BM_RepetitiveNoRepeatedLines)->Unit(benchmark::kMillisecond);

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

// One byte that each stage looks at, over and over: every byte is special.
void BM_Quotes64MB(benchmark::State& state) {
  RunBeautify(state, std::string(64 * kMegabyte, '"'));
}
BENCHMARK(BM_Quotes64MB)->Unit(benchmark::kMillisecond);

void BM_Percents64MB(benchmark::State& state) {
  RunBeautify(state, std::string(64 * kMegabyte, '%'));
}
BENCHMARK(BM_Percents64MB)->Unit(benchmark::kMillisecond);

void BM_Angles64MB(benchmark::State& state) {
  RunBeautify(state, std::string(64 * kMegabyte, '<'));
}
BENCHMARK(BM_Angles64MB)->Unit(benchmark::kMillisecond);

// One script line of nothing but words from the keyword lists.
void BM_KeywordLine64MB(benchmark::State& state) {
  RunBeautify(state, Repeated("If For Next Do Loop While Wend Else ElseIf Select Case End Sub "
                              "Function With Class Property Exit Until Resume ",
                              64 * kMegabyte));
}
BENCHMARK(BM_KeywordLine64MB)->Unit(benchmark::kMillisecond);

// Output expressions opened and never closed, without a byte between them.
void BM_OnlyOutputOpenings16MB(benchmark::State& state) {
  RunBeautify(state, Repeated("<%=", 16 * kMegabyte));
}
BENCHMARK(BM_OnlyOutputOpenings16MB)->Unit(benchmark::kMillisecond);

// Script blocks on one line, each split onto lines of its own.
void BM_GluedBlocksLine16MB(benchmark::State& state) {
  RunBeautify(state, Repeated("<% x %>", 16 * kMegabyte));
}
BENCHMARK(BM_GluedBlocksLine16MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
