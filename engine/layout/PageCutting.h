#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layout/PageLayout.h"

namespace folio {

// Which bytes of the book text make each page, and which bytes of a page's
// text make each row. All cuts fall on even offsets, so a page or row never
// splits a double-byte character of the prepared text. Slices and rows are
// views into the text they were cut from, which must outlive them.

// Number of full pages: 0 while the text fits on one page, otherwise
// bookTextBytes / pageBytes. The last page, number FullPageCount + 1, takes
// the rest, which may be nothing.
std::int32_t FullPageCount(std::size_t bookTextBytes, const PageLayout& layout);

// The book text of full page `pageNumber` (from 1).
std::string_view FullPageSlice(std::string_view bookText, std::int32_t pageNumber,
                               const PageLayout& layout);

// The book text left for the page after `fullPageCount` full pages.
std::string_view LastPageSlice(std::string_view bookText, std::int32_t fullPageCount,
                               const PageLayout& layout);

// "(" and the page number in decimal, no leading zeros, no closing bracket.
std::string PageMark(std::int32_t pageNumber);

// A full page's text: its slice, its mark and five spaces.
std::string FullPageText(std::string_view slice, std::int32_t pageNumber);

// The last page's text: its slice and its mark, nothing after it.
std::string LastPageText(std::string_view slice, std::int32_t pageNumber);

// The rows of a full page: exactly rowsPerPage slices of rowBytes, shorter or
// empty where the text ends. What lies beyond the last row is not drawn.
std::vector<std::string_view> FullPageRows(std::string_view pageText, const PageLayout& layout);

// The rows of the last page: slices of rowBytes up to the row holding the end
// of the text, at most rowsPerPage of them.
std::vector<std::string_view> LastPageRows(std::string_view pageText, const PageLayout& layout);

}  // namespace folio
