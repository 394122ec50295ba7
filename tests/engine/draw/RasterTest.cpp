/*
 * Checks Raster::IsGrey against a pixel-by-pixel test that red, green and blue are equal, over
 * rasters built by each way of writing to them. These are text drawn with DrawTextRow, SetPixel,
 * FillRect, stores through PixelRow, raw bytes through Row, and Fill. Each case first asserts that
 * its pixels really are or are not grey, then that IsGrey gives the same answer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/draw/Raster.h"
#include "engine/draw/TextDrawing.h"
#include "engine/encoding/Cp936Codec.h"
#include "engine/font/FontFace.h"
#include "engine/settings/BookDefaults.h"

namespace folio {
namespace {

constexpr ColorRef kWhite = Rgb(255, 255, 255);
constexpr ColorRef kPaleGrey = Rgb(230, 230, 230);
constexpr ColorRef kDarkGrey = Rgb(40, 40, 40);
constexpr ColorRef kRed = Rgb(200, 30, 40);

// Whether every pixel is grey, read pixel by pixel.
bool EveryPixelGrey(const Raster& raster) {
  for (int y = 0; y < raster.Height(); ++y) {
    for (int x = 0; x < raster.Width(); ++x) {
      const ColorRef pixel = raster.PixelAt(x, y);
      if (RedOf(pixel) != GreenOf(pixel) || GreenOf(pixel) != BlueOf(pixel)) return false;
    }
  }
  return true;
}

const FontFace& SmoothFace() {
  // Opened once and kept for every case. A face that fails to open is dereferenced here.
  static const std::shared_ptr<const FontFace> face = [] {
    LogFont font = DefaultFontSpec();
    // At this size the glyph edges are blends of text and paper. Blends of two greys stay grey;
    // blends with red do not.
    font.lfHeight = -20;  // drawn smooth: many levels between the two colours
    return *FontFace::Open(font);
  }();
  return *face;
}

// A page of text drawn in the two colours on a raster filled with the paper.
Raster TextPage(ColorRef text, ColorRef paper) {
  Raster raster(97, 61, paper);
  // The quotes and the descenders of "gy" add more edge pixels where the two colours blend.
  DrawTextRow(raster, 3, 5, Utf8ToCp936("国书gy“中”文"), SmoothFace(), {text, paper}, 20);
  DrawTextRow(raster, 3, 25, Utf8ToCp936("甄士隐梦幻识通灵"), SmoothFace(), {text, paper}, 20);
  return raster;
}

// Whether a raster is grey is known without reading it only as long as
// every write says what it writes; any write of a colour, by whatever way,
// makes it not grey.
TEST(Raster, IsGreyAnswersForEveryPixelHoweverItWasWritten) {
  struct Case {
    const char* name;
    std::function<Raster()> make;
    bool grey;
  };
  const Case cases[] = {
      {"grey text on grey paper", [] { return TextPage(kDarkGrey, kPaleGrey); }, true},
      {"coloured text", [] { return TextPage(kRed, kWhite); }, false},
      {"grey text on coloured paper", [] { return TextPage(kDarkGrey, kRed); }, false},
      {"grey text on paper of another colour than the fill",
       [] {
         Raster raster(40, 30, kWhite);
         // The raster is filled white, but the text blends toward red paper, so its edge pixels
         // come out coloured.
         DrawTextRow(raster, 2, 2, Utf8ToCp936("国"), SmoothFace(), {kDarkGrey, kRed}, 20);
         return raster;
       },
       false},
      {"grey page, one pixel set in colour",
       [] {
         Raster raster = TextPage(kDarkGrey, kPaleGrey);
         // The bottom-right pixel of the 97 × 61 raster, off grey by one in blue only.
         raster.SetPixel(96, 60, Rgb(255, 255, 254));
         return raster;
       },
       false},
      {"grey page, one pixel set in grey",
       [] {
         Raster raster = TextPage(kDarkGrey, kPaleGrey);
         raster.SetPixel(0, 0, Rgb(7, 7, 7));
         return raster;
       },
       true},
      {"grey page, a rectangle filled in colour",
       [] {
         Raster raster = TextPage(kDarkGrey, kPaleGrey);
         raster.FillRect(10, 10, 12, 11, kRed);
         return raster;
       },
       false},
      {"grey page, a colour written into a row",
       [] {
         Raster raster = TextPage(kDarkGrey, kPaleGrey);
         raster.PixelRow(30)[50] = PixelOf(kRed);
         return raster;
       },
       false},
      {"grey page, a colour written bytewise past the first row",
       [] {
         Raster raster = TextPage(kDarkGrey, kPaleGrey);
         // Reaches row 20 through row 0's pointer and sets one channel of a pixel in the pale-grey
         // paper to 1, so that pixel is no longer grey.
         raster.Row(0)[raster.RowBytes() * 20 + 2] = 1;
         return raster;
       },
       false},
      {"coloured page filled grey again",
       [] {
         Raster raster = TextPage(kRed, kWhite);
         // A whole fill replaces every coloured pixel, so the raster is grey again.
         raster.Fill(kPaleGrey);
         return raster;
       },
       true},
      {"colour filled over a whole page, then its text",
       [] {
         Raster raster = TextPage(kDarkGrey, kPaleGrey);
         raster.Fill(kRed);
         // The red fill stays wherever the new glyph leaves paper, so the raster stays coloured.
         DrawTextRow(raster, 3, 5, Utf8ToCp936("国"), SmoothFace(), {kDarkGrey, kPaleGrey}, 20);
         return raster;
       },
       false},
  };
  for (const Case& c : cases) {
    const Raster raster = c.make();
    // Asserted first, so a case that doesn't show its claim fails here rather than as a wrong
    // IsGrey.
    ASSERT_EQ(EveryPixelGrey(raster), c.grey) << c.name << ": the case shows what it says";
    EXPECT_EQ(raster.IsGrey(), c.grey) << c.name;
  }
}

}  // namespace
}  // namespace folio
