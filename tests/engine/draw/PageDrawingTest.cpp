/*
 * Draws whole pages through DrawPage and finds where ink lands by scanning the raster for pixels
 * that differ from the background. The fixture computes a PageLayout and opens a FontFace from
 * settings_ on every draw, so a test changes settings_ first and draws afterwards. DrawOnRow puts
 * one string on a chosen row of an otherwise empty page. Pages that carry a page mark are built by
 * FullPageText or LastPageText and split into rows by FullPageRows or LastPageRows. With the
 * defaults, the expectations take the text origin as (3, 3) and the cell and row pitch as 12 px.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw/PageDrawing.h"
#include "engine/encoding/Cp936Codec.h"
#include "engine/font/FontFace.h"
#include "engine/layout/PageCutting.h"
#include "engine/settings/BookDefaults.h"
#include "engine/text/BookText.h"
#include "engine/text/TextLineSource.h"

namespace folio {
namespace {

constexpr ColorRef kWhite = Rgb(255, 255, 255);

struct Box {
  // Starts inverted, so the first differing pixel sets all four edges and right stays -1 only when
  // nothing differs.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right, bottom exclusive
  bool Empty() const { return right < 0; }
};

// Where the picture differs from its background.
Box InkBox(const Raster& raster, ColorRef background) {
  Box box;
  for (int y = 0; y < raster.Height(); ++y) {
    for (int x = 0; x < raster.Width(); ++x) {
      if (raster.PixelAt(x, y) == background) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  }
  return box;
}

std::string SampleBookText() {
  // Read in binary so the GBK bytes reach BuildBookText unchanged.
  std::ifstream in(FOLIO_EXAMPLES_DIR "/hongloumeng-1-2.gbk.txt", std::ios::binary);
  return BuildBookText(TextLineSource({std::istreambuf_iterator<char>(in), {}}),
                       DefaultBookSettings());
}

class PageDrawingTest : public testing::Test {
 protected:
  // The layout and face come from settings_ at the moment of the call, so any setting changed
  // earlier in a test is drawn.
  Raster Draw(const std::vector<std::string_view>& rows) const {
    const auto layout = ComputePageLayout(settings_);
    const auto face = FontFace::Open(settings_.fontSpec);
    EXPECT_TRUE(layout && face);
    return DrawPage(rows, settings_, *layout, **face);
  }

  // `text` alone on row r of an otherwise empty page.
  Raster DrawOnRow(int r, std::string_view text) const {
    // Rows before r stay empty string_views, which draw nothing.
    std::vector<std::string_view> rows(r + 1);
    rows[r] = text;
    return Draw(rows);
  }

  BookSettings settings_ = DefaultBookSettings();
};

// 14 cells: 13 full-width characters plus "gy", two half-width characters filling one cell. That
// is why its ink fits in 3 + 14 × 12.
const std::string kMixedRow = Utf8ToCp936("第一回　甄士隐梦幻gy识通灵，");

TEST_F(PageDrawingTest, EachRowsInkLiesWithinItsPitchFromTheTextOrigin) {
  for (int r : {0, 1, 9, 17}) {
    const Box ink = InkBox(DrawOnRow(r, kMixedRow), kWhite);
    ASSERT_FALSE(ink.Empty()) << r;
    EXPECT_GE(ink.top, 3 + 12 * r) << r;
    EXPECT_LE(ink.bottom, 3 + 12 * r + 12) << r;
    EXPECT_GE(ink.left, 3) << r;
    EXPECT_LE(ink.right, 3 + 14 * 12) << r;
  }
  const std::string book = SampleBookText();
  // A real page of the sample book must also stay inside the 18 rows below the origin.
  const std::string page = FullPageText(FullPageSlice(book, 1, {14, 28, 18, 498, 12, 12, 12}), 1);
  const Box ink = InkBox(Draw(FullPageRows(page, {14, 28, 18, 498, 12, 12, 12})), kWhite);
  EXPECT_GE(ink.top, 3);
  EXPECT_LE(ink.bottom, 3 + 18 * 12);
  EXPECT_GE(ink.left, 3);
}

// Each character is drawn as it is without spacing, only moved by the
// pitches; the spacing between the cells and between the rows is paper.
TEST_F(PageDrawingTest, SpacingMovesEachCellByItsPitchAndLeavesPaperBetween) {
  const std::string alone[] = {Utf8ToCp936("甄"), Utf8ToCp936("士")};
  const Raster unspaced[] = {DrawOnRow(0, alone[0]), DrawOnRow(0, alone[1])};
  settings_.lineSpacing = 4;
  settings_.charSpacing = 6;
  // 甄 is in cell 0 and 士 in cell 2. With a cell pitch of 12 + 6 = 18, 士's cell starts at 3 + 2 ×
  // 18 = 39.
  const std::string row = Utf8ToCp936("甄a 士");  // a half-width cell between
  const Raster spaced = DrawOnRow(1, row);
  // Row 1 lies one row pitch (12 + lineSpacing 4) below the origin.
  const int top = 3 + 12 + 4;
  const int cellLefts[] = {3, 3 + 2 * 18};
  for (int k = 0; k < 2; ++k) {
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 12; ++x) {
        ASSERT_EQ(spaced.PixelAt(cellLefts[k] + x, top + y), unspaced[k].PixelAt(3 + x, 3 + y))
            << k << ": " << x << "," << y;
      }
    }
  }
  const Box ink = InkBox(spaced, kWhite);
  EXPECT_GE(ink.top, top);
  EXPECT_LE(ink.bottom, top + 12);
  for (int y = 0; y < spaced.Height(); ++y) {
    // The 3 px strips at 15 (after 甄's cell), 27 (after the a) and 51 (after 士's cell, 39 + 12)
    // must stay paper in every pixel row.
    for (const int gap : {3 + 12, 3 + 18 + 6, 3 + 36 + 12}) {
      for (int x = gap; x < gap + 3; ++x) ASSERT_EQ(spaced.PixelAt(x, y), kWhite) << x << "," << y;
    }
  }
}

TEST_F(PageDrawingTest, ThePageMarkFillsTheLastThreeCellsOfTheLastRow) {
  const PageLayout layout = *ComputePageLayout(settings_);
  const std::string book = SampleBookText();
  const std::string page = FullPageText(FullPageSlice(book, 7, layout), 7);
  const Raster full = Draw(FullPageRows(page, layout));
  // 28 bytes, one row of 14 cells. "(7" begins at byte 22, which is cell 11, the first of the last
  // three cells.
  const std::string markOnly = std::string(22, ' ') + "(7    ";
  const Raster mark = DrawOnRow(17, markOnly);

  const int markLeft = 3 + 11 * 12;
  const int rowTop = 3 + 17 * 12;
  bool inked = false;
  for (int y = rowTop; y < rowTop + 12; ++y) {
    for (int x = markLeft; x < settings_.imageWidth; ++x) {
      // Right of the mark's first cell, the last row of a full page equals a row holding only the
      // mark, so the mark covers whatever text the page put there.
      ASSERT_EQ(full.PixelAt(x, y), mark.PixelAt(x, y)) << x << "," << y;
      inked |= mark.PixelAt(x, y) != kWhite;
    }
  }
  EXPECT_TRUE(inked);
  EXPECT_GE(InkBox(mark, kWhite).left, markLeft);
}

// With spacing the mark still takes the last three cells of the last row,
// wherever the spacing puts them.
TEST_F(PageDrawingTest, ThePageMarkFollowsTheSpacing) {
  // The cell pitch becomes 14 and the row pitch 17, which leaves 12 cells per row and 13 rows, as
  // asserted below.
  settings_.lineSpacing = 5;
  settings_.charSpacing = 2;
  const PageLayout layout = *ComputePageLayout(settings_);
  ASSERT_EQ(layout.cellsPerRow, 12);
  ASSERT_EQ(layout.rowsPerPage, 13);
  // A page of spaces leaves only the mark as ink: cells 9 to 11 of row 12.
  const std::string text = FullPageText(std::string(std::size_t(layout.pageBytes), ' '), 8);
  const Box ink = InkBox(Draw(FullPageRows(text, layout)), kWhite);
  ASSERT_FALSE(ink.Empty());
  EXPECT_GE(ink.left, 3 + 9 * 14);
  EXPECT_LE(ink.right, 3 + 11 * 14 + 12);
  EXPECT_GE(ink.top, 3 + 12 * 17);
  EXPECT_LE(ink.bottom, 3 + 12 * 17 + 12);
}

TEST_F(PageDrawingTest, ALastPageHoldingOnlyItsMarkShowsItAtTheTextOrigin) {
  const std::string text = LastPageText("", 1);
  const Box ink = InkBox(Draw(LastPageRows(text, *ComputePageLayout(settings_))), kWhite);
  ASSERT_FALSE(ink.Empty());
  EXPECT_GE(ink.left, 3);
  EXPECT_LE(ink.right, 3 + 12);
  EXPECT_GE(ink.top, 3);
  EXPECT_LE(ink.bottom, 3 + 12);
}

// Moving the origin from (3, 3) to (-5, -7) shifts every pixel 8 left and 10 up. The rest of the
// picture is compared with the unmoved drawing shifted by that much.
TEST_F(PageDrawingTest, NegativeOffsetsMoveTheTextAndCutItAtTheEdges) {
  const Raster placed = DrawOnRow(0, kMixedRow);
  settings_.textOffsetX = -5;
  settings_.textOffsetY = -7;
  const Raster moved = DrawOnRow(0, kMixedRow);
  for (int y = 0; y + 10 < moved.Height(); ++y) {
    for (int x = 0; x + 8 < moved.Width(); ++x) {
      ASSERT_EQ(moved.PixelAt(x, y), placed.PixelAt(x + 8, y + 10)) << x << "," << y;
    }
  }
  EXPECT_EQ(InkBox(moved, kWhite).top, 0) << "the top of the row is cut off";
}

TEST_F(PageDrawingTest, RowsAreCutAtThePicturesEdges) {
  // 40 bytes plus 16 ideographs make 36 cells, far more than fit. The check shows ink reaching
  // into the picture's right margin rather than stopping at the last cell.
  const std::string wide = Utf8ToCp936(std::string(40, 'W') + "中文中文中文中文中文中文中文中文");
  const Box ink = InkBox(DrawOnRow(17, wide), kWhite);
  EXPECT_GT(ink.right, settings_.imageWidth - 6);

  settings_.imageWidth = 21;
  settings_.imageHeight = 20;
  settings_.fontSpec.lfHeight = -40;
  settings_.textOffsetX = -100;
  settings_.textOffsetY = 100;  // every row below the picture
  const auto face = FontFace::Open(settings_.fontSpec);
  ASSERT_TRUE(face);
  // Every row here lies below a 21 × 20 picture, so the draw must leave it entirely background.
  const Raster raster = DrawPage({wide, wide}, settings_, {1, 2, 1, 2, 40}, **face);
  EXPECT_TRUE(InkBox(raster, kWhite).Empty());
}

TEST_F(PageDrawingTest, ColoursComeOutAsChosen) {
  settings_.textColor = Rgb(200, 30, 40);
  settings_.backgroundColor = Rgb(10, 60, 250);
  const Raster crisp = DrawOnRow(0, kMixedRow);
  int ink = 0;
  for (int y = 0; y < crisp.Height(); ++y) {
    for (int x = 0; x < crisp.Width(); ++x) {
      const ColorRef pixel = crisp.PixelAt(x, y);
      // At the default size the face is a bitmap strike, so each pixel is exactly one of the two
      // colours.
      ASSERT_TRUE(pixel == settings_.textColor || pixel == settings_.backgroundColor);
      ink += pixel == settings_.textColor;
    }
  }
  EXPECT_GT(ink, 100);

  settings_.fontSpec.lfHeight = -20;  // drawn smooth: every pixel a mix of the two colours
  const Raster smooth = DrawOnRow(0, kMixedRow);
  for (int y = 0; y < smooth.Height(); ++y) {
    for (int x = 0; x < smooth.Width(); ++x) {
      const ColorRef pixel = smooth.PixelAt(x, y);
      // Each channel of a smooth pixel lies between the two colours' channels. Red spans 10 to
      // 200, green 30 to 60 and blue 40 to 250.
      ASSERT_TRUE(RedOf(pixel) >= 10 && RedOf(pixel) <= 200 && GreenOf(pixel) >= 30 &&
                  GreenOf(pixel) <= 60 && BlueOf(pixel) >= 40 && BlueOf(pixel) <= 250);
    }
  }

  settings_.textColor = settings_.backgroundColor;
  // With text and paper in one colour, nothing can differ from the background.
  EXPECT_TRUE(InkBox(DrawOnRow(0, kMixedRow), settings_.backgroundColor).Empty());
}

TEST_F(PageDrawingTest, UnderlineAndStrikeOutRunUnderEveryCharacter) {
  settings_.fontSpec.lfUnderline = 1;
  settings_.fontSpec.lfStrikeOut = 1;
  const auto face = FontFace::Open(settings_.fontSpec);
  ASSERT_TRUE(face);
  const std::string text = Utf8ToCp936("中 a文");
  const Raster raster = DrawOnRow(0, text);
  for (int line : {(*face)->UnderlineTop(), (*face)->StrikeOutTop()}) {
    // "中 a文" spans 12 + 6 + 6 + 12 = 36 px. Both lines must be black across all of it, through the
    // space as well.
    for (int x = 3; x < 3 + 12 + 6 + 6 + 12; ++x) {
      EXPECT_EQ(raster.PixelAt(x, 3 + line), 0u) << "line at " << line << ", x " << x;
    }
  }
  // Both lines fall inside the 12 px cell, with the strike-out above the underline.
  EXPECT_LT((*face)->UnderlineTop(), 12);
  EXPECT_LT((*face)->StrikeOutTop(), (*face)->UnderlineTop());
}

// A vertical page: column c's right edge stands textOffsetX + c × row pitch
// from the picture's right edge, and the k-th cell of a column lies k cell
// pitches below textOffsetY. Each ideograph is there exactly as a row draws
// it in a cell of its own.
TEST_F(PageDrawingTest, AVerticalPagesCellsRunDownColumnsFromRightToLeft) {
  settings_.vertical = true;
  settings_.lineSpacing = 4;
  settings_.charSpacing = 2;
  const PageLayout layout = *ComputePageLayout(settings_);
  const std::string columns[] = {Utf8ToCp936("甄士隐"), Utf8ToCp936("梦幻识")};
  const Raster page = Draw({columns[0], columns[1]});
  BookSettings across = DefaultBookSettings();
  const auto face = FontFace::Open(settings_.fontSpec);
  ASSERT_TRUE(face);
  const PageLayout acrossLayout = *ComputePageLayout(across);
  for (int c = 0; c < 2; ++c) {
    // Column c's right edge moves one row pitch left per column, measured from the picture's right
    // edge less the offset of 3.
    const int right = settings_.imageWidth - 3 - c * layout.rowPitch;
    for (int k = 0; k < 3; ++k) {
      // Each ideograph is two CP936 bytes, so character k starts at byte 2k.
      const std::string character = columns[c].substr(2 * std::size_t(k), 2);
      // The reference: the same character drawn alone on a horizontal default page at (3, 3).
      const Raster alone = DrawPage({character}, across, acrossLayout, **face);
      const int top = 3 + k * layout.cellPitch;
      for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
          ASSERT_EQ(page.PixelAt(right - 12 + x, top + y), alone.PixelAt(3 + x, 3 + y))
              << "column " << c << " cell " << k << ": " << x << "," << y;
        }
      }
    }
  }
  const Box ink = InkBox(page, kWhite);
  EXPECT_GE(ink.left, settings_.imageWidth - 3 - layout.rowPitch - 12);
  EXPECT_LE(ink.right, settings_.imageWidth - 3);
  EXPECT_GE(ink.top, 3);
  EXPECT_LE(ink.bottom, 3 + 2 * layout.cellPitch + 12);
}

// The page mark ends the last column: the last three cells of the leftmost
// column, its characters lying turned.
TEST_F(PageDrawingTest, AVerticalPagesMarkEndsTheLastColumn) {
  settings_.vertical = true;
  const PageLayout layout = *ComputePageLayout(settings_);
  // The vertical layout swaps the counts: 18 cells down each column and 14 columns.
  ASSERT_EQ(layout.cellsPerRow, 18);
  ASSERT_EQ(layout.rowsPerPage, 14);
  const std::string text = FullPageText(std::string(std::size_t(layout.pageBytes), ' '), 8);
  const Box ink = InkBox(Draw(FullPageRows(text, layout)), kWhite);
  ASSERT_FALSE(ink.Empty());
  // The last column is number 13. With a row pitch of 12, its right edge lies 13 × 12 px left of
  // the first column's.
  const int lastColumnRight = settings_.imageWidth - 3 - 13 * 12;
  EXPECT_GE(ink.left, lastColumnRight - 12);
  EXPECT_LE(ink.right, lastColumnRight);
  // The mark takes cells 15 to 17, the last three of 18.
  EXPECT_GE(ink.top, 3 + 15 * 12);
  EXPECT_LE(ink.bottom, 3 + 18 * 12);
  // "(8" lies turned: wider than high within its cell, unlike upright text.
  EXPECT_GT(ink.right - ink.left, ink.bottom - ink.top);
}

}  // namespace
}  // namespace folio
