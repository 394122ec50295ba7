#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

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

bool Inked(const Raster& raster, int x, int y) { return raster.PixelAt(x, y) != kWhite; }

// Faces whose advances differ from the cell: WenQuanYi Bitmap Song's
// proportional ASCII, the Latin-1 symbols of the A1 row (° · ×) and the
// dashes in every face.
const FaceCase kFaces[] = {
    {"宋体", 12}, {"AR PL UMing CN", 20}, {"黑体", 16}, {"楷体", 24}, {"宋体", 32}};

// A row of characters whose widths in these faces are anything but a cell.
const std::string kRaggedRow = Utf8ToCp936("“甲”（乙）《丙》…—°·×§gy.:`|Wil，。！“ABC”");

// Every character's ink lies in the columns its bytes give it, and is the
// same as when it stands alone there: the row keeps the grid, whatever the
// font's advances.
TEST(TextDrawing, EveryCharacterKeepsItsCellWhateverTheFontsAdvance) {
  for (const FaceCase& c : kFaces) {
    const auto face = Open(c);
    ASSERT_TRUE(face) << c.name;
    const int cell = c.pixels;
    const int width = cell * int(kRaggedRow.size()) / 2 + 2 * cell;
    Raster row(width, 3 * cell, kWhite);
    DrawTextRow(row, cell, cell, kRaggedRow, *face, kBlackOnWhite, cell);
    for (const PlacedCharacter& character : Cp936Characters(kRaggedRow)) {
      const std::size_t bytes = character.unit < 0x80 ? 1 : 2;
      std::string alone(kRaggedRow.size(), ' ');
      alone.replace(character.offset, bytes, kRaggedRow.substr(character.offset, bytes));
      Raster single(width, 3 * cell, kWhite);
      DrawTextRow(single, cell, cell, alone, *face, kBlackOnWhite, cell);
      const int left = cell + int(character.offset) * cell / 2;
      const int right = cell + int(character.offset + bytes) * cell / 2;
      for (int y = 0; y < single.Height(); ++y) {
        for (int x = 0; x < width; ++x) {
          const bool inCell = x >= left && x < right;
          ASSERT_FALSE(!inCell && Inked(single, x, y))
              << c.name << " " << c.pixels << ": U+" << std::hex << int(character.unit) << std::dec
              << " inks " << x << "," << y << " outside [" << left << "," << right << ")";
          if (inCell) {
            ASSERT_EQ(row.PixelAt(x, y), single.PixelAt(x, y))
                << c.name << " " << c.pixels << ": U+" << std::hex << int(character.unit);
          }
        }
      }
    }
  }
}

// The ink's columns, [left, right), of a row drawn alone.
std::pair<int, int> InkColumns(const Raster& raster) {
  int left = raster.Width(), right = 0;
  for (int y = 0; y < raster.Height(); ++y) {
    for (int x = 0; x < raster.Width(); ++x) {
      if (!Inked(raster, x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
    }
  }
  return {left, right};
}

// A Latin face of the user's own: its curly quotes are far narrower than a
// cell, and its ideographs come from the installed Chinese fonts.
constexpr char kLatinFontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Opening marks lean toward the character after them, closing marks and
// stops toward the one before, as Chinese books set them, wherever the font
// draws them narrower than a cell.
TEST(TextDrawing, NarrowMarksSitTowardTheCharacterTheyBelongTo) {
  LogFont font = DefaultFontSpec();
  font.lfHeight = -20;
  const auto face = FontFace::Open(font, kLatinFontFile);
  ASSERT_TRUE(face) << face.GetError().message;
  struct Mark {
    const char* text;
    bool towardTheRight;
  };
  for (const Mark& mark : {Mark{"“", true}, Mark{"‘", true}, Mark{"”", false}, Mark{"’", false}}) {
    ASSERT_LT((*face)->GlyphFor(Cp936ToUtf16(Utf8ToCp936(mark.text))[0])->advance, 15)
        << mark.text << " is drawn narrower than its cell in this face";
    Raster raster(60, 60, kWhite);
    DrawTextRow(raster, 20, 20, Utf8ToCp936(mark.text), **face, kBlackOnWhite, 20);
    const auto [left, right] = InkColumns(raster);
    ASSERT_LT(left, right) << mark.text;
    EXPECT_GE(left, 20) << mark.text;
    EXPECT_LE(right, 40) << mark.text;
    if (mark.towardTheRight) {
      EXPECT_GT(left - 20, 40 - right) << mark.text << " stands toward the next character";
    } else {
      EXPECT_LT(left - 20, 40 - right) << mark.text << " stands toward the one before";
    }
  }
}

// The row above keeps every pixel of its ink, however far its descenders and
// brackets reach into the next row's pitch, at every size.
TEST(TextDrawing, NoRowErasesTheInkOfTheRowAbove) {
  const std::string above = Utf8ToCp936("gjpqy()[]|中国书籍gjpqy");
  const std::string below = Utf8ToCp936("“国”（书）籍【中】文字");
  for (const char* name : {"宋体", "黑体", "楷体"}) {
    for (int pixels = 8; pixels <= 64; pixels += pixels < 24 ? 1 : 8) {
      const auto face = Open({name, pixels});
      ASSERT_TRUE(face);
      const int width = pixels * 16;
      Raster alone(width, 4 * pixels, kWhite), both(width, 4 * pixels, kWhite);
      DrawTextRow(alone, 0, pixels, above, *face, kBlackOnWhite, pixels);
      DrawTextRow(both, 0, pixels, above, *face, kBlackOnWhite, pixels);
      DrawTextRow(both, 0, 2 * pixels, below, *face, kBlackOnWhite, pixels);
      int lost = 0;
      for (int y = 0; y < alone.Height(); ++y) {
        for (int x = 0; x < width; ++x) {
          lost += RedOf(both.PixelAt(x, y)) > RedOf(alone.PixelAt(x, y));
        }
      }
      EXPECT_EQ(lost, 0) << name << " " << pixels << " px: pixels of the row above made lighter";
    }
  }
}

// A glyph overhanging its neighbour keeps the neighbour's ink too: drawn in
// either order, two characters give the same pixels.
TEST(TextDrawing, InkOnlyDarkens) {
  LogFont font = DefaultFontSpec();
  font.lfHeight = -20;
  font.lfItalic = 1;
  const auto face = FontFace::Open(font);
  ASSERT_TRUE(face);
  const std::string first = Utf8ToCp936("国");
  const std::string second = Utf8ToCp936("  国");
  Raster forward(80, 40, kWhite), backward(80, 40, kWhite);
  DrawTextRow(forward, 10, 10, first, **face, kBlackOnWhite, 20);
  DrawTextRow(forward, 10, 10, second, **face, kBlackOnWhite, 20);
  DrawTextRow(backward, 10, 10, second, **face, kBlackOnWhite, 20);
  DrawTextRow(backward, 10, 10, first, **face, kBlackOnWhite, 20);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 80; ++x) ASSERT_EQ(forward.PixelAt(x, y), backward.PixelAt(x, y));
  }
}

// Ink already on the raster, however it was put there, stays wherever it is
// darker than the glyph drawn over it; elsewhere the glyph's ink shows.
TEST(TextDrawing, InkAlreadyThereStaysHoweverItWasWritten) {
  constexpr ColorRef kGrey = Rgb(128, 128, 128);
  // A cross of grey through the glyph's cell, [10, 30) x [10, 30).
  const auto inCross = [](int x, int y) {
    return (y >= 18 && y < 21 && x >= 4 && x < 36) || (x >= 19 && x < 22 && y >= 6 && y < 34);
  };
  const auto eachCrossPixel = [&](const std::function<void(int, int)>& write) {
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        if (inCross(x, y)) write(x, y);
      }
    }
  };
  struct Case {
    const char* name;
    std::function<void(Raster&)> ink;
  };
  const Case cases[] = {
      {"filled rectangles",
       [](Raster& raster) {
         raster.FillRect(4, 18, 36, 21, kGrey);
         raster.FillRect(19, 6, 22, 34, kGrey);
       }},
      {"single pixels",
       [&](Raster& raster) {
         eachCrossPixel([&](int x, int y) { raster.SetPixel(x, y, kGrey); });
       }},
      {"pixels of a row",
       [&](Raster& raster) {
         eachCrossPixel([&](int x, int y) { raster.PixelRow(y)[x] = PixelOf(kGrey); });
       }},
      {"bytes from the first row on",
       [&](Raster& raster) {
         eachCrossPixel([&](int x, int y) {
           std::memset(raster.Row(0) + y * raster.RowBytes() + x * Raster::kBytesPerPixel, 128, 3);
         });
       }},
      {"the whole raster filled",
       [](Raster& raster) {
         raster.Fill(kWhite);
         raster.Fill(kGrey);
       }},
  };
  for (const int pixels : {12, 20}) {  // a bitmap strike and smooth outlines
    LogFont font = DefaultFontSpec();
    font.lfHeight = -pixels;
    const auto face = FontFace::Open(font);
    ASSERT_TRUE(face);
    const std::string text = Utf8ToCp936("国");
    Raster alone(40, 40, kWhite);
    DrawTextRow(alone, 10, 10, text, **face, kBlackOnWhite, 20);
    for (const Case& c : cases) {
      Raster before(40, 40, kWhite), drawn(40, 40, kWhite);
      c.ink(before);
      c.ink(drawn);
      DrawTextRow(drawn, 10, 10, text, **face, kBlackOnWhite, 20);
      for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
          const ColorRef darker = std::min(before.PixelAt(x, y), alone.PixelAt(x, y));
          ASSERT_EQ(drawn.PixelAt(x, y), darker)
              << pixels << " px, " << c.name << ": " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace folio
