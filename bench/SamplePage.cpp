/*
 * Builds benchmark books by turning text into book text with default settings, computing the
 * layout and cutting it into full pages. Each page's text is stored, so benchmarks only time the
 * drawing. The sample book is built once, on first use, by a function-local static and then
 * shared.
 */
#include "bench/SamplePage.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/draw/PageDrawing.h"
#include "engine/layout/PageCutting.h"
#include "engine/settings/BookDefaults.h"
#include "engine/text/BookText.h"
#include "engine/text/TextLineSource.h"

namespace folio::bench {
namespace {

// The sample book stops at this many full pages, however long the novel is.
constexpr int kPages = 40;

SampleBook MakeSampleBook() {
  std::ifstream file(FOLIO_SAMPLE_NOVEL, std::ios::binary);
  return BookOfText({std::istreambuf_iterator<char>(file), {}}, kPages);
}

}  // namespace

SampleBook BookOfText(const std::string& cp936Text, int maxPages) {
  SampleBook book;
  book.settings = DefaultBookSettings();
  const std::string text = BuildBookText(TextLineSource(cp936Text), book.settings);
  auto layout = ComputePageLayout(book.settings);
  auto face = FontFace::Open(book.settings.fontSpec);
  // The book is never returned half-built.
  if (!layout || !face) throw std::runtime_error("the book cannot be laid out");
  book.layout = *layout;
  book.face = *face;
  // The smaller of maxPages and the novel's full page count wins, so a text shorter than one page
  // gives no pages.
  for (int n = 1; n <= maxPages && n <= FullPageCount(text.size(), book.layout); ++n) {
    book.pageTexts.push_back(FullPageText(FullPageSlice(text, n, book.layout), n));
  }
  return book;
}

Raster DrawBookPage(const SampleBook& book, int n) {
  // at(n - 1) throws std::out_of_range for any n outside 1 to pageTexts.size().
  return DrawPage(FullPageRows(book.pageTexts.at(n - 1), book.layout), book.settings, book.layout,
                  *book.face);
}

const SampleBook& TheSampleBook() {
  static const SampleBook book = MakeSampleBook();
  return book;
}

Raster SampleTextPage(int n) { return DrawBookPage(TheSampleBook(), n); }

}  // namespace folio::bench
