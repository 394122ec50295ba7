// How long the code page 936 codec takes for a 10 MB novel, each way.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

#include "engine/encoding/Cp936Codec.h"
#include "engine/encoding/TextEncoding.h"

namespace {

// 10 × 1024 × 1024 = 10,485,760 bytes.
constexpr std::size_t kNovelBytes = 10 * 1024 * 1024;

// The bundled sample repeated to 10 MB of real GBK text.
const std::string& Novel() {
  // The lambda runs once, on the first call, and every benchmark shares its result.
  static const std::string novel = [] {
    std::ifstream file(FOLIO_SAMPLE_NOVEL, std::ios::binary);
    const std::string sample{std::istreambuf_iterator<char>(file), {}};
    std::string text;
    while (!sample.empty() && text.size() < kNovelBytes) text += sample;
    // The last whole copy overshoots, so the text is cut back to exactly kNovelBytes.
    text.resize(kNovelBytes);
    return text;
  }();
  return novel;
}

void Report(benchmark::State& state, std::size_t bytes) {
  // Bytes per iteration times iterations gives throughput in the report.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void Cp936ToUtf16(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(folio::Cp936ToUtf16(Novel()));
  Report(state, Novel().size());
}

void Utf16ToCp936(benchmark::State& state) {
  // The input for the reverse direction is converted once, outside the loop, so only the encoding
  // is timed.
  const std::u16string text = folio::Cp936ToUtf16(Novel());
  for (auto _ : state) benchmark::DoNotOptimize(folio::Utf16ToCp936(text));
  Report(state, Novel().size());
}

void Cp936ToUtf8(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(folio::Cp936ToUtf8(Novel()));
  Report(state, Novel().size());
}

void Utf8ToCp936(benchmark::State& state) {
  const std::string text = folio::Cp936ToUtf8(Novel());
  for (auto _ : state) benchmark::DoNotOptimize(folio::Utf8ToCp936(text));
  Report(state, Novel().size());
}

void DetectEncoding(benchmark::State& state) {
  const std::string text = folio::Cp936ToUtf8(Novel());
  for (auto _ : state) benchmark::DoNotOptimize(folio::DetectEncoding(text));
  // The UTF-8 text's own size is reported, which is not Novel().size().
  Report(state, text.size());
}

}  // namespace

// Each benchmark reports in milliseconds.
BENCHMARK(Cp936ToUtf16)->Unit(benchmark::kMillisecond);
BENCHMARK(Utf16ToCp936)->Unit(benchmark::kMillisecond);
BENCHMARK(Cp936ToUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(Utf8ToCp936)->Unit(benchmark::kMillisecond);
BENCHMARK(DetectEncoding)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
