#include "engine/text/BookText.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/layout/PageLayout.h"
#include "engine/text/ClusterPlacing.h"
#include "engine/text/ParagraphIndent.h"
#include "engine/text/ParagraphRows.h"
#include "engine/text/PunctuationPushOut.h"
#include "engine/text/TextConverter.h"
#include "engine/text/TextPreparation.h"

namespace folio {

namespace {

// The most a text of `bytes` bytes can become once aligned to cells: a line
// of n bytes grows to at most 1.5 n + 2, and every line but the last has a
// line break that is dropped.
std::size_t MostCellBytes(std::size_t bytes) { return 2 * bytes + 2; }

// The converter the settings ask for, loaded once for the whole text. The
// runs refuse a conversion that cannot load (CheckConversion) before they
// get here, and what loaded then stays loaded.
std::shared_ptr<const TextConverter> ConverterFor(const BookSettings& settings) {
  if (settings.conversion.empty()) return nullptr;
  auto converter = TextConverter::Load(settings.conversion);
  return converter ? *converter : nullptr;
}

}  // namespace

// Room for the whole book text is made at the start when the source knows
// its size. Room a large string never touches takes no memory, but a string
// that doubles copies itself, and for a moment holds its text twice beside
// the novel's.
std::string BuildBookText(const LineSource& lines, const BookSettings& settings,
                          const BookTextBuilding& building) {
  std::string bookText;
  std::string buffer;
  std::string placed;
  std::string converted;
  ClusterList ownClusters;
  ClusterList& bookClusters = building.clusters ? *building.clusters : ownClusters;
  const std::vector<std::int32_t>& newPageLines = building.newPageLines;
  const std::int32_t lineCount = lines.LineCount();
  if (const std::size_t held = lines.HeldBytes(); held != 0) {
    bookText.reserve(MostCellBytes(held));
  }
  // The rows are those of the pages the settings lay out. Settings that lay
  // out none make no page, and every run refuses them before it gets here.
  const Result<PageLayout> layout = ComputePageLayout(settings);
  std::optional<ParagraphRows> paragraphs;
  std::optional<ParagraphIndent> indent;
  std::optional<PunctuationPushOut> pushOut;
  if (settings.keepParagraphs && layout) {
    paragraphs.emplace(*layout);
    if (settings.paragraphIndent != kTextsOwnIndent) indent.emplace(settings.paragraphIndent);
  }
  if (settings.lineRules && layout) pushOut.emplace(*layout);
  const std::shared_ptr<const TextConverter> converter = ConverterFor(settings);
  auto nextNewPage = newPageLines.begin();
  for (std::int32_t i = 0; i < lineCount; ++i) {
    if (building.stop && building.stop->load(std::memory_order_relaxed)) break;
    if (nextNewPage != newPageLines.end() && *nextNewPage == i && layout) {
      ++nextNewPage;
      StartPage(bookText, layout->pageBytes);
      if (paragraphs) paragraphs->Restart(bookText.size());
      if (pushOut) pushOut->StartParagraph(bookText.size());
    }
    // The rules match the text as the user wrote it; the layout takes it
    // converted.
    std::string_view line = FilterLine(lines.Read(i, buffer), settings);
    if (converter) line = converter->ConvertLine(line, converted);
    const std::size_t lineStart = bookText.size();
    // Chapters are found in the text as the page reads, its characters whole.
    if (building.lineStart) building.lineStart(i, line, lineStart);
    line = PlaceClusters(line, bookClusters, placed);
    if (indent) {
      indent->AppendLine(bookText, line);
    } else {
      AppendCells(bookText, line);
    }
    if (pushOut) pushOut->Arrange(bookText, lineStart);
    if (paragraphs && lines.EndsParagraph(i)) {
      paragraphs->EndParagraph(bookText);
      if (indent) indent->EndParagraph();
      if (pushOut) pushOut->StartParagraph(bookText.size());
    }
    if (building.afterLine) building.afterLine(i, lineCount);
  }
  if (paragraphs) paragraphs->Finish(bookText);
  return bookText;
}

void StartPage(std::string& bookText, std::int32_t pageBytes) {
  const std::size_t pageStart = bookText.size() - bookText.size() % std::size_t(pageBytes);
  if (ShowsNothing(std::string_view(bookText).substr(pageStart))) {
    bookText.resize(pageStart);
  } else {
    bookText.resize(pageStart + std::size_t(pageBytes), ' ');
  }
}

std::int32_t PageCountOf(std::size_t bookTextBytes, std::int32_t pageBytes) {
  // As the run cuts it: a text that fills one page at most is all on the
  // last page.
  const auto page = std::size_t(pageBytes);
  return std::int32_t(bookTextBytes > page ? bookTextBytes / page : 0) + 1;
}

std::int32_t PageOfOffset(std::size_t offset, std::size_t bookTextBytes, std::int32_t pageBytes) {
  const auto page = std::size_t(pageBytes);
  const std::size_t fullPages = bookTextBytes > page ? bookTextBytes / page : 0;
  return std::int32_t(std::min(offset / page, fullPages) + 1);
}

}  // namespace folio
