#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/draw/PageDrawing.h"
#include "engine/draw/TextDrawing.h"
#include "engine/encoding/Cp936Codec.h"
#include "engine/font/FontFace.h"
#include "engine/image/ImageEncoder.h"
#include "engine/image/IndexedImage.h"
#include "engine/layout/PageLayout.h"
#include "engine/settings/BookDefaults.h"
#include "engine/text/Clusters.h"
#include "support/ChildProcess.h"
#include "support/ImageDecoders.h"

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
  int pixels = 0;    // that are not the paper
  int coloured = 0;  // whose green and blue differ
  int outside = 0;   // left or right of [left, right)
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

// Reads each page file of the folder with Pillow and prints, per file, the
// largest and the mean difference of its pixels from the page's own, which
// the folder holds as page.ppm.
constexpr char kPillowCompare[] = R"(
import sys, pathlib
from PIL import Image, ImageChops, ImageStat
folder = pathlib.Path(sys.argv[1])
page = Image.open(folder / 'page.ppm').convert('RGB')
for name in sys.argv[2:]:
    image = Image.open(folder / name)
    difference = ImageChops.difference(image.convert('RGB'), page)
    largest = max(high for low, high in difference.getextrema())
    mean = sum(ImageStat.Stat(difference).mean) / 3
    print(name, image.mode, largest, round(mean, 3))
)";

void WritePpm(const Raster& raster, const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary);
  out << "P6\n" << raster.Width() << " " << raster.Height() << "\n255\n";
  for (int y = 0; y < raster.Height(); ++y) {
    for (int x = 0; x < raster.Width(); ++x) {
      const ColorRef c = raster.PixelAt(x, y);
      out << char(RedOf(c)) << char(GreenOf(c)) << char(BlueOf(c));
    }
  }
}

// A page whose emoji bring it past 256 colours is written in every format;
// Pillow, a reader that is not ours, reads each back: the lossless ones
// pixel for pixel, GIF through a palette cut down to 256 colours that keeps
// the paper and stays close to the rest.
TEST(ClusterDrawing, APageWithColourEmojiIsWrittenInEveryFormat) {
  BookSettings settings = DefaultBookSettings();
  settings.textColor = Rgb(20, 40, 160);
  settings.backgroundColor = Rgb(250, 240, 200);
  const auto layout = ComputePageLayout(settings);
  const auto face = FontFace::Open(settings.fontSpec);
  ASSERT_TRUE(layout && face);
  ClusterList clusters;
  std::string row = Utf8ToCp936("红楼梦");
  for (const char* c : {"🍎", "😀", "🇨🇳", "👨‍👩‍👧‍👦", "🌈", "🐼", "🎉", "𠀀"}) {
    clusters.Add(c);
    row += Wide();
  }
  const std::vector<std::string_view> rows(4, row);
  ClusterList all;
  for (int r = 0; r < 4; ++r) {
    for (std::size_t i = 0; i < clusters.Size(); ++i) all.Add(clusters[i]);
  }
  const Raster page = DrawPage(rows, settings, *layout, **face, {&all, 0});
  ASSERT_FALSE(ToExactIndexedImage(page, 256)) << "the page should hold more than 256 colours";

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("emoji-page-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  WritePpm(page, folder / "page.ppm");
  std::vector<std::string> arguments = {"/usr/bin/python3", "-c", kPillowCompare, folder.string()};
  const struct {
    ImageFormat format;
    const char* name;
    int largest;  // difference allowed, Pillow's reading against the page
  } kFormats[] = {{ImageFormat::kBmp, "page.bmp", 0},
                  {ImageFormat::kPng, "page.png", 0},
                  {ImageFormat::kTiff, "page.tif", 0},
                  {ImageFormat::kGif, "page.gif", 32},
                  {ImageFormat::kJpeg, "page.jpg", 96}};
  for (const auto& f : kFormats) {
    const Result<ImageBytes> bytes = EncodeImage(page, f.format);
    ASSERT_TRUE(bytes) << f.name;
    std::ofstream(folder / f.name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
    arguments.push_back(f.name);
  }
  const std::optional<Raster> gif = test::DecodeGif(*EncodeImage(page, ImageFormat::kGif));
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->PixelAt(0, 0), settings.backgroundColor);
  EXPECT_LT(test::Compare(page, *gif).mean, 2.0);

  const test::ChildProcess::Ended read = test::ChildProcess(arguments, ".", {}).Wait();
  std::filesystem::remove_all(folder);
  ASSERT_EQ(read.status, 0) << read.err;
  std::istringstream lines(read.out);
  for (const auto& f : kFormats) {
    std::string name, mode;
    int largest = -1;
    double mean = -1;
    lines >> name >> mode >> largest >> mean;
    SCOPED_TRACE(name + " " + mode);
    EXPECT_EQ(name, f.name);
    EXPECT_LE(largest, f.largest);
    EXPECT_LT(mean, 2.0);
  }
}

}  // namespace
}  // namespace folio
