#pragma once

#include <cstdint>

namespace folio {

// A colour as the settings store it: 0x00BBGGRR, red in the lowest byte.
using ColorRef = std::uint32_t;

constexpr ColorRef Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return ColorRef{red} | (ColorRef{green} << 8) | (ColorRef{blue} << 16);
}

constexpr std::uint8_t RedOf(ColorRef color) { return color & 0xFF; }
constexpr std::uint8_t GreenOf(ColorRef color) { return (color >> 8) & 0xFF; }
constexpr std::uint8_t BlueOf(ColorRef color) { return (color >> 16) & 0xFF; }

// Red, green and blue alike: a colour that one grey channel holds.
constexpr bool IsGreyColor(ColorRef color) {
  return RedOf(color) == GreenOf(color) && GreenOf(color) == BlueOf(color);
}

}  // namespace folio
