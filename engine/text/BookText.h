#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/settings/BookSettings.h"
#include "engine/text/Clusters.h"
#include "engine/text/LineSource.h"

namespace folio {

// Called after line `line` (from 0) of `lineCount` has joined the book text.
using LineProgress = std::function<void(std::int32_t line, std::int32_t lineCount)>;

// Told of line `line` (from 0) as the deletion rules leave it, and the place
// in the book text where it begins, before it joins the book text.
using LineStart =
    std::function<void(std::int32_t line, std::string_view text, std::size_t bookTextOffset)>;

// What a caller of BuildBookText follows or asks of it beside the settings;
// every part may be left out.
struct BookTextBuilding {
  LineProgress afterLine;
  ClusterList* clusters = nullptr;
  LineStart lineStart;
  // Lines, in rising order, that each start a page (see StartPage).
  std::vector<std::int32_t> newPageLines;
  // Once set, from any thread, no further line is read: the text ends
  // where it is, and a run makes no page of it.
  const std::atomic<bool>* stop = nullptr;
};

// The book text: every line of `lines` in order, emptied when a deletion rule
// matches it, aligned to cells, joined with nothing between. With
// keepParagraphs, each paragraph instead starts a row of the pages the
// settings lay out, and a run of empty ones leaves one empty row (see
// ParagraphRows), with the settings' paragraph indent in place of the
// text's own when one is set (see ParagraphIndent). With a conversion, each
// line the rules leave is converted (see TextConverter). Its length is even.
// Characters code page 936 lacks stand as placeholders (see ClusterPlacing);
// their clusters go to *building.clusters when it is given.
std::string BuildBookText(const LineSource& lines, const BookSettings& settings,
                          const BookTextBuilding& building = {});

// Where the book text goes on from a page's start: the page it is on is
// filled with spaces, or, when it shows nothing yet, taken back, so that no
// page is left blank.
void StartPage(std::string& bookText, std::int32_t pageBytes);

// The pages a book text of `bookTextBytes` bytes fills with `pageBytes` a
// page: its full pages and the last one, which may hold only its mark.
std::int32_t PageCountOf(std::size_t bookTextBytes, std::int32_t pageBytes);

// The page file that shows `offset` of such a book text.
std::int32_t PageOfOffset(std::size_t offset, std::size_t bookTextBytes, std::int32_t pageBytes);

}  // namespace folio
