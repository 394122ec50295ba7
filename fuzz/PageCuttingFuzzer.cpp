// For any picture and font the wizard allows, the layout is whole cells, and
// the pages cover the book text exactly once, in order, every cut on an even
// offset; the rows of each page cover its text the same way.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layout/PageCutting.h"
#include "engine/layout/PageLayout.h"
#include "engine/settings/BookDefaults.h"
#include "engine/text/TextPreparation.h"
#include "fuzz/FuzzCheck.h"

namespace {

using folio::fuzz::Require;

// Where a view into `text` starts, as an offset.
std::size_t OffsetIn(std::string_view text, std::string_view part) {
  // An empty view yields npos instead of an offset, so callers skip the position check for it; a
  // non-empty `part` must be cut from `text` itself, since the offset is a pointer difference.
  return part.empty() ? std::string_view::npos : std::size_t(part.data() - text.data());
}

// The row width is derived from the cell count, and a page may hold fewer bytes than its rows
// could. For example, 10 cells per row and 5 rows give a rowBytes of 20 and allow a pageBytes of
// at most 100, and that value must be even.
void CheckLayout(const folio::PageLayout& layout) {
  Require(layout.cellsPerRow > 0 && layout.rowsPerPage > 0, "at least one whole cell");
  Require(layout.rowBytes == 2 * layout.cellsPerRow, "a row is two bytes per cell");
  Require(layout.pageBytes > 0 && layout.pageBytes % 2 == 0, "a page holds whole cells");
  Require(layout.pageBytes <= layout.rowBytes * layout.rowsPerPage, "a page fits its rows");
}

// Each row must start exactly where the text of the rows before it ends, so the rows are
// consecutive pieces of the page's text. When `wholePage` is false, they need only be a prefix of
// it.
void CheckRows(std::string_view pageText, const std::vector<std::string_view>& rows,
               const folio::PageLayout& layout, bool wholePage) {
  Require(rows.size() <= std::size_t(layout.rowsPerPage), "no more rows than the page has");
  std::string joined;
  for (const std::string_view row : rows) {
    Require(row.size() <= std::size_t(layout.rowBytes), "a row fits its width");
    // An empty row carries no position, so it skips this check. It adds nothing to `joined`
    // either.
    if (const std::size_t at = OffsetIn(pageText, row); at != std::string_view::npos) {
      Require(at % 2 == 0 && at == joined.size(), "rows follow one another on even offsets");
    }
    joined += row;
  }
  // This is a prefix test rather than an equality test, so text left after the last row is allowed
  // unless `wholePage` asks for all of it.
  Require(pageText.starts_with(joined), "rows are the page's text in order");
  if (wholePage) Require(joined.size() == pageText.size(), "the rows hold the whole text");
}

// The full pages are numbered from 1 and the remaining text is page fullPages + 1. `covered`
// collects the slices in order, so any gap, overlap or reordering shows up as a mismatch with the
// book text.
void CheckPages(std::string_view bookText, const folio::PageLayout& layout) {
  const std::int32_t fullPages = folio::FullPageCount(bookText.size(), layout);
  std::string covered;
  for (std::int32_t page = 1; page <= fullPages; ++page) {
    const std::string_view slice = folio::FullPageSlice(bookText, page, layout);
    Require(slice.size() == std::size_t(layout.pageBytes), "a full page is full");
    // A slice must begin at the byte where the previous full page ended.
    Require(OffsetIn(bookText, slice) == covered.size(), "pages follow one another");
    // The rows are checked against the page's text rather than the raw slice, because the text is
    // built from the slice and the page number.
    const std::string text = folio::FullPageText(slice, page);
    CheckRows(text, folio::FullPageRows(text, layout), layout, false);
    covered += slice;
  }
  const std::string_view rest = folio::LastPageSlice(bookText, fullPages, layout);
  // Every full page has an even pageBytes, so their sum is even as well.
  Require(covered.size() % 2 == 0, "the last page starts on an even offset");
  covered += rest;
  Require(covered == bookText, "the pages cover the book text exactly once");
  Require(rest.size() <= std::size_t(layout.pageBytes), "the last page holds at most a page");
  const std::string text = folio::LastPageText(rest, fullPages + 1);
  // For example, a rowBytes of 20 and 5 rows hold 100 bytes. A last page whose text is 104 bytes
  // does not fit, so its rows need only be a prefix of it.
  const bool fits = text.size() <= std::size_t(layout.rowBytes) * layout.rowsPerPage;
  CheckRows(text, folio::LastPageRows(text, layout), layout, fits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto width = input.ConsumeIntegralInRange<std::int32_t>(folio::kImageSizeRange.min,
                                                                folio::kImageSizeRange.max);
  const auto height = input.ConsumeIntegralInRange<std::int32_t>(folio::kImageSizeRange.min,
                                                                 folio::kImageSizeRange.max);
  // The font height range includes zero, negative heights and heights larger than any picture, so
  // both the accepted and the refused cases are reached.
  const auto fontHeight = input.ConsumeIntegralInRange<std::int32_t>(-300, 300);
  const bool pageNumbers = input.ConsumeBool();
  const auto layout = folio::ComputePageLayout(width, height, fontHeight, pageNumbers);
  if (!layout) {
    // A refusal is allowed only in these cases; any other refused layout fails the run.
    Require(fontHeight == 0 || std::abs(fontHeight) > width || std::abs(fontHeight) > height,
            "only a font without height or too big for the picture is refused");
    return 0;
  }
  CheckLayout(*layout);
  // The remaining bytes are aligned to whole cells first, so the book text that is cut is always
  // whole cells.
  CheckPages(folio::AlignToCells(input.ConsumeRemainingBytesAsString()), *layout);
  return 0;
}
