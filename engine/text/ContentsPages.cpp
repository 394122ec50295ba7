#include "engine/text/ContentsPages.h"

#include <algorithm>

#include "engine/text/ClusterPlacing.h"
#include "engine/text/LineBytes.h"
#include "engine/text/TextPreparation.h"

namespace folio {

namespace {

constexpr std::string_view kContentsHeading = "\xC4\xBF\xC2\xBC";  // 目录
constexpr std::string_view kEllipsis = "\xA1\xAD";                 // …

// Rows of a page that hold entries: all, or all but the last where the
// page's mark needs it.
std::int32_t EntryRows(const PageLayout& layout) {
  const bool markRow = layout.pageBytes < layout.rowsPerPage * layout.rowBytes;
  return std::max(1, layout.rowsPerPage - (markRow ? 1 : 0));
}

// The room of an entry that shares its row with the page mark, on pages of
// one row: it keeps a cell from the mark, where it can.
std::size_t BesideTheMark(std::size_t room) { return room >= 4 ? room - 2 : room; }

// The narrowest room an entry gets: a whole row, but on pages of one row
// what the mark leaves of it.
std::size_t NarrowestEntry(const PageLayout& layout) {
  const auto rowBytes = std::size_t(layout.rowBytes);
  const auto pageBytes = std::size_t(layout.pageBytes);
  return pageBytes < rowBytes ? BesideTheMark(pageBytes) : rowBytes;
}

// The bytes of the cells from the start of `cells` that end on a
// character's end and take at most `room` bytes.
std::size_t WholeCharactersIn(std::string_view cells, std::size_t room) {
  std::size_t end = 0;
  while (end < cells.size()) {
    const std::size_t width = static_cast<unsigned char>(cells[end]) >= 0x80 ? 2 : 1;
    if (end + width > room) break;
    end += width;
  }
  return end;
}

// One entry's row of `rowBytes`: the title, cut with an ellipsis where it
// is too long to leave a cell before the page number, and the number at
// the row's end. The clusters of what stays of the title go to `clusters`.
std::string EntryRow(const Chapter& chapter, std::size_t rowBytes, ClusterList& clusters) {
  const std::string number = std::to_string(chapter.page);
  const std::size_t numberBytes = number.size() <= rowBytes ? number.size() : 0;
  const std::size_t room =
      rowBytes - numberBytes - std::min<std::size_t>(rowBytes - numberBytes, 2);
  ClusterList titleClusters;
  std::string placed;
  const std::string title =
      AlignToCells(PlaceClusters(Utf8ToLineBytes(chapter.title), titleClusters, placed));
  std::string row;
  if (title.size() <= room) {
    row = title;
  } else {
    // The ellipsis takes a whole cell, which starts on an even byte even
    // where the room ends between cells.
    const std::size_t ellipsisAt = (room - std::min(room, kEllipsis.size())) & ~std::size_t{1};
    row = title.substr(0, WholeCharactersIn(title, ellipsisAt));
    row.resize(ellipsisAt, ' ');
    if (ellipsisAt + kEllipsis.size() <= room) row += kEllipsis;
  }
  for (std::size_t i = 0; i < CountClusters(row); ++i) clusters.Add(titleClusters[i]);
  row.resize(rowBytes - numberBytes, ' ');
  if (numberBytes != 0) row += number;
  return row;
}

}  // namespace

bool ContentsFit(const PageLayout& layout, std::int32_t lastPage) {
  const std::size_t titleCell = 2;
  const std::size_t gap = 2;
  return NarrowestEntry(layout) >= titleCell + gap + std::to_string(lastPage).size();
}

std::int32_t ContentsPageCount(std::size_t chapterCount, const PageLayout& layout) {
  const std::size_t rows = chapterCount + 1;  // and the heading's
  const auto perPage = std::size_t(EntryRows(layout));
  return std::int32_t((rows + perPage - 1) / perPage);
}

std::string ContentsText(const std::vector<Chapter>& chapters, const PageLayout& layout,
                         ClusterList& clusters) {
  const auto rowBytes = std::size_t(layout.rowBytes);
  const auto pageBytes = std::size_t(layout.pageBytes);
  const std::int32_t perPage = EntryRows(layout);
  std::string text;
  std::int32_t rowOnPage = 0;
  // A page's last row is short by the mark's cells where numbers are shown.
  const auto rowRoom = [&] { return std::min(rowBytes, pageBytes - text.size() % pageBytes); };
  const auto addRow = [&](std::string_view row, std::size_t room) {
    text += row;
    text.resize(text.size() + room - row.size(), ' ');
    if (++rowOnPage < perPage) return;
    rowOnPage = 0;
    if (const std::size_t inPage = text.size() % pageBytes; inPage != 0) {
      text.resize(text.size() + pageBytes - inPage, ' ');
    }
  };
  const std::size_t headingRoom = rowRoom();
  addRow(kContentsHeading.substr(0, WholeCharactersIn(kContentsHeading, headingRoom)), headingRoom);
  for (const Chapter& chapter : chapters) {
    const std::size_t room = rowRoom();
    // On pages of one row the entry shares its row with the mark; the
    // number would read as part of it without a cell between.
    const std::size_t entryRoom = room < rowBytes ? BesideTheMark(room) : room;
    addRow(EntryRow(chapter, entryRoom, clusters), room);
  }
  text.resize(std::size_t(ContentsPageCount(chapters.size(), layout)) * pageBytes, ' ');
  return text;
}

}  // namespace folio
