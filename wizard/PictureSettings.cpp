/*
 * Moves step 3's part of the book settings between BookSettings and PictureSettings. from and
 * copyInto list the same twelve fields in the same order; a field added to one but not the other
 * would be dropped on the round trip through the wizard.
 */
#include "wizard/PictureSettings.h"

namespace folio {

// Starts from a default PictureSettings and overwrites all twelve fields, so no default survives.
PictureSettings PictureSettings::from(const BookSettings& settings) {
  PictureSettings picture;
  picture.textColor = settings.textColor;
  picture.backgroundColor = settings.backgroundColor;
  picture.fontSpec = settings.fontSpec;
  picture.fontFile = settings.fontFile;
  picture.imageWidth = settings.imageWidth;
  picture.imageHeight = settings.imageHeight;
  picture.textOffsetX = settings.textOffsetX;
  picture.textOffsetY = settings.textOffsetY;
  picture.imageFormat = settings.imageFormat;
  picture.showPageNumbers = settings.showPageNumbers;
  picture.useSubfolders = settings.useSubfolders;
  picture.imagesPerFolder = settings.imagesPerFolder;
  return picture;
}

// Only these twelve fields are written; everything else in settings, such as rules or bookFolder,
// keeps its value.
void PictureSettings::copyInto(BookSettings& settings) const {
  settings.textColor = textColor;
  settings.backgroundColor = backgroundColor;
  settings.fontSpec = fontSpec;
  settings.fontFile = fontFile;
  settings.imageWidth = imageWidth;
  settings.imageHeight = imageHeight;
  settings.textOffsetX = textOffsetX;
  settings.textOffsetY = textOffsetY;
  settings.imageFormat = imageFormat;
  settings.showPageNumbers = showPageNumbers;
  settings.useSubfolders = useSubfolders;
  settings.imagesPerFolder = imagesPerFolder;
}

}  // namespace folio
