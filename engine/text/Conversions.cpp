/*
 * A fixed table of OpenCC configuration names with their meanings in Chinese backs lookup by exact
 * name, a joined list for messages and help, and a check on the settings' conversion. Lookup scans
 * the table in order. The check loads through TextConverter only when a name is set, and turns a
 * failed load into an error on the conversion field with the loader's message.
 */
#include "engine/text/Conversions.h"

#include <algorithm>
#include <array>

#include "engine/text/TextConverter.h"

namespace folio {

namespace {

constexpr std::array kConversions = {
    Conversion{"s2t", "简体→繁体"},
    Conversion{"t2s", "繁体→简体"},
    Conversion{"s2tw", "简体→台湾正体"},
    Conversion{"tw2s", "台湾正体→简体"},
    Conversion{"s2hk", "简体→香港繁体"},
    Conversion{"hk2s", "香港繁体→简体"},
    Conversion{"s2twp", "简体→台湾正体，并换成台湾常用词"},
    Conversion{"tw2sp", "台湾正体→简体，并换成大陆常用词"},
    Conversion{"t2tw", "繁体→台湾正体"},
    Conversion{"t2hk", "繁体→香港繁体"},
};

}  // namespace

std::span<const Conversion> Conversions() { return kConversions; }

const Conversion* FindConversion(std::string_view name) {
  const auto found = std::find_if(kConversions.begin(), kConversions.end(),
                                  [name](const Conversion& c) { return c.name == name; });
  return found == kConversions.end() ? nullptr : &*found;
}

std::string ConversionList() {
  std::string list;
  for (const Conversion& c : kConversions) {
    // Entries are joined by 、, each meaning in full-width brackets, with no separator before the
    // first.
    if (!list.empty()) list += "、";
    list.append(c.name).append("（").append(c.meaning).append("）");
  }
  return list;
}

std::optional<SettingsError> CheckConversion(const PictureSettings& picture) {
  if (picture.conversion.empty()) return std::nullopt;
  const auto loaded = TextConverter::Load(picture.conversion);
  if (!loaded) return SettingsError{BookField::kConversion, loaded.GetError().message};
  return std::nullopt;
}

}  // namespace folio
