#pragma once

#include <cstdint>
#include <string>

#include "engine/settings/BookSettings.h"

namespace folio {

// What step 3 of the make-book wizard sets: how the pages look and how they
// are stored.
struct PictureSettings {
  ColorRef textColor = 0;
  ColorRef backgroundColor = 0;
  LogFont fontSpec;
  // A font file of the user's own drawn instead of fontSpec's face; empty
  // unless 字体文件 chose one, and emptied again when 设置 chooses a font.
  std::string fontFile;
  std::int32_t imageWidth = 0;
  std::int32_t imageHeight = 0;
  std::int32_t textOffsetX = 0;
  std::int32_t textOffsetY = 0;
  std::string imageFormat;
  bool showPageNumbers = false;
  bool useSubfolders = false;
  std::int32_t imagesPerFolder = 0;

  // The picture part of `settings`.
  static PictureSettings from(const BookSettings& settings);
  // Into the settings the run reads, the rest of them left as they are.
  void copyInto(BookSettings& settings) const;
};

}  // namespace folio
