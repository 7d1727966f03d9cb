// The real main window, offscreen, on large documents:
// - "Beautify Clipboard": the time from the click to the result on the clipboard, as a user
//   waits for it, with the editor's colouring and without any (the colouring's share);
// - scrolling to the end of a freshly loaded page: the colouring of everything before the last
//   screen, which the editor needs before it can paint it.
//
// Reads $QUELLIN_BENCH_DATA/typical-10.asp and short-10.asp (make_inputs.sh writes them);
// skipped without them.
#include <Qsci/qsciscintilla.h>
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

#include "memo_edit.h"
#include "tform1.h"

namespace {

QString ReadDocument(const char* name) {
  const char* folder = std::getenv("QUELLIN_BENCH_DATA");
  if (folder == nullptr) return {};
  QFile file(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// The document, or nothing when the benchmark has been told it is missing.
QString DocumentFor(benchmark::State& state, const char* name) {
  const QString document = ReadDocument(name);
  if (document.isEmpty()) {
    state.SkipWithError("no input: run bench/make_inputs.sh and set QUELLIN_BENCH_DATA");
  }
  return document;
}

enum class Colouring { On, Off };

void BeautifyClipboard(benchmark::State& state, const char* name, Colouring colouring) {
  const QString document = DocumentFor(state, name);
  if (document.isEmpty()) return;
  for (auto _ : state) {
    state.PauseTiming();
    quellin::TForm1 window;
    if (colouring == Colouring::Off) window.Editor().setLexer(nullptr);
    window.show();
    QGuiApplication::clipboard()->setText(document);
    state.ResumeTiming();
    window.BitBtn1Click();
    // The window paints the result as the user sees it, colouring its first screen.
    window.repaint();
    state.PauseTiming();
    window.close();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * document.size());
}

void BM_BeautifyClipboard10MB(benchmark::State& state) {
  BeautifyClipboard(state, "typical-10.asp", Colouring::On);
}
BENCHMARK(BM_BeautifyClipboard10MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BeautifyClipboard10MBUncoloured(benchmark::State& state) {
  BeautifyClipboard(state, "typical-10.asp", Colouring::Off);
}
BENCHMARK(BM_BeautifyClipboard10MBUncoloured)->Unit(benchmark::kMillisecond)->Iterations(3);

// Very short lines: the editor's cost grows with the number of lines.
void BM_BeautifyClipboard10MBShortLines(benchmark::State& state) {
  BeautifyClipboard(state, "short-10.asp", Colouring::On);
}
BENCHMARK(BM_BeautifyClipboard10MBShortLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BeautifyClipboard10MBShortLinesUncoloured(benchmark::State& state) {
  BeautifyClipboard(state, "short-10.asp", Colouring::Off);
}
BENCHMARK(BM_BeautifyClipboard10MBShortLinesUncoloured)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Ctrl+End on a page just loaded: the editor colours every line before the last screen, from
// the top, and paints that screen.
void ScrollToTheEnd(benchmark::State& state, const char* name) {
  const QString document = DocumentFor(state, name);
  if (document.isEmpty()) return;
  for (auto _ : state) {
    state.PauseTiming();
    quellin::TForm1 window;
    quellin::MemoEdit& memo = window.Editor();
    memo.SetText(document);
    window.show();
    window.repaint();
    state.ResumeTiming();
    memo.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    memo.repaint();
    state.PauseTiming();
    const long styled = memo.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
    const long length = memo.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    if (styled != length) state.SkipWithError("the end of the page was not coloured");
    window.close();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * document.size());
}

void BM_ScrollToTheEnd10MB(benchmark::State& state) {
  ScrollToTheEnd(state, "typical-10.asp");
}
BENCHMARK(BM_ScrollToTheEnd10MB)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScrollToTheEnd10MBShortLines(benchmark::State& state) {
  ScrollToTheEnd(state, "short-10.asp");
}
BENCHMARK(BM_ScrollToTheEnd10MBShortLines)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
