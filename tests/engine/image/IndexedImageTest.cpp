/*
 * Checks that ToIndexedImage and ToExactIndexedImage turn an RGB raster into a palette plus one
 * byte index per pixel. The two Pixels overloads expand either form into a row-major colour list,
 * so results compare pixel by pixel. DistinctColours supplies one-row rasters of many colours.
 * While the colours fit, the copy is exact, with entries in order of first appearance. Past the
 * limit the exact form gives nothing, and the other stays within a per-channel tolerance.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/image/IndexedImage.h"

namespace folio {
namespace {

std::vector<ColorRef> Pixels(const IndexedImage& image) {
  std::vector<ColorRef> pixels;
  // at throws for an index past the palette, so a stray index fails the test instead of reading
  // beyond the vector.
  for (const std::uint8_t index : image.indices) pixels.push_back(image.palette.at(index));
  return pixels;
}

std::vector<ColorRef> Pixels(const Raster& raster) {
  std::vector<ColorRef> pixels;
  for (int y = 0; y < raster.Height(); ++y) {
    for (int x = 0; x < raster.Width(); ++x) pixels.push_back(raster.PixelAt(x, y));
  }
  return pixels;
}

// Largest single-channel difference: (10, 20, 30) against (14, 18, 30) gives max(4, 2, 0) = 4.
int Distance(ColorRef a, ColorRef b) {
  return std::max({std::abs(RedOf(a) - RedOf(b)), std::abs(GreenOf(a) - GreenOf(b)),
                   std::abs(BlueOf(a) - BlueOf(b))});
}

// `count` (at most 4096) different colours spread over the colour space: red
// and green run through all values every 256 pixels, blue moves each block.
Raster DistinctColours(int count) {
  Raster raster(count, 1);
  for (int i = 0; i < count; ++i) {
    // The casts wrap modulo 256. Pixel 256 gets red 9472 and green 2816, both wrapping to 0, and
    // blue 869, wrapping to 101, so it differs from pixel 0 by blue alone.
    raster.SetPixel(
        i, 0, Rgb(std::uint8_t(i * 37), std::uint8_t(i * 11), std::uint8_t(i * 3 + i / 256 * 101)));
  }
  return raster;
}

TEST(IndexedImage, FewColoursKeepTheirValuesInOrderOfAppearance) {
  Raster raster(3, 2);
  raster.Fill(Rgb(255, 255, 255));
  raster.SetPixel(1, 0, Rgb(0, 0, 128));
  raster.SetPixel(0, 1, Rgb(7, 8, 9));
  // Row by row the pixels are white, navy, white, (7, 8, 9), white, white, hence indices 0, 1, 0,
  // 2, 0, 0.
  const IndexedImage image = ToIndexedImage(raster);
  EXPECT_EQ(image.palette,
            (std::vector<ColorRef>{Rgb(255, 255, 255), Rgb(0, 0, 128), Rgb(7, 8, 9)}));
  EXPECT_EQ(image.indices, (std::vector<std::uint8_t>{0, 1, 0, 2, 0, 0}));
}

TEST(IndexedImage, ExactUpTo256Colours) {
  const Raster raster = DistinctColours(256);
  const IndexedImage image = ToIndexedImage(raster);
  EXPECT_EQ(image.palette.size(), 256u);
  EXPECT_EQ(Pixels(image), Pixels(raster));
}

// Every colour found again after all the others have filled the table, in
// the opposite order, keeps the entry it got first.
TEST(IndexedImage, ColoursComingBackKeepTheirEntries) {
  const Raster colours = DistinctColours(256);
  Raster raster(512, 1);
  for (int i = 0; i < 256; ++i) {
    raster.SetPixel(i, 0, colours.PixelAt(i, 0));
    raster.SetPixel(511 - i, 0, colours.PixelAt(i, 0));
  }
  const IndexedImage image = ToIndexedImage(raster);
  ASSERT_EQ(image.palette.size(), 256u);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(image.palette[std::size_t(i)], colours.PixelAt(i, 0));
    // Pixel 511 − i repeats colour i after the palette is full, and it must reuse entry i rather
    // than get a new one.
    EXPECT_EQ(image.indices[std::size_t(511 - i)], i);
  }
}

TEST(IndexedImage, ExactOnlyUpToTheLimit) {
  struct Case {
    int colours, maxColors;
    bool exact;
  } cases[] = {{256, 256, true}, {257, 256, false}, {16, 16, true}, {17, 16, false}, {1, 1, true}};
  for (const Case& c : cases) {
    const Raster raster = DistinctColours(c.colours);
    const std::optional<IndexedImage> image = ToExactIndexedImage(raster, c.maxColors);
    ASSERT_EQ(image.has_value(), c.exact) << c.colours << " colours, " << c.maxColors;
    if (image) {
      EXPECT_EQ(image->palette.size(), std::size_t(c.colours));
      EXPECT_EQ(Pixels(*image), Pixels(raster));
    }
  }
}

// The fourth byte of a pixel is no part of its colour, whatever it holds.
TEST(IndexedImage, TheUnusedByteIsNoColour) {
  Raster raster(2, 1, Rgb(10, 20, 30));
  // kBytesPerPixel + 3 into row 0 is the fourth byte of the second pixel.
  raster.Row(0)[Raster::kBytesPerPixel + 3] = 0xFF;
  const IndexedImage image = ToIndexedImage(raster);
  EXPECT_EQ(image.palette, std::vector<ColorRef>{Rgb(10, 20, 30)});
  EXPECT_EQ(image.indices, (std::vector<std::uint8_t>{0, 0}));
}

TEST(IndexedImage, MoreColoursThanThePaletteHoldsStayClose) {
  struct Case {
    int colours, maxColors, tolerance;
  } cases[] = {{257, 256, 12}, {4096, 256, 40}, {300, 16, 80}};
  for (const Case& c : cases) {
    const Raster raster = DistinctColours(c.colours);
    const IndexedImage image = ToIndexedImage(raster, c.maxColors);
    EXPECT_LE(image.palette.size(), std::size_t(c.maxColors)) << c.colours;
    const std::vector<ColorRef> original = Pixels(raster);
    const std::vector<ColorRef> indexed = Pixels(image);
    ASSERT_EQ(indexed.size(), original.size());
    int worst = 0;
    for (std::size_t i = 0; i < original.size(); ++i) {
      worst = std::max(worst, Distance(original[i], indexed[i]));
    }
    EXPECT_LE(worst, c.tolerance) << c.colours << " colours into " << c.maxColors;
  }
}

TEST(IndexedImage, TwoColoursAreThePaperAndTheInk) {
  Raster page(20, 10);
  page.Fill(Rgb(255, 255, 255));
  page.FillRect(2, 2, 18, 4, Rgb(0, 0, 0));
  page.FillRect(2, 4, 18, 5, Rgb(60, 60, 60));  // an anti-aliased edge
  page.FillRect(2, 5, 18, 6, Rgb(200, 200, 200));
  // The two grey rows must join either paper or ink; the test only requires white paper and dark
  // ink that is distinct from it.
  const IndexedImage image = ToIndexedImage(page, 2);
  ASSERT_EQ(image.palette.size(), 2u);
  EXPECT_EQ(image.palette[image.indices[0]], Rgb(255, 255, 255));
  // 2 * 20 + 2 is pixel (2, 2) of the 20-wide page in row-major order, inside the black band.
  const ColorRef ink = image.palette[image.indices[2 * 20 + 2]];
  EXPECT_LT(RedOf(ink), 100);
  EXPECT_NE(image.indices[0], image.indices[2 * 20 + 2]);
}

}  // namespace
}  // namespace folio
