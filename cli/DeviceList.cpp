#include "cli/DeviceList.h"

#include <iomanip>
#include <sstream>

#include "engine/settings/DevicePresets.h"

namespace folio::cli {

// The label comes last: its Chinese characters take two columns each on a
// terminal, and would put the numbers after it out of line.
std::string DeviceListText() {
  std::ostringstream text;
  for (const DevicePreset& preset : DevicePresets()) {
    text << std::left << std::setw(10) << preset.name << ' ' << std::right << std::setw(4)
         << preset.width << " × " << std::left << std::setw(4) << preset.height << "  字体高度 "
         << std::setw(4) << preset.fontHeight << " 文字偏移 " << std::right << std::setw(2)
         << preset.offsetX << ", " << std::left << std::setw(2) << preset.offsetY << "  行距 "
         << std::right << std::setw(2) << preset.lineSpacing << "  " << preset.label << "\n";
  }
  return text.str();
}

std::string DeviceNames() {
  std::string names;
  for (const DevicePreset& preset : DevicePresets()) {
    names += (names.empty() ? "" : "、") + std::string(preset.name);
  }
  return names;
}

}  // namespace folio::cli
