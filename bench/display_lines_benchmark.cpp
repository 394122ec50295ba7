// How long a run waits for the editor's display lines: making the line
// source of a 7 MB novel (the sample repeated) in an 800-pixel-wide editor
// and reading every line.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>

#include "app/CFolioView.h"

namespace {

constexpr qsizetype kNovelBytes = 7 * 1024 * 1024;

QByteArray Novel() {
  QFile file(QStringLiteral(FOLIO_SAMPLE_NOVEL));
  if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", FOLIO_SAMPLE_NOVEL);
  const QByteArray sample = file.readAll();
  QByteArray novel;
  while (novel.size() < kNovelBytes) novel += sample;
  return novel;
}

void ReadAllDisplayLines(benchmark::State& state) {
  folio::CFolioView view;
  view.resize(800, 600);
  view.show();
  view.SetRawText(Novel());
  QApplication::processEvents();
  std::size_t bytes = 0;
  int lines = 0;
  for (auto _ : state) {
    const auto source = view.MakeLineSource();
    lines = source->LineCount();
    bytes = 0;
    for (int i = 0; i < lines; ++i) bytes += source->Line(i).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["lines"] = lines;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(ReadAllDisplayLines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
