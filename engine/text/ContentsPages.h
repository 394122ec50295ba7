#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/layout/PageLayout.h"
#include "engine/text/Chapters.h"
#include "engine/text/Clusters.h"

namespace folio {

// The pages a book begins with when it lists its chapters (目录): a row
// saying so, then one row a chapter, its title cut to fit and the page
// number its file has at the row's right end. They are book text like the
// rest, so they are drawn in the book's own face, colours and direction.
// Where the pages show their number, each contents page leaves its last row
// to it, so that the mark never runs into a chapter's number.

// Whether every row of contents pages has room for a title's first cell,
// a cell apart, and page numbers up to `lastPage`: a picture too narrow
// for that would make contents pages of nothing.
bool ContentsFit(const PageLayout& layout, std::int32_t lastPage);

// How many pages list `chapterCount` chapters.
std::int32_t ContentsPageCount(std::size_t chapterCount, const PageLayout& layout);

// The book text of those pages, exactly ContentsPageCount × pageBytes
// bytes; `chapters` carry the page numbers to show. The clusters of
// characters code page 936 lacks are added to `clusters` in order.
std::string ContentsText(const std::vector<Chapter>& chapters, const PageLayout& layout,
                         ClusterList& clusters);

}  // namespace folio
