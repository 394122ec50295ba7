// What a page of a run costs: drawing it, against encoding and writing the
// same picture. Drawing should be a small part of the whole; the encoder
// sets the pace of a run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/SamplePage.h"
#include "bench/SavePageBenchmark.h"
#include "engine/draw/PageDrawing.h"
#include "engine/layout/PageCutting.h"
#include "engine/run/SavePage.h"

namespace {

using folio::bench::SampleBook;
using folio::bench::TheSampleBook;

// The book needs at least one page text: the index is taken modulo their count, so index 7 of a
// three-text book draws text 1.
folio::Raster DrawPageOf(const SampleBook& book, std::size_t index) {
  const std::string& text = book.pageTexts[index % book.pageTexts.size()];
  return folio::DrawPage(folio::FullPageRows(text, book.layout), book.settings, book.layout,
                         *book.face);
}

void PagesPerSecond(benchmark::State& state) {
  // kIsRate makes the library divide the iteration count by the elapsed time, so the counter reads
  // pages per second.
  state.counters["pages/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void Draw(benchmark::State& state) {
  const SampleBook& book = TheSampleBook();
  std::size_t page = 0;
  // DoNotOptimize keeps the drawn raster from being discarded, and page++ moves to the next text
  // on each iteration.
  for (auto _ : state) benchmark::DoNotOptimize(DrawPageOf(book, page++));
  PagesPerSecond(state);
}

void EncodeAndWrite(benchmark::State& state, const char* extension) {
  folio::bench::SavePageLoop(state, folio::bench::SampleTextPage(), extension);
}

void DrawEncodeAndWrite(benchmark::State& state, const char* extension) {
  const SampleBook& book = TheSampleBook();
  const auto folder = std::filesystem::temp_directory_path() / "folio-page-benchmark";
  std::filesystem::create_directories(folder);
  // Every iteration writes the same file over again, so the folder holds one page at most.
  const std::string path = (folder / "000001").string() + extension;
  std::size_t page = 0;
  for (auto _ : state) {
    const folio::Status saved = folio::SavePage(DrawPageOf(book, page++), path);
    if (!saved) {
      // The first failed save ends the loop and marks the benchmark as failed with the save's
      // message.
      state.SkipWithError(saved.GetError().message.c_str());
      break;
    }
  }
  PagesPerSecond(state);
  std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(Draw);
// Real time rather than the main thread's processor time, so waiting on the disk counts too.
BENCHMARK_CAPTURE(EncodeAndWrite, Jpg, ".Jpg")->UseRealTime();
BENCHMARK_CAPTURE(DrawEncodeAndWrite, Jpg, ".Jpg")->UseRealTime();
BENCHMARK_CAPTURE(EncodeAndWrite, Png, ".Png")->UseRealTime();
BENCHMARK_CAPTURE(DrawEncodeAndWrite, Png, ".Png")->UseRealTime();
BENCHMARK_CAPTURE(EncodeAndWrite, Bmp, ".Bmp")->UseRealTime();
BENCHMARK_CAPTURE(DrawEncodeAndWrite, Bmp, ".Bmp")->UseRealTime();
BENCHMARK_MAIN();
