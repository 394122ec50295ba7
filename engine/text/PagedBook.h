#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/layout/PageLayout.h"
#include "engine/settings/BookSettings.h"
#include "engine/text/BookText.h"
#include "engine/text/Chapters.h"
#include "engine/text/Clusters.h"
#include "engine/text/LineSource.h"

namespace folio {

// The book text a run cuts into pages, with what its chapters make of it:
// with chapterNewPage each chapter starts a page, and with contents the
// pages that list the chapters come first. Both need the chapters before
// the text is laid out, so with chapterNewPage the text is read twice.
struct PagedBook {
  std::string text;
  ClusterList clusters;
  // With the page files they start on, contents pages counted; found when
  // the settings need them or the caller asked.
  std::vector<Chapter> chapters;
  std::int32_t contentsPages = 0;
  // Why contents pages that were asked for were not made (UTF-8): no
  // chapter to list, or no room in a row for a title and its page number;
  // empty otherwise.
  std::string contentsLeftOut;
};

// `lines` as `settings` make them a book laid out as `layout`; progress is
// told as the text is read (once over both readings, when it is read
// twice). Once
// *stop is set the book is cut short (see BookTextBuilding::stop).
PagedBook BuildPagedBook(const LineSource& lines, const BookSettings& settings,
                         const PageLayout& layout, bool findChapters,
                         const LineProgress& afterLine = {},
                         const std::atomic<bool>* stop = nullptr);

// How many page files the run makes of `lines` with `settings`; 0 when they
// lay out none. Builds the book to measure it.
std::int32_t BookPageCount(const LineSource& lines, const BookSettings& settings);

}  // namespace folio
