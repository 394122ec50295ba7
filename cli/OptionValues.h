#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/settings/BookDefaults.h"
#include "engine/settings/ColorRef.h"
#include "engine/settings/DevicePresets.h"
#include "engine/settings/Result.h"

namespace folio::cli {

// What the text of one option means to the settings, or why it is refused.
// Texts arrive as UTF-8, as the command line gives them, and stay UTF-8 but
// for a rule's text, which is line bytes, as the novel's lines are.

// A decimal integer with an optional sign, refused outside the range.
Result<std::int32_t> IntegerValue(std::string_view text, IntRange range);

// "RRGGBB" in hexadecimal, with an optional leading "#", either letter case.
Result<ColorRef> ColorValue(std::string_view text);

Result<std::string> FaceNameValue(const std::string& utf8);

// The extension as typed, dot included, or a format's name without its dot
// ("png", any letter case) as the wizard lists it (".Png"), an extension it
// does not list with its dot (".tif"); the wizard's field limit applies.
Result<std::string> ImageFormatValue(const std::string& utf8);

Result<std::string> RuleTextValue(const std::string& utf8);

Result<std::string> BookFolderValue(const std::string& utf8);

// An OpenCC conversion's name ("t2s"), as OpenCC spells it; refused with
// the names there are.
Result<std::string> ConversionValue(const std::string& name);

// The preset of that name, in any letter case; refused with the names there
// are.
Result<const DevicePreset*> DeviceValue(const std::string& name);

}  // namespace folio::cli
