#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw/ColumnDrawing.h"
#include "engine/draw/TextDrawing.h"
#include "engine/encoding/Cp936Codec.h"
#include "engine/font/FontFace.h"
#include "engine/settings/BookDefaults.h"
#include "support/TestFaces.h"

namespace folio {
namespace {

using test::FaceCase;
using test::kBlackOnWhite;
using test::kWhite;
using test::Open;

// The three faces of the wizard's list at the 12-pixel bitmap strike, a
// bitmap size and a smooth one.
const FaceCase kFaces[] = {{"宋体", 12}, {"宋体", 16}, {"宋体", 24}, {"黑体", 12}, {"黑体", 16},
                           {"黑体", 24}, {"楷体", 12}, {"楷体", 16}, {"楷体", 24}};

// The ink of a drawing within [left, right) × [top, bottom).
struct Ink {
  int left = 1 << 20;
  int top = 1 << 20;
  int right = -1;
  int bottom = -1;
  long long sumX = 0;
  long long sumY = 0;
  long long count = 0;

  bool Any() const { return count > 0; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  double MiddleX() const { return double(sumX) / double(count); }
  double MiddleY() const { return double(sumY) / double(count); }
};

Ink InkOf(const Raster& raster) {
  Ink ink;
  for (int y = 0; y < raster.Height(); ++y) {
    for (int x = 0; x < raster.Width(); ++x) {
      if (raster.PixelAt(x, y) == kWhite) continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x + 1);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y + 1);
      ink.sumX += x;
      ink.sumY += y;
      ++ink.count;
    }
  }
  return ink;
}

// One character (UTF-8) in a cell at (cell, cell) of a picture three cells
// square, in a column and in a row.
Raster InColumn(const FontFace& face, const std::string& utf8, int cell) {
  Raster raster(3 * cell, 3 * cell, kWhite);
  ClusterCursor none;
  DrawTextColumn(raster, 2 * cell, cell, Utf8ToCp936(utf8), none, face, kBlackOnWhite, cell);
  return raster;
}

Raster InRow(const FontFace& face, const std::string& utf8, int cell) {
  Raster raster(3 * cell, 3 * cell, kWhite);
  DrawTextRow(raster, cell, cell, Utf8ToCp936(utf8), face, kBlackOnWhite, cell);
  return raster;
}

bool Same(const Raster& one, const Raster& other) {
  for (int y = 0; y < one.Height(); ++y) {
    for (int x = 0; x < one.Width(); ++x) {
      if (one.PixelAt(x, y) != other.PixelAt(x, y)) return false;
    }
  }
  return true;
}

std::string Where(const FaceCase& c, const std::string& mark) {
  return std::string(c.name) + " " + std::to_string(c.pixels) + " px " + mark;
}

// 。，、．：；！？ sit in the top-right quarter of their cell: the small ones
// whole, the tall ones (！？) with their ink's middle there.
TEST(ColumnDrawing, StopsAndPausesSitInTheTopRightQuarter) {
  for (const FaceCase& c : kFaces) {
    const auto face = Open(c);
    ASSERT_TRUE(face);
    const int cell = c.pixels;
    for (const std::string mark : {"。", "，", "、", "．", "：", "；", "！", "？"}) {
      const Ink ink = InkOf(InColumn(*face, mark, cell));
      ASSERT_TRUE(ink.Any()) << Where(c, mark);
      EXPECT_FALSE(Same(InColumn(*face, mark, cell), InRow(*face, mark, cell))) << Where(c, mark);
      EXPECT_GE(ink.MiddleX(), cell + cell / 2.0) << Where(c, mark);
      EXPECT_LT(ink.MiddleY(), cell + cell / 2.0) << Where(c, mark);
      EXPECT_GE(ink.left, cell) << Where(c, mark);
      EXPECT_LE(ink.right, 2 * cell) << Where(c, mark);
      EXPECT_GE(ink.top, cell) << Where(c, mark);
      if (mark == "！" || mark == "？" || mark == "：" || mark == "；") continue;
      EXPECT_GE(ink.left, cell + cell / 2) << Where(c, mark);
      EXPECT_LE(ink.bottom, cell + cell / 2) << Where(c, mark);
    }
  }
}

// Brackets and book-title marks lie across the column (their ink wider
// than high, where a row's stands taller than wide); dashes and ellipses
// run down it.
TEST(ColumnDrawing, BracketsTurnAndDashesRunDownTheColumn) {
  struct Mark {
    const char* text;
    bool across;  // the vertical form is wider than high
  };
  const Mark marks[] = {{"（", true}, {"）", true}, {"《", true}, {"》", true}, {"〈", true},
                        {"〉", true}, {"【", true}, {"】", true}, {"〔", true}, {"〕", true},
                        {"「", true}, {"」", true}, {"『", true}, {"』", true}, {"〖", true},
                        {"〗", true}, {"—", false}, {"…", false}, {"～", false}};
  for (const FaceCase& c : kFaces) {
    const auto face = Open(c);
    ASSERT_TRUE(face);
    for (const Mark& mark : marks) {
      const Ink row = InkOf(InRow(*face, mark.text, c.pixels));
      const Ink column = InkOf(InColumn(*face, mark.text, c.pixels));
      ASSERT_TRUE(column.Any()) << Where(c, mark.text);
      if (mark.across) {
        EXPECT_GT(row.Height(), row.Width()) << Where(c, mark.text);
        EXPECT_GT(column.Width(), column.Height()) << Where(c, mark.text);
      } else {
        EXPECT_GT(row.Width(), row.Height()) << Where(c, mark.text);
        EXPECT_GT(column.Height(), column.Width()) << Where(c, mark.text);
      }
    }
  }
}

// “ ” ‘ ’ become the corner brackets ﹁ ﹂ ﹃ ﹄: in a column they are drawn
// as 「 」 『 』 are.
TEST(ColumnDrawing, QuotesBecomeCornerBrackets) {
  const std::pair<const char*, const char*> quotes[] = {
      {"“", "「"}, {"”", "」"}, {"‘", "『"}, {"’", "』"}};
  for (const FaceCase& c : kFaces) {
    const auto face = Open(c);
    ASSERT_TRUE(face);
    for (const auto& [quote, corner] : quotes) {
      EXPECT_TRUE(Same(InColumn(*face, quote, c.pixels), InColumn(*face, corner, c.pixels)))
          << Where(c, quote);
      EXPECT_FALSE(Same(InColumn(*face, quote, c.pixels), InRow(*face, quote, c.pixels)))
          << Where(c, quote);
    }
  }
}

// Letters and digits lie turned a quarter clockwise, each in half a cell's
// height: "1l" fills one cell, the 1 in its top half, the l in its bottom
// half, each lying across the column where a row's stands upright.
TEST(ColumnDrawing, HalfWidthCharactersLieTurnedInHalfACell) {
  for (const FaceCase& c : kFaces) {
    const auto face = Open(c);
    ASSERT_TRUE(face);
    const int cell = c.pixels;
    for (const std::string pair : {"1l", "AB", "9!"}) {
      const Ink both = InkOf(InColumn(*face, pair, cell));
      const Ink first = InkOf(InColumn(*face, pair.substr(0, 1) + " ", cell));
      const Ink second = InkOf(InColumn(*face, " " + pair.substr(1, 1), cell));
      const Ink upright = InkOf(InRow(*face, pair.substr(0, 1), cell));
      ASSERT_TRUE(both.Any() && first.Any() && second.Any()) << Where(c, pair);
      EXPECT_GE(first.top, cell) << Where(c, pair);
      EXPECT_LE(first.bottom, cell + cell / 2) << Where(c, pair);
      EXPECT_GE(second.top, cell + cell / 2) << Where(c, pair);
      EXPECT_LE(second.bottom, 2 * cell) << Where(c, pair);
      EXPECT_GE(both.left, cell) << Where(c, pair);
      EXPECT_LE(both.right, 2 * cell) << Where(c, pair);
      EXPECT_EQ(first.Width(), upright.Height()) << Where(c, pair);
      EXPECT_EQ(first.Height(), upright.Width()) << Where(c, pair);
    }
  }
}

// Ideographs and full-width letters stand upright in their cell, exactly
// as a row draws them in a cell at the same place.
TEST(ColumnDrawing, IdeographsStandUprightAsInARow) {
  for (const FaceCase& c : kFaces) {
    const auto face = Open(c);
    ASSERT_TRUE(face);
    for (const std::string character : {"红", "楼", "梦", "Ａ"}) {
      EXPECT_TRUE(Same(InColumn(*face, character, c.pixels), InRow(*face, character, c.pixels)))
          << Where(c, character);
    }
  }
}

// An underline turns with the row: it runs down the column's left side, as
// far from the column's right edge as a row's stands below the row's top,
// the whole length of every cell.
TEST(ColumnDrawing, AnUnderlineRunsDownTheColumn) {
  LogFont font = DefaultFontSpec();
  font.lfHeight = -24;
  font.lfUnderline = 1;
  const auto face = FontFace::Open(font);
  ASSERT_TRUE(face);
  const int cell = 24;
  Raster raster(3 * cell, 4 * cell, kWhite);
  ClusterCursor none;
  DrawTextColumn(raster, 2 * cell, cell, Utf8ToCp936("甄a "), none, **face, kBlackOnWhite, cell);
  const int x = 2 * cell - (*face)->UnderlineTop() - (*face)->LineThickness();
  ASSERT_GE(x, cell);
  for (int y = cell; y < 3 * cell; ++y) EXPECT_NE(raster.PixelAt(x, y), kWhite) << y;
  EXPECT_EQ(raster.PixelAt(x, cell - 1), kWhite);
  EXPECT_EQ(raster.PixelAt(x, 3 * cell), kWhite);
}

}  // namespace
}  // namespace folio
