#include "engine/run/BookChapters.h"

#include "engine/layout/PageLayout.h"
#include "engine/text/BookText.h"

namespace folio {

Result<std::vector<Chapter>> FindChapters(const LineSource& lines, const BookSettings& settings) {
  const Result<PageLayout> layout = ComputePageLayout(settings);
  if (!layout) return layout.GetError();
  ChapterFinder finder(settings.chapterPattern);
  const std::string bookText =
      BuildBookText(lines, settings, {}, nullptr,
                    [&finder](std::int32_t line, std::string_view text, std::size_t offset) {
                      finder.Look(line, text, offset);
                    });
  return finder.Chapters(bookText.size(), layout->pageBytes);
}

}  // namespace folio
