#include "engine/text/PagedBook.h"

#include "engine/text/ContentsPages.h"

namespace folio {

namespace {

LineStart LookFor(ChapterFinder& finder) {
  return [&finder](std::int32_t line, std::string_view text, std::size_t offset) {
    finder.Look(line, text, offset);
  };
}

// Which lines head chapters is known only once every line has been seen,
// since the headings are told from quoted ones by what they share.
std::vector<std::int32_t> ChapterLines(const LineSource& lines, const BookSettings& settings,
                                       const PageLayout& layout, const LineProgress& afterLine,
                                       const std::atomic<bool>* stop) {
  ChapterFinder finder(settings.chapterPattern);
  BookTextBuilding building;
  building.afterLine = afterLine;
  building.lineStart = LookFor(finder);
  building.stop = stop;
  const std::size_t bytes = BuildBookText(lines, settings, building).size();
  std::vector<std::int32_t> chapterLines;
  for (const Chapter& chapter : finder.Chapters(bytes, layout.pageBytes)) {
    chapterLines.push_back(chapter.line);
  }
  return chapterLines;
}

// Progress over one of two readings of the text, told as a share of one
// reading, so that it runs once over both: the first reading's line i
// counts as i / 2, the second's as (lineCount + i) / 2.
LineProgress HalfOf(const LineProgress& afterLine, bool second) {
  if (!afterLine) return {};
  return [afterLine, second](std::int32_t line, std::int32_t lineCount) {
    const std::int64_t done = (second ? std::int64_t{lineCount} : 0) + line;
    afterLine(std::int32_t(done / 2), lineCount);
  };
}

// The number of the book's last page once its contents pages are in front.
std::int32_t LastPageWithContents(const PagedBook& book, const PageLayout& layout) {
  const std::size_t contentsBytes =
      std::size_t(ContentsPageCount(book.chapters.size(), layout)) * std::size_t(layout.pageBytes);
  return PageCountOf(book.text.size() + contentsBytes, layout.pageBytes);
}

// The contents pages in front of the book text, and the chapters' pages
// moved on by as many.
void PutContentsFirst(PagedBook& book, const PageLayout& layout) {
  ClusterList clusters;
  book.contentsPages = ContentsPageCount(book.chapters.size(), layout);
  const std::size_t shift = std::size_t(book.contentsPages) * std::size_t(layout.pageBytes);
  for (Chapter& chapter : book.chapters) {
    chapter.offset += shift;
    chapter.page = PageOfOffset(chapter.offset, book.text.size() + shift, layout.pageBytes);
  }
  book.text.insert(0, ContentsText(book.chapters, layout, clusters));
  for (std::size_t i = 0; i < book.clusters.Size(); ++i) clusters.Add(book.clusters[i]);
  book.clusters = std::move(clusters);
}

}  // namespace

PagedBook BuildPagedBook(const LineSource& lines, const BookSettings& settings,
                         const PageLayout& layout, bool findChapters, const LineProgress& afterLine,
                         const std::atomic<bool>* stop) {
  PagedBook book;
  const bool chaptersNeeded = findChapters || settings.chapterNewPage || settings.contents;
  ChapterFinder finder(settings.chapterPattern);
  BookTextBuilding building;
  building.afterLine = afterLine;
  building.clusters = &book.clusters;
  if (chaptersNeeded) building.lineStart = LookFor(finder);
  building.stop = stop;
  if (settings.chapterNewPage) {
    building.newPageLines = ChapterLines(lines, settings, layout, HalfOf(afterLine, false), stop);
    building.afterLine = HalfOf(afterLine, true);
  }
  book.text = BuildBookText(lines, settings, building);
  if (chaptersNeeded) book.chapters = finder.Chapters(book.text.size(), layout.pageBytes);
  if (settings.contents) {
    if (book.chapters.empty()) {
      book.contentsLeftOut = "书中没有找到章节";
    } else if (!ContentsFit(layout, LastPageWithContents(book, layout))) {
      book.contentsLeftOut = "图片的一行放不下一章的标题和页码";
    } else {
      PutContentsFirst(book, layout);
    }
  }
  return book;
}

std::int32_t BookPageCount(const LineSource& lines, const BookSettings& settings) {
  const Result<PageLayout> layout = ComputePageLayout(settings);
  if (!layout) return 0;
  return PageCountOf(BuildPagedBook(lines, settings, *layout, false).text.size(),
                     layout->pageBytes);
}

}  // namespace folio
