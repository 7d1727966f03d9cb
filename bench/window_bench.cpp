// "Beautify Clipboard" on a large document in the real main window, offscreen: the time
// from the click to the result on the clipboard, as a user waits for it.
//
// Reads $QUELLIN_BENCH_DATA/typical-10.asp and short-10.asp (make_inputs.sh writes them);
// skipped without them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

#include "tform1.h"

namespace {

QString ReadDocument(const char* name) {
  const char* folder = std::getenv("QUELLIN_BENCH_DATA");
  if (folder == nullptr) return {};
  QFile file(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

void BeautifyClipboard(benchmark::State& state, const char* name) {
  const QString document = ReadDocument(name);
  if (document.isEmpty()) {
    state.SkipWithError("no input: run bench/make_inputs.sh and set QUELLIN_BENCH_DATA");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    quellin::TForm1 window;
    window.show();
    QGuiApplication::clipboard()->setText(document);
    state.ResumeTiming();
    window.BitBtn1Click();
    state.PauseTiming();
    window.close();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * document.size());
}

void BM_BeautifyClipboard10MB(benchmark::State& state) {
  BeautifyClipboard(state, "typical-10.asp");
}
BENCHMARK(BM_BeautifyClipboard10MB)->Unit(benchmark::kMillisecond)->Iterations(3);

// Very short lines: the editor's cost grows with the number of lines.
void BM_BeautifyClipboard10MBShortLines(benchmark::State& state) {
  BeautifyClipboard(state, "short-10.asp");
}
BENCHMARK(BM_BeautifyClipboard10MBShortLines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
