#include "bench/SamplePage.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/BookDefaults.h"
#include "engine/BookText.h"
#include "engine/PageCutting.h"
#include "engine/PageDrawing.h"
#include "engine/TextLineSource.h"

namespace folio::bench {
namespace {

constexpr int kPages = 40;

SampleBook MakeSampleBook() {
  SampleBook book;
  book.settings = DefaultBookSettings();
  std::ifstream file(FOLIO_SAMPLE_NOVEL, std::ios::binary);
  const std::string text =
      BuildBookText(TextLineSource({std::istreambuf_iterator<char>(file), {}}), book.settings);
  auto layout = ComputePageLayout(book.settings);
  auto face = FontFace::Open(book.settings.fontSpec);
  if (!layout || !face) throw std::runtime_error("the sample book cannot be laid out");
  book.layout = *layout;
  book.face = *face;
  for (int n = 1; n <= kPages && n <= FullPageCount(text.size(), book.layout); ++n) {
    book.pageTexts.push_back(FullPageText(FullPageSlice(text, n, book.layout), n));
  }
  return book;
}

}  // namespace

const SampleBook& TheSampleBook() {
  static const SampleBook book = MakeSampleBook();
  return book;
}

Raster SampleTextPage(int n) {
  const SampleBook& book = TheSampleBook();
  return DrawPage(FullPageRows(book.pageTexts.at(n - 1), book.layout), book.settings, book.layout,
                  *book.face);
}

}  // namespace folio::bench
