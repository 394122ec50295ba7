// How long the editor takes with a novel: making the line source of a 7 MB
// novel (the sample repeated) in an 800-pixel-wide editor and reading every
// line, and opening a novel that is one line without breaks (the sample with
// its line ends taken out, repeated to 20 or 150 MB) until the editor has
// drawn it. Peak memory of one size: run it alone under /usr/bin/time -v with
// --benchmark_filter=OpenOneLineNovel/20.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>

#include "app/CFolioDoc.h"
#include "app/CFolioView.h"

namespace {

constexpr qsizetype kNovelBytes = 7 * 1024 * 1024;

QByteArray Sample() {
  QFile file(QStringLiteral(FOLIO_SAMPLE_NOVEL));
  if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", FOLIO_SAMPLE_NOVEL);
  return file.readAll();
}

QByteArray Repeated(const QByteArray& sample, qsizetype bytes) {
  QByteArray novel;
  novel.reserve(bytes + sample.size());
  while (novel.size() < bytes) novel += sample;
  return novel;
}

void ReadAllDisplayLines(benchmark::State& state) {
  folio::CFolioDoc document;
  folio::CFolioView view(&document);
  view.resize(800, 600);
  view.show();
  document.setRawText(Repeated(Sample(), kNovelBytes));
  QApplication::processEvents();
  std::size_t bytes = 0;
  int lines = 0;
  for (auto _ : state) {
    const auto source = view.makeLineSource();
    lines = source->LineCount();
    bytes = 0;
    for (int i = 0; i < lines; ++i) bytes += source->Line(i).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["lines"] = lines;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(ReadAllDisplayLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void OpenOneLineNovel(benchmark::State& state) {
  QByteArray sample = Sample();
  sample.replace("\r\n", "");
  const QByteArray novel = Repeated(sample, state.range(0) * 1000 * 1000);
  for (auto _ : state) {
    folio::CFolioDoc document;
    folio::CFolioView view(&document);
    view.resize(800, 600);
    view.show();
    document.setRawText(novel);
    view.repaint();
    QApplication::processEvents();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * novel.size()));
}
BENCHMARK(OpenOneLineNovel)->Arg(20)->Arg(150)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
