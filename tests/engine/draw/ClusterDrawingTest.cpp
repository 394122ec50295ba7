#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/draw/PageDrawing.h"
#include "engine/draw/TextDrawing.h"
#include "engine/font/FontFace.h"
#include "engine/layout/PageLayout.h"
#include "engine/settings/BookDefaults.h"
#include "engine/text/Clusters.h"
#include "engine/text/Cp936Codec.h"

namespace folio {
namespace {

constexpr ColorRef kWhite = Rgb(255, 255, 255);
constexpr int kCell = 32;
// Text in red: each pixel of its ink has the green and blue of its paper
// alike, which an emoji's colours seldom have.
constexpr TextColors kRedOnWhite{Rgb(255, 0, 0), kWhite};

std::shared_ptr<const FontFace> OpenSong(int pixels) {
  LogFont font = DefaultFontSpec();
  font.lfHeight = -pixels;
  auto face = FontFace::Open(font);
  EXPECT_TRUE(face) << (face ? "" : face.GetError().message);
  return face ? *face : nullptr;
}

// The picture of `row` drawn with `clusters` at (kCell, kCell) of a page three
// rows high.
Raster DrawRow(const FontFace& face, std::string_view row, const ClusterList& clusters,
               TextColors colors = kRedOnWhite) {
  Raster raster(kCell * (int(row.size()) / 2 + 2), 3 * kCell, colors.background);
  ClusterCursor cursor{&clusters, 0};
  DrawTextRow(raster, kCell, kCell, row, cursor, face, colors, kCell);
  return raster;
}

struct Ink {
  int pixels = 0;     // that are not the paper
  int coloured = 0;   // whose green and blue differ
  int outside = 0;    // left or right of [left, right)
};

Ink InkOf(const Raster& raster, ColorRef paper, int left, int right) {
  Ink ink;
  for (int y = 0; y < raster.Height(); ++y) {
    for (int x = 0; x < raster.Width(); ++x) {
      const ColorRef pixel = raster.PixelAt(x, y);
      if (pixel == paper) continue;
      ++ink.pixels;
      ink.coloured += GreenOf(pixel) != BlueOf(pixel);
      ink.outside += x < left || x >= right;
    }
  }
  return ink;
}

bool SamePixels(const Raster& a, const Raster& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.PixelAt(x, y) != b.PixelAt(x, y)) return false;
    }
  }
  return true;
}

std::string Wide() { return std::string(kWideCluster); }
std::string Narrow() { return std::string(1, kNarrowCluster); }

struct ClusterCase {
  const char* what;
  const char* cluster;
  bool wide;
  bool inColour;
  // A sequence whose composed glyph is not its first character's: that one,
  // which the cell must not show.
  const char* firstAlone;
  bool boxed;
};

const ClusterCase kClusters[] = {
    {"family", "👨‍👩‍👧‍👦", true, true, "👨", false},
    {"flag", "🇨🇳", true, true, "🇨", false},
    {"keycap", "1️⃣", true, true, "1", false},
    {"skin tone", "👍🏽", true, true, "👍", false},
    {"heart as emoji", "❤️", true, true, "❤", false},
    {"emoji alone", "😀", true, true, nullptr, false},
    {"Extension B ideograph", "𠀀", true, false, nullptr, false},
    {"Extension G ideograph", "𰀀", true, false, nullptr, false},
    {"letter with a mark", "q̃", false, false, nullptr, false},
    {"narrow emoji", "©️", false, true, "©", false},
    {"private use", "\U0010FFFD", true, false, nullptr, true},
};

// Each cluster in its cell on a page with colours: emoji sequences composed
// by the colour face, in colour, within the cell; ideographs from the faces that have them; what no
// face has, the box.
TEST(ClusterDrawing, EachClusterIsDrawnInItsCellAsTheFaceComposesIt) {
  const auto face = OpenSong(kCell);
  ASSERT_TRUE(face);
  for (const ClusterCase& c : kClusters) {
    SCOPED_TRACE(c.what);
    ClusterList clusters;
    clusters.Add(c.cluster);
    const std::string row = c.wide ? Wide() : Narrow();
    const Raster drawn = DrawRow(*face, row, clusters);
    const int right = kCell + (c.wide ? kCell : kCell / 2);
    const Ink ink = InkOf(drawn, kWhite, kCell, right);
    EXPECT_GT(ink.pixels, 0);
    EXPECT_EQ(ink.outside, 0);
    // Noto's family and © are drawn in greys of their own: the glyph tells.
    EXPECT_EQ(face->ClusterGlyph(c.cluster)->InColour(), c.inColour);
    if (!c.inColour) {
      EXPECT_EQ(ink.coloured, 0);
    }
    EXPECT_EQ(face->ClusterGlyph(c.cluster)->missing, c.boxed);
    EXPECT_EQ(face->CanDraw(c.cluster), !c.boxed);
    if (c.firstAlone != nullptr) {
      ClusterList first;
      first.Add(c.firstAlone);
      EXPECT_FALSE(SamePixels(drawn, DrawRow(*face, row, first)));
    }
  }
}

// The box stands for a placeholder that has no cluster, and for a cluster
// no face has, at every size: nothing vanishes, not even where the chosen
// face's own box is blank (WenQuanYi Bitmap Song's strikes).
TEST(ClusterDrawing, WhatNoFaceHasIsTheBoxAtEverySize) {
  for (const int pixels : {12, 16, 32}) {
    SCOPED_TRACE(pixels);
    const auto face = OpenSong(pixels);
    ASSERT_TRUE(face);
    ClusterList none;
    ClusterList unknown;
    unknown.Add("\U0010FFFD");
    const Raster drawn = DrawRow(*face, Wide(), unknown);
    EXPECT_GT(InkOf(drawn, kWhite, 0, drawn.Width()).pixels, 0);
    EXPECT_TRUE(SamePixels(drawn, DrawRow(*face, Wide(), none)));
    EXPECT_TRUE(face->ClusterGlyph("")->missing);
  }
}

// On a page of grey text on grey paper an emoji is drawn in greys, so the
// page stays one that a single channel holds; on a page with colours it
// keeps its own.
TEST(ClusterDrawing, EmojiAreGreyOnAGreyPageAndInColourElsewhere) {
  const auto face = OpenSong(kCell);
  ASSERT_TRUE(face);
  ClusterList clusters;
  clusters.Add("🍎");
  const struct {
    TextColors colors;
    bool grey;
  } kPages[] = {{{Rgb(40, 40, 40), Rgb(230, 230, 230)}, true},
                {{Rgb(255, 255, 255), Rgb(0, 0, 0)}, true},
                {{Rgb(20, 40, 160), Rgb(250, 240, 200)}, false}};
  for (const auto& page : kPages) {
    const Raster drawn = DrawRow(*face, Wide(), clusters, page.colors);
    const Ink ink = InkOf(drawn, page.colors.background, kCell, 2 * kCell);
    EXPECT_GT(ink.pixels, kCell * kCell / 4);
    EXPECT_EQ(drawn.IsGrey(), page.grey);
    EXPECT_EQ(ink.coloured == 0, page.grey);
  }
}

// Each row's first placeholder takes the cluster after the rows above it,
// however the page cuts the text, and rows without one draw as before.
TEST(ClusterDrawing, RowsOfAPageTakeTheirClustersInTurn) {
  BookSettings settings = DefaultBookSettings();
  const auto layout = ComputePageLayout(settings);
  const auto face = FontFace::Open(settings.fontSpec);
  ASSERT_TRUE(layout && face);
  ClusterList clusters;
  for (const char* c : {"🍎", "😀", "©️", "🇨🇳", "𠀀"}) clusters.Add(c);
  const std::string first = Utf8ToCp936("甲") + Wide() + Narrow() + " " + Wide();
  const std::string plain = Utf8ToCp936("乙丙");
  const std::string third = Wide() + Wide();
  // The page starts at the book's second cluster.
  const Raster page = DrawPage({first, plain, third}, settings, *layout, **face, {&clusters, 1});

  ClusterList expected;
  for (const char* c : {"😀", "©️", "🇨🇳", "𠀀"}) expected.Add(c);
  const Raster rowByRow = [&] {
    Raster raster(settings.imageWidth, settings.imageHeight, settings.backgroundColor);
    const TextColors colors{settings.textColor, settings.backgroundColor};
    ClusterCursor cursor{&expected, 0};
    const std::string rows[] = {first, plain, third};
    for (int r = 0; r < 3; ++r) {
      DrawTextRow(raster, settings.textOffsetX, settings.textOffsetY + r * layout->rowPitch,
                  rows[r], cursor, **face, colors, layout->cellSize,
                  layout->cellPitch - layout->cellSize);
    }
    EXPECT_EQ(cursor.next, 5u);
    return raster;
  }();
  EXPECT_TRUE(SamePixels(page, rowByRow));

  // The third row alone, its cursor at the fifth cluster (the sixth is
  // past the list: the box).
  Raster alone(settings.imageWidth, settings.imageHeight, settings.backgroundColor);
  ClusterCursor cursor{&clusters, 4};
  DrawTextRow(alone, settings.textOffsetX, settings.textOffsetY + 2 * layout->rowPitch, third,
              cursor, **face, {settings.textColor, settings.backgroundColor}, layout->cellSize,
              layout->cellPitch - layout->cellSize);
  const int top = settings.textOffsetY + 2 * layout->rowPitch;
  for (int y = top; y < top + layout->rowPitch && y < page.Height(); ++y) {
    for (int x = 0; x < page.Width(); ++x) {
      ASSERT_EQ(page.PixelAt(x, y), alone.PixelAt(x, y)) << x << "," << y;
    }
  }

  // The plain row is drawn as it is without any clusters.
  Raster plainAlone(settings.imageWidth, settings.imageHeight, settings.backgroundColor);
  DrawTextRow(plainAlone, settings.textOffsetX, settings.textOffsetY + layout->rowPitch, plain,
              **face, {settings.textColor, settings.backgroundColor}, layout->cellSize,
              layout->cellPitch - layout->cellSize);
  const int plainTop = settings.textOffsetY + layout->rowPitch;
  for (int x = 0; x < page.Width(); ++x) {
    ASSERT_EQ(page.PixelAt(x, plainTop + layout->cellSize / 2),
              plainAlone.PixelAt(x, plainTop + layout->cellSize / 2));
  }
}

}  // namespace
}  // namespace folio
