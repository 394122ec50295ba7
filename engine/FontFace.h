#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/FontLookup.h"
#include "engine/LogFont.h"
#include "engine/Result.h"

namespace folio {

// One character as drawn: its coverage (0 background .. 255 ink) and where
// it stands relative to the pen on the baseline.
struct Glyph {
  int left = 0;  // from the pen to the first column
  int top = 0;   // from the baseline up to the first row
  int width = 0;
  int rows = 0;
  int advance = 0;                     // how far the pen moves
  std::vector<std::uint8_t> coverage;  // rows x width

  std::uint8_t At(int x, int y) const { return coverage[std::size_t(y) * width + x]; }
};

// A glyph to draw: one its face keeps, or one made for this use alone once
// the kept glyphs have filled their budget.
class GlyphRef {
 public:
  explicit GlyphRef(const Glyph& kept) : glyph_(&kept) {}
  explicit GlyphRef(std::unique_ptr<const Glyph> made)
      : made_(std::move(made)), glyph_(made_.get()) {}

  const Glyph& operator*() const { return *glyph_; }
  const Glyph* operator->() const { return glyph_; }

 private:
  std::unique_ptr<const Glyph> made_;
  const Glyph* glyph_;
};

// A font description resolved to one face at one pixel size, ready to draw.
//
// The character cell is the em box the face's ideographs are drawn on: its
// height is the pixel size for a negative height (a character height) and
// the height asked for a positive one (a cell height, the extra room above
// the characters). Chinese characters thus stay inside their row's pitch and
// one row's cell background never cuts into the row above.
//
// Glyphs are made once per character and kept, up to kKeptGlyphBytes; past
// that they are made again at each use, so that a font hundreds of pixels
// high drawing thousands of different characters keeps its memory bounded.
// Several page workers may ask for them at once.
class FontFace {
 public:
  // Fails only when no installed font covers Chinese.
  static Result<std::shared_ptr<const FontFace>> Open(const LogFont& font);

  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& Family() const { return candidate_.family; }
  int PixelSize() const { return pixelSize_; }
  int CellHeight() const { return cellHeight_; }
  int Ascent() const { return ascent_; }  // from the cell's top to the baseline
  bool DrawnFromStrike() const { return fromStrike_; }

  // Lines drawn over each character's advance, relative to the cell's top.
  bool Underlined() const { return underlined_; }
  bool StruckOut() const { return struckOut_; }
  int UnderlineTop() const { return underlineTop_; }
  int StrikeOutTop() const { return strikeOutTop_; }
  int LineThickness() const { return lineThickness_; }

  GlyphRef GlyphFor(char32_t character) const;

  // What the kept glyphs take, at most kKeptGlyphBytes.
  std::size_t KeptGlyphBytes() const;
  static constexpr std::size_t kKeptGlyphBytes = 4 << 20;

 private:
  struct FreeType;

  FontFace(FontCandidate candidate, std::unique_ptr<FreeType> freeType);
  bool SizeFor(const LogFont& font);
  void MeasureCell(const LogFont& font);
  Glyph Render(char32_t character) const;

  FontCandidate candidate_;
  std::unique_ptr<FreeType> freeType_;
  int pixelSize_ = 0;
  int cellHeight_ = 0;
  int ascent_ = 0;
  bool fromStrike_ = false;
  bool monochrome_ = false;
  bool underlined_ = false;
  bool struckOut_ = false;
  int underlineTop_ = 0;
  int strikeOutTop_ = 0;
  int lineThickness_ = 1;

  // Every glyph made so far, owned here and made under the lock. The table
  // finds those of the first 65,536 characters (all that code page 936
  // text holds) without the lock, since page workers ask for every
  // character of every page.
  mutable std::mutex mutex_;
  mutable std::unordered_map<char32_t, std::unique_ptr<const Glyph>> glyphs_;
  mutable std::size_t keptBytes_ = 0;
  static constexpr char32_t kGlyphTableSize = 0x10000;
  std::unique_ptr<std::atomic<const Glyph*>[]> glyphTable_;
};

}  // namespace folio
