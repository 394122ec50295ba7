/*
 * Each preset from DevicePresets() is applied over the default settings, and the tests check the
 * result. They check that the preset's numbers stay in the ranges the settings allow. They check
 * that a page layout can be computed and the cells fit the screen, centred and spaced. They check
 * that DevicePresetOf recognises a picture by its six values, and that names are unique and found
 * by FindDevicePreset in any case.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/font/Font.h"
#include "engine/layout/PageLayout.h"
#include "engine/run/MakeBook.h"
#include "engine/settings/BookDefaults.h"
#include "engine/settings/DevicePresets.h"
#include "engine/text/CutCells.h"

namespace folio {
namespace {

using ::testing::IsEmpty;

// Builds the settings a run would use with the preset: the defaults with a book folder of "book",
// then the preset's values applied over them. DefaultIsTheProgramsOwnPicture compares against the
// defaults with that same folder set.
BookSettings SettingsFor(const DevicePreset& preset) {
  BookSettings settings = DefaultBookSettings();
  settings.bookFolder = "book";
  ApplyDevicePreset(preset, settings);
  return settings;
}

// Whole cells and both margins within the picture, in the limits the wizard
// and the command line hold the fields to, and a run would start.
TEST(DevicePresets, EachFillsItsScreenWithWholeCells) {
  for (const DevicePreset& preset : DevicePresets()) {
    SCOPED_TRACE(std::string(preset.name));
    EXPECT_TRUE(kImageSizeRange.Contains(preset.width));
    EXPECT_TRUE(kImageSizeRange.Contains(preset.height));
    EXPECT_TRUE(kTextOffsetRange.Contains(preset.offsetX));
    EXPECT_TRUE(kTextOffsetRange.Contains(preset.offsetY));
    // Font heights are kept negative, so every check below takes the absolute value as the size of
    // one cell.
    EXPECT_LT(preset.fontHeight, 0);
    const BookSettings settings = SettingsFor(preset);
    const Result<PageLayout> layout = ComputePageLayout(settings);
    ASSERT_TRUE(layout);
    const std::int32_t size = std::abs(preset.fontHeight);
    const std::int32_t rows = layout->rowsPerPage;
    // The cells across and both side margins must fit the width. Spacing comes only between rows,
    // so n rows take n sizes plus n - 1 spacings.
    EXPECT_LE(layout->cellsPerRow * size + 2 * preset.offsetX, preset.width);
    EXPECT_LE(rows * size + (rows - 1) * preset.lineSpacing + 2 * preset.offsetY, preset.height);
    EXPECT_GE(layout->cellsPerRow, 14);
    EXPECT_LE(layout->cellsPerRow, 21);
    EXPECT_THAT(CutCellsHints(settings), IsEmpty());
    const std::optional<SettingsError> refused =
        CheckBookSettings(settings, MakeFont(settings.fontSpec, settings.fontFile));
    EXPECT_FALSE(refused) << refused->message;
  }
}

// Apart from "default", the margins are even: the cells stand in the middle,
// the rows with their spacing between them.
TEST(DevicePresets, CentreTheCellsOnTheScreen) {
  for (const DevicePreset& preset : DevicePresets()) {
    if (preset.name == "default") continue;
    SCOPED_TRACE(std::string(preset.name));
    const std::int32_t size = std::abs(preset.fontHeight);
    const std::int32_t rowPitch = size + preset.lineSpacing;
    // Adding one spacing to the height counts the last row as a full pitch. For example, height
    // 100, size 20 and spacing 8 give 108 / 28 = 3 rows; 100 - 84 + 8 = 24 is left over, so
    // offsetY is 12 on each side.
    const std::int32_t rows = (preset.height + preset.lineSpacing) / rowPitch;
    // The width left after whole cells is split between the two sides. For example, width 100 and
    // size 30 leave 10, so offsetX is 5.
    EXPECT_EQ(preset.offsetX, preset.width % size / 2);
    EXPECT_EQ(preset.offsetY, (preset.height - rows * rowPitch + preset.lineSpacing) / 2);
  }
}

// Rows of the larger screens stand apart by a third to a half of a
// character's height; the program's own picture keeps its touching rows.
TEST(DevicePresets, SpaceTheRowsOfAllButTheDefault) {
  for (const DevicePreset& preset : DevicePresets()) {
    SCOPED_TRACE(std::string(preset.name));
    const std::int32_t size = std::abs(preset.fontHeight);
    if (preset.name == "default") {
      EXPECT_EQ(preset.lineSpacing, 0);
      continue;
    }
    // Together with the next line this keeps the spacing between a third and a half of the size.
    // For size 24 that allows 8 to 12.
    EXPECT_GE(3 * preset.lineSpacing, size);
    EXPECT_LE(2 * preset.lineSpacing, size);
  }
}

TEST(DevicePresets, DefaultIsTheProgramsOwnPicture) {
  const DevicePreset* preset = FindDevicePreset("default");
  ASSERT_NE(preset, nullptr);
  EXPECT_EQ(SettingsFor(*preset).Picture().fontSpec, DefaultBookSettings().fontSpec);
  const BookSettings defaults = DefaultBookSettings();
  // std::tie compares all four numbers at once, and the failure message shows both tuples.
  EXPECT_EQ(std::tie(preset->width, preset->height, preset->offsetX, preset->offsetY),
            std::tie(defaults.imageWidth, defaults.imageHeight, defaults.textOffsetX,
                     defaults.textOffsetY));
  BookSettings expected = defaults;
  expected.bookFolder = "book";
  // Comparing the whole settings shows that applying "default" changes nothing besides what
  // SettingsFor sets itself.
  EXPECT_EQ(SettingsFor(*preset), expected);
}

// A picture is a device's only while it holds all six of its values.
TEST(DevicePresets, APictureIsTheDeviceWhoseValuesItHolds) {
  EXPECT_EQ(DevicePresetOf(DefaultBookSettings().Picture()), FindDevicePreset("default"));
  for (const DevicePreset& preset : DevicePresets()) {
    PictureSettings picture = SettingsFor(preset).Picture();
    EXPECT_EQ(DevicePresetOf(picture), &preset) << preset.name;
    // The loop walks pointers to members over the four integer fields. Raising any one of them by
    // one must be enough to lose the match.
    for (std::int32_t PictureSettings::*value :
         {&PictureSettings::imageWidth, &PictureSettings::imageHeight,
          &PictureSettings::textOffsetX, &PictureSettings::textOffsetY}) {
      PictureSettings changed = picture;
      ++(changed.*value);
      EXPECT_EQ(DevicePresetOf(changed), nullptr) << preset.name;
    }
    // The font height is restored before the spacing is changed, so each check differs from the
    // preset in exactly one value.
    --picture.fontSpec.lfHeight;
    EXPECT_EQ(DevicePresetOf(picture), nullptr) << preset.name;
    ++picture.fontSpec.lfHeight;
    ++picture.lineSpacing;
    EXPECT_EQ(DevicePresetOf(picture), nullptr) << preset.name;
  }
}

TEST(DevicePresets, NamesAreDistinctLowerCaseWordsFoundInAnyCase) {
  std::set<std::string_view> names;
  for (const DevicePreset& preset : DevicePresets()) {
    // insert reports false for a name already in the set, which catches duplicates.
    EXPECT_TRUE(names.insert(preset.name).second) << preset.name;
    for (const char c : preset.name) {
      EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') << preset.name;
    }
    EXPECT_FALSE(preset.label.empty()) << preset.name;
  }
  // Lookup ignores case, but the name stored is lower case. A bare prefix ("eink") and an empty
  // name find nothing, so only whole names match.
  const DevicePreset* eink = FindDevicePreset("EInk6-HD");
  ASSERT_NE(eink, nullptr);
  EXPECT_EQ(eink->name, "eink6-hd");
  EXPECT_EQ(FindDevicePreset("eink"), nullptr);
  EXPECT_EQ(FindDevicePreset(""), nullptr);
}

}  // namespace
}  // namespace folio
