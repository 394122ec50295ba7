/*
 * Cuts the book text into page slices and a page's text into rows, by byte offsets taken from a
 * PageLayout. A caller counts full pages, slices each and the remainder, appends the page mark to
 * form page text, then splits that text into rows.
 */
#include "engine/layout/PageCutting.h"

namespace folio {

namespace {

std::string_view Row(std::string_view pageText, std::int32_t row, const PageLayout& layout) {
  const std::size_t start = static_cast<std::size_t>(row) * layout.rowBytes;
  // A row starting at or past the end of the text is empty rather than an out-of-range substr.
  if (start >= pageText.size()) return {};
  return pageText.substr(start, layout.rowBytes);
}

}  // namespace

std::int32_t FullPageCount(std::size_t bookTextBytes, const PageLayout& layout) {
  const auto pageBytes = static_cast<std::size_t>(layout.pageBytes);
  // Text that exactly fills one page also counts as 0 full pages. With pageBytes 100, 100 bytes
  // give 0 full pages and a last page of 100, while 250 bytes give 2 full pages and a last page of
  // 50.
  if (bookTextBytes <= pageBytes) return 0;
  return static_cast<std::int32_t>(bookTextBytes / pageBytes);
}

std::string_view FullPageSlice(std::string_view bookText, std::int32_t pageNumber,
                               const PageLayout& layout) {
  const std::size_t start = static_cast<std::size_t>(pageNumber - 1) * layout.pageBytes;
  return bookText.substr(start, layout.pageBytes);
}

std::string_view LastPageSlice(std::string_view bookText, std::int32_t fullPageCount,
                               const PageLayout& layout) {
  return bookText.substr(static_cast<std::size_t>(fullPageCount) * layout.pageBytes);
}

std::string PageMark(std::int32_t pageNumber) { return "(" + std::to_string(pageNumber); }

std::string FullPageText(std::string_view slice, std::int32_t pageNumber) {
  std::string text(slice);
  text += PageMark(pageNumber);
  text += "     ";
  return text;
}

std::string LastPageText(std::string_view slice, std::int32_t pageNumber) {
  std::string text(slice);
  text += PageMark(pageNumber);
  return text;
}

std::vector<std::string_view> FullPageRows(std::string_view pageText, const PageLayout& layout) {
  std::vector<std::string_view> rows;
  for (std::int32_t r = 0; r < layout.rowsPerPage; ++r) rows.push_back(Row(pageText, r, layout));
  return rows;
}

std::vector<std::string_view> LastPageRows(std::string_view pageText, const PageLayout& layout) {
  std::vector<std::string_view> rows;
  for (std::int32_t r = 0; r < layout.rowsPerPage; ++r) {
    const std::size_t start = static_cast<std::size_t>(r) * layout.rowBytes;
    const std::size_t left = pageText.size() - start;
    rows.push_back(Row(pageText, r, layout));
    // Stops once this row holds the end of the text. With rowBytes 10, 25 bytes give 3 rows and 20
    // bytes give 2. Empty text still gives one empty row.
    if (left <= static_cast<std::size_t>(layout.rowBytes)) break;
  }
  return rows;
}

}  // namespace folio
