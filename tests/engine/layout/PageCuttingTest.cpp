/*
 * Checks how book text is cut into pages, and pages into drawn rows, under a PageLayout.
 * FullPageCount, FullPageSlice and LastPageSlice divide the text. FullPageText and LastPageText
 * append the page mark, and FullPageRows and LastPageRows split the result into rows. Under the
 * default layout a row is 28 bytes and a page 18 rows, 504 bytes; full pages keep 498 of these for
 * text and hold the last 6 back for the mark.
 */
#include <gtest/gtest.h>

#include "engine/layout/PageCutting.h"
#include "engine/settings/BookDefaults.h"

namespace folio {
namespace {

PageLayout Layout(std::int32_t width, std::int32_t height, std::int32_t fontHeight, bool numbers) {
  return ComputePageLayout(width, height, fontHeight, numbers).Value();
}

const PageLayout kDefault = Layout(176, 224, -12, true);

// Book text whose bytes say where they stand, two at a time ("AB", "CD", ...),
// so that a wrong cut shows.
std::string BookTextOf(std::size_t bytes) {
  std::string text;
  // Bytes 0 and 1 are 'A', 2 and 3 are 'B', and so on round the alphabet, so a slice starting on
  // an odd byte would split a pair.
  for (std::size_t i = 0; i < bytes; ++i) text += static_cast<char>('A' + (i / 2) % 26);
  return text;
}

std::string Joined(const std::vector<std::string_view>& rows) {
  std::string text;
  for (std::string_view row : rows) text += row;
  return text;
}

TEST(PageCutting, CountsFullPagesAndLeavesTheRestToTheLastPage) {
  struct Case {
    std::size_t bookBytes;
    std::int32_t fullPages;
    std::size_t lastPageBytes;
  } cases[] = {
      {0, 0, 0}, {2, 0, 2}, {498, 0, 498}, {500, 1, 2}, {996, 2, 0}, {1000, 2, 4}, {4980, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bookBytes);
    const std::string book = BookTextOf(c.bookBytes);
    // 996 = 2 × 498 fills two full pages and leaves the last page empty, while 1000 leaves it 4
    // bytes. A book of exactly 498 bytes counts no full page and lies wholly on the last.
    const std::int32_t fullPages = FullPageCount(book.size(), kDefault);
    EXPECT_EQ(fullPages, c.fullPages);
    std::string covered;
    for (std::int32_t n = 1; n <= fullPages; ++n) {
      const std::string_view slice = FullPageSlice(book, n, kDefault);
      EXPECT_EQ(slice.size(), 498u);
      // Every slice starts on an even byte, so no pair is split.
      EXPECT_EQ((slice.data() - book.data()) % 2, 0);
      covered += slice;
    }
    EXPECT_EQ(LastPageSlice(book, fullPages, kDefault).size(), c.lastPageBytes);
    covered += LastPageSlice(book, fullPages, kDefault);
    EXPECT_EQ(covered, book) << "pages cover the book text exactly once";
  }
}

TEST(PageCutting, PageTextsEndWithTheirMark) {
  EXPECT_EQ(FullPageText("ab", 7), "ab(7     ");
  EXPECT_EQ(LastPageText("ab", 12), "ab(12");
  EXPECT_EQ(LastPageText("", 3), "(3");
  EXPECT_EQ(PageMark(123456), "(123456");
}

TEST(PageCutting, FullPageShowsItsMarkInTheHeldBackCells) {
  const std::string book = BookTextOf(498 * 7);
  const std::string page = FullPageText(FullPageSlice(book, 7, kDefault), 7);
  const std::vector<std::string_view> rows = FullPageRows(page, kDefault);
  // 18 rows of 28 bytes hold 504 bytes: the 498 of text, then the six held-back cells that end row
  // 17 from offset 22.
  ASSERT_EQ(rows.size(), 18u);
  for (std::string_view row : rows) EXPECT_EQ(row.size(), 28u);
  EXPECT_EQ(rows[17].substr(22), "(7    ");
  EXPECT_EQ(Joined(rows).substr(0, 498), FullPageSlice(book, 7, kDefault));
}

TEST(PageCutting, SixDigitPageNumberShowsItsFirstFiveDigits) {
  const std::string page = FullPageText(BookTextOf(498), 123456);
  // The six held-back bytes fit '(' and five digits, so the sixth digit is cut.
  EXPECT_EQ(FullPageRows(page, kDefault)[17].substr(22), "(12345");
}

TEST(PageCutting, FullPageWithoutHeldBackBytesDrawsNoMark) {
  // With numbers off, or with three cells a row, neither layout holds bytes back, so the rows are
  // the slice alone.
  for (const PageLayout& layout : {Layout(176, 224, -12, false), Layout(36, 224, -12, true)}) {
    const std::string slice = BookTextOf(layout.pageBytes);
    const std::string page = FullPageText(slice, 1);
    const std::vector<std::string_view> rows = FullPageRows(page, layout);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(layout.rowsPerPage));
    EXPECT_EQ(Joined(rows), slice);
  }
}

TEST(PageCutting, LastPageRowsEndWithTheText) {
  struct Case {
    const char* what;
    PageLayout layout;
    std::size_t sliceBytes;
    std::size_t rows;
    std::size_t drawnBytes;
  } cases[] = {
      {"only the mark", kDefault, 0, 1, 2},
      {"mark on the same row", kDefault, 4, 1, 6},
      {"row exactly full", kDefault, 26, 1, 28},
      {"mark starts the next row", kDefault, 28, 2, 30},
      {"short book, whole page", kDefault, 498, 18, 500},
      {"numbers off, page full: mark not drawn", Layout(176, 224, -12, false), 504, 18, 504},
      {"numbers off, mark just fits", Layout(176, 224, -12, false), 502, 18, 504},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string page = LastPageText(BookTextOf(c.sliceBytes), 2);
    // Each page text is the slice plus the two-byte mark "(2". With 26 + 2 bytes one 28-byte row
    // is filled, and 28 + 2 spills onto a second. With numbers off, 502 + 2 fills the 504 bytes
    // exactly, while 504 leaves no room, so the mark is dropped and only the text is drawn.
    const std::vector<std::string_view> rows = LastPageRows(page, c.layout);
    EXPECT_EQ(rows.size(), c.rows);
    EXPECT_EQ(Joined(rows), page.substr(0, c.drawnBytes));
  }
}

}  // namespace
}  // namespace folio
