// How many pages a second each image format encodes, alone and with the
// write to disk (counted in wall time, as the disk's share is not CPU time),
// for a default-sized page of text.
#include <benchmark/benchmark.h>

#include "bench/SamplePage.h"
#include "bench/SavePageBenchmark.h"
#include "engine/image/ImageEncoder.h"

namespace {

using folio::ImageFormat;

const folio::Raster& Page() {
  static const folio::Raster page = folio::bench::SampleTextPage();
  return page;
}

void Encode(benchmark::State& state, ImageFormat format) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    const folio::Result<folio::ImageBytes> encoded = folio::EncodeImage(Page(), format);
    if (!encoded) {
      state.SkipWithError(encoded.GetError().message.c_str());
      break;
    }
    bytes = encoded->size();
  }
  state.counters["pages/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["bytes"] = double(bytes);
}

void SavePage(benchmark::State& state, const char* extension) {
  folio::bench::SavePageLoop(state, Page(), extension);
}

}  // namespace

BENCHMARK_CAPTURE(Encode, Bmp, ImageFormat::kBmp);
BENCHMARK_CAPTURE(Encode, Jpeg, ImageFormat::kJpeg);
BENCHMARK_CAPTURE(Encode, Gif, ImageFormat::kGif);
BENCHMARK_CAPTURE(Encode, Tiff, ImageFormat::kTiff);
BENCHMARK_CAPTURE(Encode, Png, ImageFormat::kPng);
BENCHMARK_CAPTURE(SavePage, Bmp, ".Bmp")->UseRealTime();
BENCHMARK_CAPTURE(SavePage, Jpg, ".Jpg")->UseRealTime();
BENCHMARK_CAPTURE(SavePage, Gif, ".Gif")->UseRealTime();
BENCHMARK_CAPTURE(SavePage, Tiff, ".Tiff")->UseRealTime();
BENCHMARK_CAPTURE(SavePage, Png, ".Png")->UseRealTime();
BENCHMARK_MAIN();
