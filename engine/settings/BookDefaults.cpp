/*
 * Builds the font description and book settings a new wizard starts from. DefaultBookSettings
 * embeds DefaultFontSpec, so changing the font default changes both.
 */
#include "engine/settings/BookDefaults.h"

namespace folio {

LogFont DefaultFontSpec() {
  LogFont font;
  // A negative height asks for a 12-pixel character height, not a cell height.
  font.lfHeight = -12;
  font.lfWidth = 0;
  font.lfEscapement = 0;
  font.lfOrientation = 0;
  font.lfWeight = 400;
  font.lfItalic = 0;
  font.lfUnderline = 0;
  font.lfStrikeOut = 0;
  font.lfCharSet = kGb2312CharSet;
  font.lfOutPrecision = 3;
  font.lfClipPrecision = 2;
  font.lfQuality = 1;
  font.lfPitchAndFamily = 2;
  font.lfFaceName = std::string(kDefaultFaceName);
  return font;
}

BookSettings DefaultBookSettings() {
  BookSettings settings;
  settings.textColor = Rgb(0, 0, 0);
  settings.backgroundColor = Rgb(0xFF, 0xFF, 0xFF);
  settings.fontSpec = DefaultFontSpec();
  settings.imageWidth = 176;
  settings.imageHeight = 224;
  settings.textOffsetX = 3;
  settings.textOffsetY = 3;
  settings.imageFormat = ".Jpg";
  settings.showPageNumbers = true;
  settings.useSubfolders = true;
  settings.imagesPerFolder = 200;
  return settings;
}

}  // namespace folio
