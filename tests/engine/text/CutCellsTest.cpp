/*
 * Checks the notes CutCellsHints returns when a row's last cell or a page's last row runs past the
 * picture's edge. Each note says how many pixels are cut. It also names the picture width or
 * height that would hold the text, and the offsets that would. Each case starts from
 * DefaultBookSettings and changes only the fields it names. The expected notes come in order: the
 * horizontal edge first, then the vertical one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/settings/BookDefaults.h"
#include "engine/text/CutCells.h"

namespace folio {
namespace {

using ::testing::ElementsAreArray;

TEST(CutCells, TellsWhichEdgeCutsCellsByHowMuchAndWhatHoldsThem) {
  // The offsets are pixels from the picture's left and top edges. A negative offset pushes the
  // first column or row outside the picture.
  struct Case {
    const char* what;
    std::int32_t width, height, fontHeight, offsetX, offsetY;
    std::vector<std::string> hints;
  };
  // As the hints expect, 240 is twenty 12-pixel cells exactly, so an offset of 3 leaves 3 pixels
  // out and 243 would hold them. At 241 only 2 pixels are out, and offsets 0 to 1 fit. An offset
  // of 15 is more than a cell, so a wider picture would only take another cell; only offsets 0 to
  // 10 are offered. At 2000 wide, 125 cells of 16 fill the width, and 2003 is not offered. A
  // picture of 20 by 20 holds no 40-pixel cell, so no note is given.
  const std::vector<Case> cases = {
      {"the defaults fit", 176, 224, -12, 3, 3, {}},
      {"a phone's 240 × 320: the last column",
       240,
       320,
       -12,
       3,
       3,
       {"注意：每行最后一个字有 3 像素落在图片右边之外；图片宽度改为 243 像素或文字左边距改为 0 "
        "可以放下。"}},
      {"240 × 240: the last column and the bottom row",
       240,
       240,
       12,  // a cell height lays out as the character height
       3,
       3,
       {"注意：每行最后一个字有 3 像素落在图片右边之外；图片宽度改为 243 像素或文字左边距改为 0 "
        "可以放下。",
        "注意：每页最后一行字有 3 像素落在图片下边之外；图片高度改为 243 像素或文字上边距改为 0 "
        "可以放下。"}},
      {"a pixel to spare, not enough",
       241,
       224,
       -12,
       3,
       3,
       {"注意：每行最后一个字有 2 像素落在图片右边之外；图片宽度改为 243 像素或文字左边距改为 0 到 "
        "1 "
        "可以放下。"}},
      {"offsets of exactly the pixels to spare", 250, 224, -12, 10, 8, {}},
      {"an offset of a cell or more: no width holds the row",
       250,
       224,
       -12,
       15,
       3,
       {"注意：每行最后一个字有 5 像素落在图片右边之外；文字左边距改为 0 到 10 可以放下。"}},
      {"the width that would hold it is beyond the largest picture",
       2000,
       230,
       -16,
       3,
       3,
       {"注意：每行最后一个字有 3 像素落在图片右边之外；文字左边距改为 0 可以放下。"}},
      {"negative offsets cut the first column and row",
       176,
       224,
       -12,
       -3,
       -100,
       {"注意：每行第一个字有 3 像素落在图片左边之外；文字左边距改为 0 可以放下。",
        "注意：每页第一行字有 100 像素落在图片上边之外；文字上边距改为 0 可以放下。"}},
      {"no whole cell: refused elsewhere, no hint", 20, 20, -40, 3, 3, {}},
  };
  for (const Case& c : cases) {
    BookSettings settings = DefaultBookSettings();
    settings.imageWidth = c.width;
    settings.imageHeight = c.height;
    settings.fontSpec.lfHeight = c.fontHeight;
    settings.textOffsetX = c.offsetX;
    settings.textOffsetY = c.offsetY;
    // ElementsAreArray also compares order and count, so a stray extra note fails the case. The
    // case's label goes into any failure message.
    EXPECT_THAT(CutCellsHints(settings), ElementsAreArray(c.hints)) << c.what;
  }
}

// The cells and rows are counted with the spacing between them, but none
// after the last.
TEST(CutCells, CountTheSpacingBetweenCellsButNotAfterTheLast) {
  struct Case {
    const char* what;
    std::int32_t width, height, lineSpacing, charSpacing, offsetX, offsetY;
    std::vector<std::string> hints;
  };
  // Three 12-pixel cells and two gaps of 2 take 36 + 4 = 40 pixels. Fourteen rows with a spacing
  // of 4 take 168 + 52 = 220 pixels, leaving 4 in 224. An offset of 6 therefore puts 2 pixels out,
  // and a height of 226 would hold them.
  const std::vector<Case> cases = {
      {"three cells and two gaps of 2 exactly fill 40 pixels", 40, 40, 2, 2, 0, 0, {}},
      {"an offset pushes the last cell out",
       40,
       40,
       2,
       2,
       1,
       0,
       {"注意：每行最后一个字有 1 像素落在图片右边之外；图片宽度改为 41 像素或文字左边距改为 0 "
        "可以放下。"}},
      {"14 rows 16 pixels apart take 220 pixels, not 224", 176, 224, 4, 0, 3, 4, {}},
      {"an offset of 6 pushes the last row out by 2",
       176,
       224,
       4,
       0,
       3,
       6,
       {"注意：每页最后一行字有 2 像素落在图片下边之外；图片高度改为 226 像素或文字上边距改为 0 到 "
        "4 可以放下。"}},
  };
  for (const Case& c : cases) {
    BookSettings settings = DefaultBookSettings();
    settings.imageWidth = c.width;
    settings.imageHeight = c.height;
    settings.lineSpacing = c.lineSpacing;
    settings.charSpacing = c.charSpacing;
    settings.textOffsetX = c.offsetX;
    settings.textOffsetY = c.offsetY;
    EXPECT_THAT(CutCellsHints(settings), ElementsAreArray(c.hints)) << c.what;
  }
}

// A vertical book's columns run out at the left edge and its cells at the
// bottom one; the hints say so, and name the right offset for the first.
TEST(CutCells, AVerticalBookSpeaksOfTheLeftAndBottomEdges) {
  BookSettings settings = DefaultBookSettings();
  // In a vertical book the last column runs out at the left edge, and textOffsetX is reported as
  // the right offset.
  settings.vertical = true;
  settings.imageWidth = 240;
  settings.imageHeight = 240;
  EXPECT_THAT(CutCellsHints(settings),
              ElementsAreArray({"注意：每页最后一列字有 3 像素落在图片左边之外；图片宽度改为 243 "
                                "像素或文字右边距改为 0 可以放下。",
                                "注意：每列最后一个字有 3 像素落在图片下边之外；图片高度改为 243 "
                                "像素或文字上边距改为 0 可以放下。"}));
  settings.imageWidth = 176;
  settings.imageHeight = 224;
  EXPECT_TRUE(CutCellsHints(settings).empty());
  // A negative offset here pushes the first column past the right edge, so only offset 0 is
  // offered.
  settings.textOffsetX = -2;
  EXPECT_THAT(CutCellsHints(settings),
              ElementsAreArray({"注意：每页第一列字有 2 像素落在图片右边之外；文字右边距改为 0 "
                                "可以放下。"}));
}

}  // namespace
}  // namespace folio
