#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace folio {

// One character as drawn: its coverage (0 background .. 255 ink) and where
// it stands relative to the pen on the baseline. A glyph of a colour face
// (an emoji) carries its own colours as well: premultiplied pixels, blue,
// green, red and alpha from the lowest byte up, whose alpha is the coverage.
struct Glyph {
  int left = 0;  // from the pen to the first column
  int top = 0;   // from the baseline up to the first row
  int width = 0;
  int rows = 0;
  int advance = 0;                     // how far the face would move the pen
  std::vector<std::uint8_t> coverage;  // rows x width
  std::vector<std::uint32_t> colour;   // rows x width, or empty for ink
  // No installed face has the character: this is the face's box for a
  // missing character.
  bool missing = false;
  // Turned a quarter clockwise for a vertical column, where the pen moves
  // down: `left` counts from the left edge of the column's em, `top` is the
  // first row's distance below the pen, and `advance` the length the
  // character would take along a horizontal row.
  bool turned = false;

  bool InColour() const { return !colour.empty(); }

  bool HasInk() const {
    for (std::uint8_t level : coverage) {
      if (level != 0) return true;
    }
    return false;
  }
};

// The glyph turned a quarter clockwise, as drawn across a column whose em
// is `em` pixels wide (see Glyph::turned), from a glyph drawn in a row
// whose baseline stands `ascent` pixels below the em box's top.
Glyph TurnedQuarter(const Glyph& upright, int em, int ascent);

// The glyph cut to its ink, keeping where the ink stands: a bitmap
// strike's glyphs carry blank rows and columns, which a mark placed by its
// ink must not count.
Glyph CroppedToInk(const Glyph& glyph);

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

}  // namespace folio
