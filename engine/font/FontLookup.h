#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/settings/LogFont.h"
#include "engine/settings/Result.h"

// fontconfig's own name for a set of characters, kept opaque here.
typedef struct _FcCharSet FcCharSet;

namespace folio {

// The characters a font file has glyphs for, as fontconfig read them.
class CharacterCoverage {
 public:
  CharacterCoverage() = default;
  explicit CharacterCoverage(FcCharSet* shared);  // takes a reference of its own

  bool Has(char32_t character) const;

 private:
  std::shared_ptr<FcCharSet> charset_;
};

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
  bool coversChinese = false;  // the characters of every page of a novel
  bool colour = false;         // glyphs in colour of their own (emoji)
  CharacterCoverage coverage;

  bool SameFace(const FontCandidate& other) const {
    return file == other.file && index == other.index;
  }
};

// Every installed face in fontconfig's order for `font` at `pixelSize`, best
// first: the face to draw with is the first one covering simplified Chinese
// that can be drawn at that size, and the others draw, in this order, the
// characters it lacks. The face name goes through the engine's own aliases
// (宋体, 黑体, 楷体 and their English names find the Chinese fonts of this
// machine); a name that nothing knows falls back to the Song fonts. An error
// names the face asked for and what to install when no installed font covers
// Chinese.
Result<std::vector<FontCandidate>> FindFonts(const LogFont& font, int pixelSize);

// The face in a font file of the user's own (.ttf, .otf, .ttc), styled as
// `font` asks: in a collection the face of the name asked for, else the
// first that covers Chinese, else the first. Refused in words when the file
// is no font fontconfig can read.
Result<FontCandidate> FontFileCandidate(const std::string& path, const LogFont& font);

// Whether a face name (UTF-8) finds something on this machine by its own
// name: an installed family or one of the engine's aliases. Other names are
// drawn with the Song fonts.
bool IsKnownFaceName(const std::string& utf8Name);

}  // namespace folio
