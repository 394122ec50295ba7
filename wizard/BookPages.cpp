/*
 * Estimates the page count and chapter titles of a book from the editor's text. The stream's
 * length and chapters depend only on the deletion rules, the conversion and the chapter pattern.
 * They are built once into measured_ and reused while those three stay equal, so a change to the
 * picture's layout only divides the cached length again. Settings that start rows or pages where
 * the layout puts them bypass the cache and count the whole book.
 */
#include "wizard/BookPages.h"

#include "engine/layout/PageLayout.h"
#include "engine/text/BookText.h"
#include "engine/text/Chapters.h"
#include "engine/text/PagedBook.h"

namespace folio {

namespace {

// What the length of the text as one stream, and its chapters, depend on:
// the picture's layout does not change them.
struct StreamSettings {
  std::vector<DeleteRule> rules;
  std::string conversion;
  std::string chapterPattern;

  // The defaulted equality compares all three fields, so a change to any rule, the conversion or
  // the pattern forces a fresh measurement.
  bool operator==(const StreamSettings&) const = default;
};

StreamSettings streamPart(const BookSettings& settings) {
  return {settings.rules, settings.conversion, settings.chapterPattern};
}

// Settings under which rows and pages start where the layout puts them, so
// that the text's length follows the layout.
bool laidOutByPage(const BookSettings& settings) {
  // With any of these set, the text's length depends on the layout, so the cached stream length
  // cannot be used.
  return settings.keepParagraphs || settings.lineRules || settings.chapterNewPage ||
         settings.contents;
}

}  // namespace

struct BookPages::Measured {
  StreamSettings settings;
  std::size_t streamBytes = 0;
  std::vector<std::string> chapterTitles;
};

BookPages::BookPages(std::shared_ptr<const LineSource> text) : text_(std::move(text)) {}
BookPages::~BookPages() = default;

std::optional<std::int32_t> BookPages::count(const BookSettings& settings) {
  if (!text_) return std::nullopt;
  const Result<PageLayout> layout = ComputePageLayout(settings);
  if (!layout) return std::nullopt;
  // This path counts the whole book again on every call.
  if (laidOutByPage(settings)) return BookPageCount(*text_, settings);
  return PageCountOf(measure(settings).streamBytes, layout->pageBytes);
}

std::vector<std::string> BookPages::chapterTitles(const BookSettings& settings) {
  // Settings that lay out no page give no titles, just as count gives no number.
  if (!text_ || !ComputePageLayout(settings)) return {};
  return measure(settings).chapterTitles;
}

const BookPages::Measured& BookPages::measure(const BookSettings& settings) {
  const StreamSettings wanted = streamPart(settings);
  if (measured_ && measured_->settings == wanted) return *measured_;
  // Only the rules and the conversion are copied into otherwise default settings, so the layout
  // flags cannot change the measured stream.
  BookSettings stream;
  stream.rules = wanted.rules;
  stream.conversion = wanted.conversion;
  ChapterFinder finder(wanted.chapterPattern);
  BookTextBuilding building;
  // The finder sees each line's start and its offset in the stream while the text is built, so it
  // must be hooked in before BuildBookText.
  building.lineStart = [&finder](std::int32_t line, std::string_view text, std::size_t offset) {
    finder.Look(line, text, offset);
  };
  auto measured = std::make_unique<Measured>();
  measured->settings = wanted;
  measured->streamBytes = BuildBookText(*text_, stream, building).size();
  for (const Chapter& chapter : finder.Chapters(measured->streamBytes, 1)) {
    measured->chapterTitles.push_back(chapter.title);
  }
  // Replaces the previous cache, so the reference returned stays valid only until a later call
  // with different stream settings.
  measured_ = std::move(measured);
  return *measured_;
}

}  // namespace folio
