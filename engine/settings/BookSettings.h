#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/font/LogFont.h"
#include "engine/settings/ColorRef.h"
#include "engine/settings/DeleteRule.h"

namespace folio {

// Everything one book-making run is asked for. All strings are code page
// 936 bytes, but for fontFile. The font the description finds is opened
// where the run starts and handed to it beside these (see MakeBook).
struct BookSettings {
  std::string bookFolder;
  // In the order they were added; at most kMaxDeleteRules, which the wizard
  // and the command line hold to.
  std::vector<DeleteRule> rules;
  ColorRef textColor = 0;
  ColorRef backgroundColor = 0;
  LogFont fontSpec;
  // A font file of the user's own (UTF-8 path) drawn instead of the face
  // fontSpec names; empty for the installed fonts.
  std::string fontFile;
  std::int32_t imageWidth = 0;
  std::int32_t imageHeight = 0;
  std::int32_t textOffsetX = 0;
  std::int32_t textOffsetY = 0;
  std::string imageFormat;  // extension with its dot, at most 10 bytes
  bool showPageNumbers = false;
  bool useSubfolders = false;
  std::int32_t imagesPerFolder = 0;
};

}  // namespace folio
