#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/settings/BookSettings.h"
#include "engine/settings/SettingsError.h"

namespace folio {

// A conversion between Chinese scripts that a book can be made with: the
// name of OpenCC's configuration and what it does, in the user's words.
struct Conversion {
  std::string_view name;     // "t2s"
  std::string_view meaning;  // 繁体→简体 (UTF-8)
};

// OpenCC's standard configurations between simplified and traditional
// characters, the Taiwan and Hong Kong standards among them; its Japanese
// ones have no place in a Chinese novel.
std::span<const Conversion> Conversions();

// The conversion of that name (exactly as OpenCC names it), or null.
const Conversion* FindConversion(std::string_view name);

// Every conversion with its meaning, for messages and help:
// "s2t（简体→繁体）、t2s（繁体→简体）、…".
std::string ConversionList();

// Why the settings' conversion cannot be made: a name that is none, or a
// configuration OpenCC cannot load (its files missing). Nothing when there
// is no conversion or it loaded; a loaded one stays loaded for the run.
std::optional<SettingsError> CheckConversion(const PictureSettings& picture);

}  // namespace folio
