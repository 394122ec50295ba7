#include "cli/SettingsNotices.h"

#include <iostream>
#include <string>

#include "engine/font/FontFace.h"
#include "engine/font/FontLookup.h"
#include "engine/text/CutCells.h"

namespace folio::cli {

namespace {

// The user hears which face draws the pages, rather than finding out from
// them.
void TellFaceInPlaceOfName(const BookSettings& settings, const FontFace& face) {
  const std::string asked = settings.fontSpec.lfFaceName;
  if (!settings.fontFile.empty() || IsKnownFaceName(asked)) return;
  std::cerr << "folio-make: 注意：本机没有名为“" << asked << "”的字体，改用“" << face.Family()
            << "”。\n";
}

}  // namespace

void TellSettingsNotices(const BookSettings& settings, const Font& font) {
  TellFaceInPlaceOfName(settings, *font.Face());
  for (const std::string& hint : CutCellsHints(settings)) {
    std::cerr << "folio-make: " << hint << "\n";
  }
}

}  // namespace folio::cli
