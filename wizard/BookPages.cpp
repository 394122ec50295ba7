#include "wizard/BookPages.h"

#include "engine/layout/PageLayout.h"
#include "engine/text/BookText.h"

namespace folio {

std::optional<std::int32_t> BookPages::count(const BookSettings& settings) {
  if (!text_) return std::nullopt;
  const Result<PageLayout> layout = ComputePageLayout(settings);
  if (!layout) return std::nullopt;
  // Paragraphs start rows of the pages, so their text follows the layout.
  if (settings.keepParagraphs) return BookPageCount(*text_, settings);
  if (measuredRules_ != settings.rules) {
    BookSettings stream = settings;
    stream.keepParagraphs = false;
    streamBytes_ = BuildBookText(*text_, stream).size();
    measuredRules_ = settings.rules;
  }
  return PageCountOf(streamBytes_, layout->pageBytes);
}

}  // namespace folio
