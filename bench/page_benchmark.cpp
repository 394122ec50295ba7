// What a page costs: drawing it, and encoding and writing it. Drawing should
// be a small part of the whole; the encoder sets the pace of a run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/BookDefaults.h"
#include "engine/BookText.h"
#include "engine/FontFace.h"
#include "engine/PageCutting.h"
#include "engine/PageDrawing.h"
#include "engine/SavePage.h"
#include "engine/TextLineSource.h"

namespace {

using namespace folio;

constexpr int kPages = 40;

struct Book {
  BookSettings settings = DefaultBookSettings();
  PageLayout layout;
  std::shared_ptr<const FontFace> face;
  std::vector<std::string> pageTexts;
  std::vector<Raster> rasters;
  std::string folder;
};

// The first pages of the bundled sample with the wizard's defaults.
const Book& SampleBook() {
  static const Book book = [] {
    Book made;
    std::ifstream file(FOLIO_SAMPLE_NOVEL, std::ios::binary);
    const std::string text =
        BuildBookText(TextLineSource({std::istreambuf_iterator<char>(file), {}}), made.settings);
    made.layout = *ComputePageLayout(made.settings);
    made.face = *FontFace::Open(made.settings.fontSpec);
    for (int n = 1; n <= kPages; ++n) {
      made.pageTexts.push_back(FullPageText(FullPageSlice(text, n, made.layout), n));
      made.rasters.push_back(DrawPage(FullPageRows(made.pageTexts.back(), made.layout),
                                      made.settings, made.layout, *made.face));
    }
    made.folder = (std::filesystem::temp_directory_path() / "folio-page-benchmark").string();
    std::filesystem::create_directories(made.folder);
    return made;
  }();
  return book;
}

std::string PathOf(const Book& book, int page, const char* format) {
  return book.folder + "//" + std::to_string(page) + format;
}

void Draw(benchmark::State& state) {
  const Book& book = SampleBook();
  int page = 0;
  for (auto _ : state) {
    const std::string& text = book.pageTexts[page++ % kPages];
    benchmark::DoNotOptimize(
        DrawPage(FullPageRows(text, book.layout), book.settings, book.layout, *book.face));
  }
  state.SetItemsProcessed(state.iterations());
}

void EncodeAndWrite(benchmark::State& state, const char* format) {
  const Book& book = SampleBook();
  int page = 0;
  for (auto _ : state) {
    const int n = page++ % kPages;
    if (!SavePage(book.rasters[n], PathOf(book, n, format))) state.SkipWithError("not written");
  }
  state.SetItemsProcessed(state.iterations());
}

void DrawEncodeAndWrite(benchmark::State& state, const char* format) {
  const Book& book = SampleBook();
  int page = 0;
  for (auto _ : state) {
    const int n = page++ % kPages;
    const Raster raster = DrawPage(FullPageRows(book.pageTexts[n], book.layout), book.settings,
                                   book.layout, *book.face);
    if (!SavePage(raster, PathOf(book, n, format))) state.SkipWithError("not written");
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(Draw);
BENCHMARK_CAPTURE(EncodeAndWrite, Jpg, ".Jpg");
BENCHMARK_CAPTURE(DrawEncodeAndWrite, Jpg, ".Jpg");
BENCHMARK_CAPTURE(EncodeAndWrite, Png, ".Png");
BENCHMARK_CAPTURE(DrawEncodeAndWrite, Png, ".Png");
BENCHMARK_CAPTURE(EncodeAndWrite, Bmp, ".Bmp");
BENCHMARK_CAPTURE(DrawEncodeAndWrite, Bmp, ".Bmp");

}  // namespace

BENCHMARK_MAIN();
