#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/font/FontLookup.h"
#include "engine/font/Glyph.h"
#include "engine/settings/LogFont.h"

namespace folio {

// One font file's face at one pixel size, as FreeType draws it. Not safe
// for use from several threads at once: its owner draws under a lock.
class SizedFace {
 public:
  // The face at the size `font` asks for: a negative height is the em, a
  // positive one the whole cell. Nothing when the file cannot be read, or
  // when a face made only of bitmaps has no strike of that size.
  static std::unique_ptr<SizedFace> Open(const FontCandidate& candidate, const LogFont& font);

  ~SizedFace();
  SizedFace(const SizedFace&) = delete;
  SizedFace& operator=(const SizedFace&) = delete;

  const FontCandidate& Candidate() const { return candidate_; }
  int PixelSize() const { return pixelSize_; }
  bool FromStrike() const { return fromStrike_; }
  // A face of colour bitmaps (Noto Color Emoji): drawn from its one strike,
  // whatever the size, each glyph scaled to fit the em square.
  bool InColour() const { return colourStrike_ >= 0; }

  // From the top of the em box to the baseline: the face's ideographs sit
  // centred in the em box, whatever the face says of its ascender.
  int Ascent() const { return ascent_; }
  // The reference ideograph's ink from the em box's top: where a Chinese
  // reader expects a line through the characters.
  int IdeographMiddle() const { return ideographMiddle_; }
  int UnderlineDepth() const { return underlineDepth_; }  // below the baseline
  int LineThickness() const { return lineThickness_; }

  // Whether the face's character map has the character at all.
  bool Maps(char32_t character) const;

  // The character's glyph, or nothing when the file holds it damaged (see
  // Reads). Control characters are blanks; escaped bytes (bytes that were
  // not text) are the face's box for a missing character.
  std::optional<Glyph> Render(char32_t character) const;

  // The one glyph the face composes a cluster of several characters into
  // (an emoji sequence, a letter with its marks), as HarfBuzz shapes it;
  // nothing when it shapes to more glyphs or to one it lacks.
  std::optional<unsigned> ComposedGlyph(std::u32string_view cluster) const;
  // The face's own vertical alternate of the character (its OpenType
  // `vert` or `vrt2` feature, as HarfBuzz applies them to a column); nothing
  // when the face has none, or has no such features.
  std::optional<unsigned> VerticalAlternate(char32_t character) const;
  // A glyph by its index in the face, as Render draws a character's.
  std::optional<Glyph> RenderIndex(unsigned glyphIndex) const;

  // Whether the file's data for the character reads as a glyph: FreeType
  // takes it, and an ideograph's outline stays near its em box (damaged
  // outlines that FreeType still reads fly far out of it, where the
  // character's cell would cut them away). Quicker than Render.
  bool Reads(char32_t character) const;

  // The face's box for a missing character, and a blank half a cell wide,
  // for when even that cannot be read.
  Glyph Box() const;
  Glyph Blank() const;

 private:
  struct FreeType;
  struct Shaper;

  SizedFace(FontCandidate candidate, std::unique_ptr<FreeType> freeType);
  bool SizeFor(const LogFont& font);
  void Measure();
  unsigned IndexOf(char32_t character) const;
  bool Load(unsigned glyphIndex, bool ideograph, bool toDraw) const;
  std::optional<Glyph> RenderLoaded() const;
  Glyph ColourGlyph() const;

  FontCandidate candidate_;
  std::unique_ptr<FreeType> freeType_;
  mutable std::unique_ptr<Shaper> shaper_;  // made at the first cluster
  int pixelSize_ = 0;
  bool fromStrike_ = false;
  bool monochrome_ = false;
  int colourStrike_ = -1;
  int ascent_ = 0;
  int ideographMiddle_ = 0;
  int underlineDepth_ = 1;
  int lineThickness_ = 1;
};

// Control characters and the spaces, which are blank in every face.
bool IsBlankCharacter(char32_t character);

}  // namespace folio
