#include "engine/settings/DevicePresets.h"

#include <algorithm>
#include <array>

namespace folio {

namespace {

// Rows that touch read as one dense block once characters are larger than
// a phone's smallest: every screen but the program's own picture has about
// 0.4 of a character's height of paper between rows, within the third to a
// half that printed Chinese books use, chosen among those values for the
// most even top and bottom margins.
constexpr std::array kPresets = {
    DevicePreset{"default", "默认", 176, 224, -12, 3, 3, 0},
    DevicePreset{"qvga", "小屏手机", 240, 320, -13, 3, 0, 5},
    DevicePreset{"hvga", "手机", 320, 480, -18, 7, 6, 7},
    DevicePreset{"wvga", "大屏手机", 480, 800, -26, 6, 9, 10},
    DevicePreset{"hd", "高清手机", 720, 1280, -38, 18, 11, 15},
    DevicePreset{"eink6", "6 寸电子书", 600, 800, -28, 6, 6, 12},
    DevicePreset{"eink6-hd", "6 寸高清电子书", 758, 1024, -35, 11, 4, 14},
    DevicePreset{"eink6-300", "6 寸 300 dpi 电子书", 1072, 1448, -50, 11, 34, 20},
};

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  return std::ranges::equal(a, b, {}, lower, lower);
}

}  // namespace

std::span<const DevicePreset> DevicePresets() { return kPresets; }

const DevicePreset* FindDevicePreset(std::string_view name) {
  const auto found = std::ranges::find_if(kPresets, [name](const DevicePreset& preset) {
    return EqualIgnoringAsciiCase(preset.name, name);
  });
  return found == kPresets.end() ? nullptr : &*found;
}

const DevicePreset* DevicePresetOf(const PictureSettings& picture) {
  const auto found = std::ranges::find_if(kPresets, [&picture](const DevicePreset& preset) {
    return picture.imageWidth == preset.width && picture.imageHeight == preset.height &&
           picture.fontSpec.lfHeight == preset.fontHeight &&
           picture.textOffsetX == preset.offsetX && picture.textOffsetY == preset.offsetY &&
           picture.lineSpacing == preset.lineSpacing;
  });
  return found == kPresets.end() ? nullptr : &*found;
}

void ApplyDevicePreset(const DevicePreset& preset, PictureSettings& picture) {
  picture.imageWidth = preset.width;
  picture.imageHeight = preset.height;
  picture.fontSpec.lfHeight = preset.fontHeight;
  picture.textOffsetX = preset.offsetX;
  picture.textOffsetY = preset.offsetY;
  picture.lineSpacing = preset.lineSpacing;
}

}  // namespace folio
