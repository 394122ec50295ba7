#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tiff.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/image/ImageEncoder.h"
#include "support/ImageDecoders.h"

namespace folio {
namespace {

using test::Compare;
using test::Difference;
using ::testing::HasSubstr;

constexpr ColorRef kPaper = Rgb(250, 240, 200);
constexpr ColorRef kInk = Rgb(20, 40, 160);

ColorRef Blend(ColorRef from, ColorRef to, int level, int levels) {
  const auto mix = [&](std::uint8_t a, std::uint8_t b) {
    return std::uint8_t(a + (b - a) * level / levels);
  };
  return Rgb(mix(RedOf(from), RedOf(to)), mix(GreenOf(from), GreenOf(to)),
             mix(BlueOf(from), BlueOf(to)));
}

// A page as the renderer makes one: paper, ink strokes in 12-pixel cells with
// grey-level edges between the two colours, and marks in two corners that
// show a swapped channel or a flipped picture.
Raster StrokesPage(int width, int height, ColorRef paper, ColorRef ink) {
  Raster page(width, height, paper);
  for (int top = 3; top + 12 <= height; top += 12) {
    for (int left = 3; left + 12 <= width; left += 12) {
      const int seed = left * 7 + top * 13;
      page.FillRect(left + 1, top + 2 + seed % 7, left + 11, top + 3 + seed % 7, ink);
      page.FillRect(left + 2 + seed % 5, top + 1, left + 3 + seed % 5, top + 11, ink);
      page.FillRect(left + 3 + seed % 5, top + 1, left + 4 + seed % 5, top + 11,
                    Blend(ink, paper, seed % 8, 8));
    }
  }
  return page;
}

Raster TextPage(int width, int height) {
  Raster page = StrokesPage(width, height, kPaper, kInk);
  page.SetPixel(0, 0, Rgb(255, 0, 0));
  page.SetPixel(width - 1, height - 1, Rgb(0, 255, 0));
  return page;
}

// The number of colour components in a baseline JPEG's frame header.
int JpegComponents(const ImageBytes& jpeg) {
  for (std::size_t i = 0; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) return jpeg[i + 9];
  }
  return 0;
}

struct Codec {
  const char* name;
  Result<ImageBytes> (*encode)(const Raster&);
  std::optional<Raster> (*decode)(test::Bytes, std::string*);
};

const Codec kLosslessCodecs[] = {
    {"BMP", EncodeBmp, test::DecodeBmp},
    {"GIF", EncodeGif, test::DecodeGif},
    {"TIFF", EncodeTiff, test::DecodeTiff},
    {"PNG", EncodePng, test::DecodePng},
};

std::optional<Raster> RoundTrip(const Codec& codec, const Raster& raster) {
  const Result<ImageBytes> bytes = codec.encode(raster);
  if (!bytes) {
    ADD_FAILURE() << codec.name << ": " << bytes.GetError().message;
    return std::nullopt;
  }
  std::string why;
  std::optional<Raster> decoded = codec.decode(*bytes, &why);
  if (!decoded) ADD_FAILURE() << codec.name << " does not decode: " << why;
  return decoded;
}

struct Size {
  int width, height;
};

// Widths that leave every remainder of a 3-byte pixel row against 4-byte
// row alignment, and a page of the default size.
const Size kSizes[] = {{1, 1}, {2, 3}, {3, 2}, {4, 1}, {21, 20}, {176, 224}};

TEST(ImageEncoder, LosslessFormatsGiveBackEveryPixel) {
  for (const Codec& codec : kLosslessCodecs) {
    for (const Size size : kSizes) {
      const Raster page = TextPage(size.width, size.height);
      const std::optional<Raster> back = RoundTrip(codec, page);
      if (!back) continue;
      ASSERT_EQ(back->Width(), size.width) << codec.name;
      ASSERT_EQ(back->Height(), size.height) << codec.name;
      EXPECT_EQ(Compare(page, *back).largest, 0)
          << codec.name << " " << size.width << "x" << size.height;
    }
  }
}

// Pages of every kind of palette the indexed formats choose between, each
// colour in runs of three that come back after the others, at sizes whose
// rows end in the middle of a byte of 4-bit samples.
struct Swatches {
  const char* name;
  std::vector<ColorRef> colours;
};

std::vector<ColorRef> Greys(int count) {
  std::vector<ColorRef> greys;
  for (int i = 0; i < count; ++i) {
    const auto level = std::uint8_t(count == 1 ? 0 : i * 255 / (count - 1));
    greys.push_back(Rgb(level, level, level));
  }
  return greys;
}

std::vector<ColorRef> Colours(int count) {
  std::vector<ColorRef> colours;
  for (int i = 0; i < count; ++i) {
    colours.push_back(
        Rgb(std::uint8_t(i * 37), std::uint8_t(i * 11), std::uint8_t(i * 3 + i / 256 * 101)));
  }
  return colours;
}

const Swatches kSwatches[] = {
    {"black and white", Greys(2)}, {"ink on paper", {kPaper, kInk}},
    {"5 greys", Greys(5)},         {"16 colours", Colours(16)},
    {"17 colours", Colours(17)},   {"200 greys", Greys(200)},
    {"256 greys", Greys(256)},     {"256 colours", Colours(256)},
    {"257 colours", Colours(257)}, {"3000 colours", Colours(3000)},
};

Raster SwatchPage(const std::vector<ColorRef>& colours, Size size) {
  Raster page(size.width, size.height);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const std::size_t i = std::size_t(y) * std::size_t(size.width) + std::size_t(x);
      page.SetPixel(x, y, colours[i / 3 % colours.size()]);
    }
  }
  return page;
}

// The last is the first size that holds every colour of the largest set.
const Size kSwatchSizes[] = {{1, 1}, {7, 3}, {33, 31}, {127, 75}};

void ExpectSwatchesComeBack(const Codec& codec, std::size_t mostColours) {
  for (const Swatches& swatches : kSwatches) {
    if (swatches.colours.size() > mostColours) continue;
    for (const Size size : kSwatchSizes) {
      const Raster page = SwatchPage(swatches.colours, size);
      const std::optional<Raster> back = RoundTrip(codec, page);
      if (!back) continue;
      ASSERT_EQ(back->Width(), size.width) << codec.name;
      ASSERT_EQ(back->Height(), size.height) << codec.name;
      EXPECT_EQ(Compare(page, *back).largest, 0)
          << codec.name << " " << swatches.name << " " << size.width << "x" << size.height;
    }
  }
}

TEST(ImageEncoder, GifGivesBackEveryPaletteItHolds) {
  ExpectSwatchesComeBack({"GIF", EncodeGif, test::DecodeGif}, 256);
}

TEST(ImageEncoder, TiffGivesBackEveryPixelOfEveryPalette) {
  ExpectSwatchesComeBack({"TIFF", EncodeTiff, test::DecodeTiff}, SIZE_MAX);
}

// Noise makes a new string at nearly every pixel, so the 4096 codes run out
// and the compressor starts over several times, at every code width.
TEST(ImageEncoder, GifGivesBackNoiseThatFillsTheCodeTable) {
  for (const std::size_t colours : {2u, 16u, 256u}) {
    const std::vector<ColorRef> palette = Colours(int(colours));
    Raster page(301, 203);
    std::uint32_t seed = 12345;
    for (int y = 0; y < page.Height(); ++y) {
      for (int x = 0; x < page.Width(); ++x) {
        seed = seed * 1103515245 + 12345;
        page.SetPixel(x, y, palette[(seed >> 16) % colours]);
      }
    }
    const std::optional<Raster> back = RoundTrip({"GIF", EncodeGif, test::DecodeGif}, page);
    ASSERT_TRUE(back) << colours;
    EXPECT_EQ(Compare(page, *back).largest, 0) << colours << " colours";
  }
}

// The value a TIFF directory entry holds in place (one short or long), of the
// little-endian file libtiff writes here; -1 when the tag is missing.
long TiffTag(const ImageBytes& tiff, std::uint16_t tag) {
  const auto at = [&](std::size_t offset, int bytes) {
    long value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | tiff.at(offset + std::size_t(i));
    return value;
  };
  if (tiff.size() < 8 || tiff[0] != 'I' || tiff[1] != 'I') return -1;
  const auto directory = std::size_t(at(4, 4));
  const long entries = at(directory, 2);
  for (long i = 0; i < entries; ++i) {
    const std::size_t entry = directory + 2 + 12 * std::size_t(i);
    if (at(entry, 2) != tag) continue;
    constexpr long kShort = 3;
    return at(entry + 8, at(entry + 2, 2) == kShort ? 2 : 4);
  }
  return -1;
}

// Fewer bits for LZW to go through, in forms baseline readers take: a
// palette of 4 or 8 bits, 8-bit grey, else 8-bit RGB.
TEST(ImageEncoder, TiffStoresThePageInTheFewestBitsThatHoldIt) {
  struct Case {
    const char* name;
    std::vector<ColorRef> colours;
    long photometric, bitsPerSample, samplesPerPixel;
  } cases[] = {
      {"black and white", Greys(2), PHOTOMETRIC_PALETTE, 4, 1},
      {"16 colours", Colours(16), PHOTOMETRIC_PALETTE, 4, 1},
      {"17 colours", Colours(17), PHOTOMETRIC_PALETTE, 8, 1},
      {"256 colours", Colours(256), PHOTOMETRIC_PALETTE, 8, 1},
      {"200 greys", Greys(200), PHOTOMETRIC_MINISBLACK, 8, 1},
      {"257 colours", Colours(257), PHOTOMETRIC_RGB, -1, 3},
  };
  for (const Case& c : cases) {
    const Result<ImageBytes> tiff = EncodeTiff(SwatchPage(c.colours, {33, 31}));
    ASSERT_TRUE(tiff) << c.name;
    EXPECT_EQ(TiffTag(*tiff, TIFFTAG_PHOTOMETRIC), c.photometric) << c.name;
    EXPECT_EQ(TiffTag(*tiff, TIFFTAG_SAMPLESPERPIXEL), c.samplesPerPixel) << c.name;
    if (c.samplesPerPixel == 1) {
      EXPECT_EQ(TiffTag(*tiff, TIFFTAG_BITSPERSAMPLE), c.bitsPerSample) << c.name;
    }
    EXPECT_EQ(TiffTag(*tiff, TIFFTAG_COMPRESSION), COMPRESSION_LZW) << c.name;
    EXPECT_EQ(TiffTag(*tiff, TIFFTAG_COLORMAP) != -1, c.photometric == PHOTOMETRIC_PALETTE)
        << c.name;
  }
}

TEST(ImageEncoder, JpegStaysCloseToThePage) {
  const Codec jpeg{"JPEG", EncodeJpeg, test::DecodeJpeg};
  for (const Size size : kSizes) {
    const Raster page = TextPage(size.width, size.height);
    const std::optional<Raster> back = RoundTrip(jpeg, page);
    if (!back) continue;
    ASSERT_EQ(back->Width(), size.width);
    ASSERT_EQ(back->Height(), size.height);
    // Ringing around the strokes costs a few levels; a swapped channel or a
    // wrong row stride costs tens.
    EXPECT_LT(Compare(page, *back).mean, 8.0) << size.width << "x" << size.height;
  }
}

TEST(ImageEncoder, LargeOddSizedPages) {
  const Raster page = TextPage(1999, 2001);
  for (const Codec& codec : {kLosslessCodecs[0], kLosslessCodecs[2], kLosslessCodecs[3]}) {
    const std::optional<Raster> back = RoundTrip(codec, page);
    if (back) {
      EXPECT_EQ(Compare(page, *back).largest, 0) << codec.name;
    }
  }
  const std::optional<Raster> jpeg = RoundTrip({"JPEG", EncodeJpeg, test::DecodeJpeg}, page);
  if (jpeg) {
    EXPECT_LT(Compare(page, *jpeg).mean, 8.0);
  }
}

TEST(ImageEncoder, GifWithMoreThan256ColoursComesBackClose) {
  // A smooth wash of 3072 colours, as a coloured background would be.
  Raster page(64, 48);
  for (int y = 0; y < page.Height(); ++y) {
    for (int x = 0; x < page.Width(); ++x) {
      page.SetPixel(x, y, Rgb(std::uint8_t(x * 4), std::uint8_t(y * 5), std::uint8_t(x + y)));
    }
  }
  const std::optional<Raster> back = RoundTrip({"GIF", EncodeGif, test::DecodeGif}, page);
  ASSERT_TRUE(back);
  const Difference difference = Compare(page, *back);
  EXPECT_LT(difference.mean, 3.0);
  EXPECT_LT(difference.largest, 16);
}

// The bit depth and colour type in a PNG's header, which comes first.
struct PngForm {
  int bitDepth;
  int colourType;  // 0 grey, 2 RGB, 3 palette
  bool operator==(const PngForm&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PngForm& form) {
  return out << form.bitDepth << "-bit, colour type " << form.colourType;
}

PngForm PngFormOf(const ImageBytes& png) { return {png.at(24), png.at(25)}; }

TEST(ImageEncoder, FileDetails) {
  const Raster page = TextPage(21, 20);
  const Result<ImageBytes> gif = EncodeGif(page);
  ASSERT_TRUE(gif);
  EXPECT_EQ(std::string(gif->begin(), gif->begin() + 6), "GIF89a");

  // Paper, ink, the edges' blends and two marks: 4-bit palette indices, the
  // palette right after the header.
  const Result<ImageBytes> png = EncodePng(page);
  ASSERT_TRUE(png);
  EXPECT_EQ(PngFormOf(*png), (PngForm{4, 3}));
  EXPECT_EQ(std::string(png->begin() + 37, png->begin() + 41), "PLTE");
}

// Pixel (x, y) gets colour (x + y * width) % count, so that every colour
// shows once the raster has as many pixels.
enum class ColourKind { kGrey, kOwnBlue, kSharedBlue };

ColorRef NthColour(ColourKind kind, int n, int count) {
  switch (kind) {
    case ColourKind::kGrey: {
      const auto level = std::uint8_t(count > 1 ? n * 255 / (count - 1) : 128);
      return Rgb(level, level, level);
    }
    case ColourKind::kOwnBlue:  // no two colours with the same blue byte
      return Rgb(200, std::uint8_t(n * 7), std::uint8_t(n));
    case ColourKind::kSharedBlue:  // every colour with the same blue byte
      return Rgb(std::uint8_t(n), std::uint8_t(n / 256 * 40 + 10), 90);
  }
  return 0;
}

Raster ColourCycle(int width, int height, int count, ColourKind kind) {
  Raster raster(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      raster.SetPixel(x, y, NthColour(kind, (x + y * width) % count, count));
  }
  return raster;
}

struct PngCase {
  const char* name;
  Raster raster;
  PngForm form;
};

std::vector<PngCase> PngCases() {
  Raster blackOnWhite(13, 9, Rgb(255, 255, 255));
  blackOnWhite.FillRect(2, 3, 11, 5, Rgb(0, 0, 0));
  // Told apart by their blue bytes down to the last row, where a third
  // colour shares the paper's.
  Raster lateClash(17, 15, Rgb(250, 240, 200));
  lateClash.FillRect(3, 3, 12, 9, Rgb(20, 40, 160));
  lateClash.SetPixel(16, 14, Rgb(0, 0, 200));
  std::vector<PngCase> cases;
  cases.push_back({"1x1", Raster(1, 1, Rgb(12, 34, 56)), {1, 3}});
  cases.push_back({"black on white, odd width", std::move(blackOnWhite), {1, 3}});
  cases.push_back({"2 colours", ColourCycle(9, 4, 2, ColourKind::kOwnBlue), {1, 3}});
  cases.push_back({"2 colours, one blue", ColourCycle(11, 3, 2, ColourKind::kSharedBlue), {1, 3}});
  cases.push_back({"3 greys", ColourCycle(7, 3, 3, ColourKind::kGrey), {2, 3}});
  cases.push_back(
      {"4 colours, a row ending mid-byte", ColourCycle(5, 5, 4, ColourKind::kOwnBlue), {2, 3}});
  cases.push_back({"5 colours", ColourCycle(3, 3, 5, ColourKind::kSharedBlue), {4, 3}});
  cases.push_back({"16 greys", ColourCycle(17, 9, 16, ColourKind::kGrey), {4, 3}});
  cases.push_back({"blue bytes clash in the last row", std::move(lateClash), {2, 3}});
  cases.push_back({"17 greys", ColourCycle(19, 7, 17, ColourKind::kGrey), {8, 0}});
  cases.push_back({"256 greys", ColourCycle(33, 9, 256, ColourKind::kGrey), {8, 0}});
  cases.push_back({"17 colours", ColourCycle(5, 7, 17, ColourKind::kOwnBlue), {8, 3}});
  cases.push_back({"256 colours", ColourCycle(31, 9, 256, ColourKind::kOwnBlue), {8, 3}});
  cases.push_back(
      {"256 colours, one blue", ColourCycle(17, 16, 256, ColourKind::kSharedBlue), {8, 3}});
  cases.push_back({"257 colours", ColourCycle(23, 17, 257, ColourKind::kSharedBlue), {8, 2}});
  cases.push_back({"300 colours", ColourCycle(25, 13, 300, ColourKind::kSharedBlue), {8, 2}});
  return cases;
}

// Each page in the fewest bits a pixel that keep its colours, and back
// exactly, through libpng.
TEST(ImageEncoder, PngTakesTheSmallestLosslessForm) {
  for (const PngCase& c : PngCases()) {
    const Result<ImageBytes> png = EncodePng(c.raster);
    ASSERT_TRUE(png) << c.name;
    EXPECT_EQ(PngFormOf(*png), c.form) << c.name;
    std::string why;
    const std::optional<Raster> back = test::DecodePng(*png, &why);
    ASSERT_TRUE(back) << c.name << ": " << why;
    ASSERT_EQ(back->Width(), c.raster.Width()) << c.name;
    ASSERT_EQ(back->Height(), c.raster.Height()) << c.name;
    EXPECT_EQ(Compare(c.raster, *back).largest, 0) << c.name;
  }
}

// Grey text on grey paper needs one channel, and gets it; a single coloured
// pixel needs all three, or in PNG a palette of them. (PNG writes a page of
// at most 16 colours as palette indices, so this one has a ramp of greys.)
TEST(ImageEncoder, APageWithoutColourIsWrittenInOneChannel) {
  Raster grey = StrokesPage(40, 30, Rgb(255, 255, 255), Rgb(60, 60, 60));
  for (int x = 0; x < 40; ++x)
    grey.SetPixel(x, 0, Rgb(std::uint8_t(6 * x), std::uint8_t(6 * x), std::uint8_t(6 * x)));
  ASSERT_TRUE(grey.IsGrey());
  const Result<ImageBytes> greyPng = EncodePng(grey);
  const Result<ImageBytes> greyJpeg = EncodeJpeg(grey);
  ASSERT_TRUE(greyPng && greyJpeg);
  EXPECT_EQ(PngFormOf(*greyPng), (PngForm{8, 0})) << "grey";
  EXPECT_EQ(JpegComponents(*greyJpeg), 1);
  const std::optional<Raster> back = test::DecodePng(*greyPng);
  ASSERT_TRUE(back);
  EXPECT_EQ(Compare(grey, *back).largest, 0);
  const std::optional<Raster> backJpeg = test::DecodeJpeg(*greyJpeg);
  ASSERT_TRUE(backJpeg);
  EXPECT_LT(Compare(grey, *backJpeg).mean, 8.0);

  grey.SetPixel(39, 29, Rgb(255, 255, 254));
  ASSERT_FALSE(grey.IsGrey());
  EXPECT_EQ(PngFormOf(*EncodePng(grey)), (PngForm{8, 3})) << "palette";
  EXPECT_EQ(JpegComponents(*EncodeJpeg(grey)), 3);
}

TEST(ImageEncoder, SamePageSameBytes) {
  const Raster page = TextPage(40, 30);
  for (const ImageFormat format : {ImageFormat::kBmp, ImageFormat::kJpeg, ImageFormat::kGif,
                                   ImageFormat::kTiff, ImageFormat::kPng}) {
    const Result<ImageBytes> first = EncodeImage(page, format);
    const Result<ImageBytes> second = EncodeImage(page, format);
    ASSERT_TRUE(first && second) << ImageFormatName(format);
    EXPECT_EQ(*first, *second) << ImageFormatName(format);
  }
}

TEST(ImageEncoder, TooWideForTheFormatFailsWithTheReason) {
  const Raster wide(65536, 1);
  const Result<ImageBytes> jpeg = EncodeJpeg(wide);
  ASSERT_FALSE(jpeg);
  EXPECT_THAT(jpeg.GetError().message, HasSubstr("JPEG"));
  EXPECT_THAT(jpeg.GetError().message, HasSubstr("65500"));

  const Result<ImageBytes> gif = EncodeGif(wide);
  ASSERT_FALSE(gif);
  EXPECT_THAT(gif.GetError().message, HasSubstr("GIF"));
  EXPECT_THAT(gif.GetError().message, HasSubstr("65535"));
}

}  // namespace
}  // namespace folio
