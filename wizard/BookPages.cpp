#include "wizard/BookPages.h"

#include "engine/layout/PageLayout.h"
#include "engine/text/BookText.h"
#include "engine/text/Chapters.h"

namespace folio {

std::optional<std::int32_t> BookPages::count(const BookSettings& settings) {
  if (!text_) return std::nullopt;
  const Result<PageLayout> layout = ComputePageLayout(settings);
  if (!layout) return std::nullopt;
  // Paragraphs start rows of the pages, so their text follows the layout.
  if (settings.keepParagraphs) return BookPageCount(*text_, settings);
  measure(settings);
  return PageCountOf(streamBytes_, layout->pageBytes);
}

std::vector<std::string> BookPages::chapterTitles(const BookSettings& settings) {
  if (!text_ || !ComputePageLayout(settings)) return {};
  measure(settings);
  return chapterTitles_;
}

void BookPages::measure(const BookSettings& settings) {
  if (measuredRules_ == settings.rules) return;
  BookSettings stream = settings;
  stream.keepParagraphs = false;
  ChapterFinder finder;
  streamBytes_ = BuildBookText(*text_, stream, {}, nullptr,
                               [&finder](std::int32_t line, std::string_view text,
                                         std::size_t offset) { finder.Look(line, text, offset); })
                     .size();
  chapterTitles_.clear();
  for (const Chapter& chapter : finder.Chapters(streamBytes_, 1)) {
    chapterTitles_.push_back(chapter.title);
  }
  measuredRules_ = settings.rules;
}

}  // namespace folio
