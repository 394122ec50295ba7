/*
 * Checks ComputePageLayout, called both with picture size, font height, page-number flag and
 * spacing as arguments and with BookSettings. A PageLayout compares as seven numbers: cells a row,
 * bytes a row at two per cell, rows a page, page bytes, the row step (font plus line spacing), the
 * cell step (font plus character spacing) and the font height. Settings that leave no whole cell,
 * and counts too large, give an error whose message names the cause.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "engine/layout/PageLayout.h"
#include "engine/settings/BookDefaults.h"

namespace folio {
namespace {

using ::testing::HasSubstr;

TEST(PageLayout, DefaultsGiveFourteenCellsEighteenRowsAnd498Bytes) {
  const Result<PageLayout> layout = ComputePageLayout(DefaultBookSettings());
  ASSERT_TRUE(layout);
  EXPECT_EQ(*layout, (PageLayout{14, 28, 18, 498, 12, 12, 12}));
}

TEST(PageLayout, Arithmetic) {
  struct Case {
    const char* what;
    std::int32_t width, height, fontHeight;
    bool numbers;
    PageLayout expected;
  } cases[] = {
      {"positive height as negative", 176, 224, 12, true, {14, 28, 18, 498, 12, 12, 12}},
      {"page numbers off", 176, 224, -12, false, {14, 28, 18, 504, 12, 12, 12}},
      {"three cells: nothing held back", 36, 224, -12, true, {3, 6, 18, 108, 12, 12, 12}},
      {"four cells: six bytes held back", 48, 224, -12, true, {4, 8, 18, 138, 12, 12, 12}},
      {"truncation toward zero", 47, 35, -12, false, {3, 6, 2, 12, 12, 12, 12}},
      {"one cell, one row", 20, 20, -20, true, {1, 2, 1, 2, 20, 20, 20}},
      {"largest picture, tiny font", 2000, 2000, -1, true, {2000, 4000, 2000, 7999994, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    // 176 / 12 truncates to 14 cells and 224 / 12 to 18 rows, so 14 × 2 × 18 = 504 bytes, less six
    // held back for the mark when numbers are on, gives 498. Three cells make a six-byte row and
    // keep nothing back; four cells keep six back, giving 8 × 18 − 6 = 138.
    const Result<PageLayout> layout = ComputePageLayout(c.width, c.height, c.fontHeight, c.numbers);
    ASSERT_TRUE(layout) << c.what;
    EXPECT_EQ(*layout, c.expected) << c.what;
  }
}

// n cells need n × size + (n − 1) × spacing pixels: the last cell of a row
// and the last row of a page have no paper after them.
TEST(PageLayout, SpacingStandsBetweenCellsAndRowsNotAfterTheLast) {
  struct Case {
    const char* what;
    std::int32_t width, height, fontHeight, lineSpacing, charSpacing;
    PageLayout expected;
  } cases[] = {
      {"no spacing is the layout as it was", 176, 224, -12, 0, 0, {14, 28, 18, 498, 12, 12, 12}},
      {"line spacing: fewer rows", 176, 224, -12, 4, 0, {14, 28, 14, 386, 16, 12, 12}},
      {"character spacing: fewer cells", 176, 224, -12, 0, 2, {12, 24, 18, 426, 12, 14, 12}},
      {"three cells and two gaps exactly", 40, 40, -12, 2, 2, {3, 6, 3, 18, 14, 14, 12}},
      {"a pixel short of the third cell", 39, 39, -12, 2, 2, {2, 4, 2, 8, 14, 14, 12}},
      {"one cell needs no spacing", 20, 20, -20, 200, 100, {1, 2, 1, 2, 220, 120, 20}},
      {"a 6-inch reader with 12 pixels between rows",
       600,
       800,
       -28,
       12,
       0,
       {21, 42, 20, 834, 40, 28, 28}},
  };
  for (const Case& c : cases) {
    // Spacing counts only between cells. With line spacing 4, rows are (224 + 4) / 16 = 14 and
    // page bytes 14 × 28 − 6 = 386. 40 pixels take three 12-pixel cells with two 2-pixel gaps, but
    // 39 take only two.
    const Result<PageLayout> layout =
        ComputePageLayout(c.width, c.height, c.fontHeight, true, c.lineSpacing, c.charSpacing);
    ASSERT_TRUE(layout) << c.what;
    EXPECT_EQ(*layout, c.expected) << c.what;
  }
}

TEST(PageLayout, RefusesSettingsThatLeaveNoWholeCell) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    std::int32_t width, height, fontHeight;
    const char* says;
  } cases[] = {
      {20, 20, -40, "40 像素高的字在 20 × 20 像素的图片上放不下"},
      {100, 20, -21, "21 像素高的字在 100 × 20 像素"},  // fits across, not down
      {20, 100, 21, "21 像素高的字在 20 × 100 像素"},   // fits down, not across
      {176, 224, 0, "高度是 0"},
      {2000, 2000, kMin, "放不下"},
      {kMax, kMax, 1, "超出了程序能处理的范围"},
  };
  for (const Case& c : cases) {
    // Refused: a font too tall or too wide for the picture in either direction, height 0, the most
    // negative height, and kMax × kMax, whose counts the message calls out of range.
    const Result<PageLayout> layout = ComputePageLayout(c.width, c.height, c.fontHeight, true);
    ASSERT_FALSE(layout) << c.says;
    EXPECT_THAT(layout.GetError().message, HasSubstr(c.says));
  }
}

// A vertical book counts the picture turned: cells down its height, columns
// across its width, and the same bytes, page mark and refusal as a
// horizontal book of the turned picture.
TEST(PageLayout, AVerticalBookCountsThePictureTurned) {
  struct Case {
    const char* what;
    std::int32_t width, height, fontHeight, lineSpacing, charSpacing;
    PageLayout expected;
  } cases[] = {
      {"the default picture: 18 cells a column, 14 columns",
       176,
       224,
       -12,
       0,
       0,
       {18, 36, 14, 498, 12, 12, 12}},
      {"a 6-inch reader: 28 cells, 15 columns",
       600,
       800,
       -28,
       12,
       0,
       {28, 56, 15, 834, 40, 28, 28}},
      {"character spacing down the column", 176, 224, -12, 0, 2, {16, 32, 14, 442, 12, 14, 12}},
  };
  for (const Case& c : cases) {
    BookSettings settings = DefaultBookSettings();
    settings.imageWidth = c.width;
    settings.imageHeight = c.height;
    settings.fontSpec.lfHeight = c.fontHeight;
    settings.lineSpacing = c.lineSpacing;
    settings.charSpacing = c.charSpacing;
    settings.vertical = true;
    const Result<PageLayout> layout = ComputePageLayout(settings);
    ASSERT_TRUE(layout) << c.what;
    EXPECT_EQ(*layout, c.expected) << c.what;
    // Turning the picture swaps width and height. So 176 × 224 gives 224 / 12 = 18 cells a column
    // and 176 / 12 = 14 columns, the same 498 bytes as a horizontal 224 × 176 page.
    EXPECT_EQ(*layout, *ComputePageLayout(c.height, c.width, c.fontHeight, true, c.lineSpacing,
                                          c.charSpacing))
        << c.what;
  }
  BookSettings narrow = DefaultBookSettings();
  narrow.vertical = true;
  narrow.imageWidth = 300;
  narrow.imageHeight = 10;
  const Result<PageLayout> refused = ComputePageLayout(narrow);
  ASSERT_FALSE(refused);
  // Turned, 10 pixels make no 12-pixel column, and the message names the picture as set, 300 × 10.
  EXPECT_THAT(refused.GetError().message, HasSubstr("300 × 10"));
}

}  // namespace
}  // namespace folio
