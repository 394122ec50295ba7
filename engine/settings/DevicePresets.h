#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/settings/BookSettings.h"

namespace folio {

// The picture size, font height, text offsets and line spacing that suit one
// kind of screen, so that a reader need not work them out. Each is chosen so
// that whole character cells fill the screen with even margins, 14 to 21
// characters a row: cells = size / |fontHeight|, offset = (size − cells ×
// |fontHeight| − (cells − 1) × spacing) / 2; "default" is the program's own
// picture as it always was, rows touching.
struct DevicePreset {
  std::string_view name;   // ASCII, as the command line takes it
  std::string_view label;  // UTF-8, as the wizard and the list show it
  std::int32_t width;
  std::int32_t height;
  std::int32_t fontHeight;  // negative: the character's height, as the default -12
  std::int32_t offsetX;
  std::int32_t offsetY;
  std::int32_t lineSpacing;  // pixels of paper between rows
};

// Every preset, smallest screens first.
std::span<const DevicePreset> DevicePresets();

// The preset of that name, in any letter case; nullptr when there is none.
const DevicePreset* FindDevicePreset(std::string_view name);

// The preset whose six values `picture` holds; nullptr when there is none.
const DevicePreset* DevicePresetOf(const PictureSettings& picture);

// The preset's six values in `picture`; the rest of it stays.
void ApplyDevicePreset(const DevicePreset& preset, PictureSettings& picture);

}  // namespace folio
