#pragma once

#include <string>
#include <vector>

#include "engine/LogFont.h"
#include "engine/Result.h"

namespace folio {

// A face that fontconfig offers for a font description, with what the
// drawing has to add because the face lacks it.
struct FontCandidate {
  std::string file;
  int index = 0;
  std::string family;  // UTF-8
  bool scalable = true;
  int pixelSize = 0;  // the size of a bitmap face's strike
  bool synthesizeBold = false;
  bool synthesizeItalic = false;
};

// The faces that can draw `font` at `pixelSize`, best first, every one of
// them covering simplified Chinese. The face name goes through the engine's
// own aliases (宋体, 黑体, 楷体 and their English names find the Chinese fonts
// of this machine); a name that nothing knows falls back to any Chinese font.
// An error names the face asked for and what to install when no installed
// font covers Chinese.
Result<std::vector<FontCandidate>> FindChineseFonts(const LogFont& font, int pixelSize);

}  // namespace folio
