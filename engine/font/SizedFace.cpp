#include "engine/font/SizedFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/encoding/Cp936Codec.h"
#include "engine/font/PixelScaling.h"

namespace folio {
namespace {

constexpr int kDefaultPixelSize = 12;  // a height of 0 leaves the size to the engine
constexpr std::uint8_t kNonAntialiasedQuality = 3;
constexpr char32_t kReferenceIdeograph = 0x4E2D;  // 中: where the face's ideographs sit

int Round(double value) { return static_cast<int>(std::lround(value)); }

// Pixels of `units` font units at `pixelSize` pixels to the em.
int Scale(FT_Face face, long units, int pixelSize) {
  return Round(double(units) * pixelSize / face->units_per_EM);
}

bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }
bool IsEscapedByte(char32_t c) { return c >= kFirstEscape && c <= kLastEscape; }

// The unified ideographs, their extensions and the compatibility ones: drawn
// on the em box in every Chinese face.
bool IsIdeograph(char32_t c) {
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Whether a loaded outline keeps within half an em of the em box, or a whole
// em below the baseline; no ideograph of the Chinese faces Debian ships comes
// near those bounds, while damaged coordinates throw points thousands of
// units away.
bool StaysNearTheEm(const FT_GlyphSlot slot, int pixelSize) {
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return true;
  FT_BBox box;
  FT_Outline_Get_CBox(&slot->outline, &box);
  const FT_Pos em = FT_Pos(pixelSize) * 64;
  return box.xMin >= -em / 2 && box.xMax <= em * 3 / 2 && box.yMin >= -em && box.yMax <= em * 3 / 2;
}

// The coverage of a rendered bitmap as 0..255, whatever its pixel mode.
std::vector<std::uint8_t> CoverageOf(FT_Library library, const FT_Bitmap& source) {
  const int width = int(source.width);
  const int rows = int(source.rows);
  std::vector<std::uint8_t> coverage(std::size_t(width) * rows);
  if (source.pixel_mode == FT_PIXEL_MODE_MONO) {
    for (int y = 0; y < rows; ++y) {
      const unsigned char* row = source.buffer + std::ptrdiff_t(y) * source.pitch;
      for (int x = 0; x < width; ++x) {
        coverage[std::size_t(y) * width + x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      }
    }
    return coverage;
  }
  FT_Bitmap gray;
  FT_Bitmap_Init(&gray);
  const FT_Bitmap* bitmap = &source;
  if (source.pixel_mode != FT_PIXEL_MODE_GRAY) {
    if (FT_Bitmap_Convert(library, &source, &gray, 1) != 0) return coverage;
    bitmap = &gray;
  }
  const int levels = std::max(2, int(bitmap->num_grays));
  for (int y = 0; y < rows; ++y) {
    const unsigned char* row = bitmap->buffer + std::ptrdiff_t(y) * bitmap->pitch;
    for (int x = 0; x < width; ++x) {
      coverage[std::size_t(y) * width + x] = std::uint8_t(row[x] * 255 / (levels - 1));
    }
  }
  FT_Bitmap_Done(library, &gray);
  return coverage;
}

// Text without grey levels. Cutting the smoothed coverage at a third keeps
// the thin strokes of small ideographs that FreeType's own one-bit
// rasteriser drops.
void Threshold(std::vector<std::uint8_t>& coverage) {
  for (std::uint8_t& level : coverage) level = level >= 85 ? 255 : 0;
}

}  // namespace

bool IsBlankCharacter(char32_t c) {
  return IsControl(c) || (c >= 0x80 && c < 0xA0) || c == 0x20 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200F) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000 || c == 0xFEFF;
}

struct SizedFace::FreeType {
  FT_Library library = nullptr;
  FT_Face face = nullptr;

  ~FreeType() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  static std::unique_ptr<FreeType> Open(const FontCandidate& candidate) {
    auto freeType = std::make_unique<FreeType>();
    if (FT_Init_FreeType(&freeType->library) != 0) return nullptr;
    if (FT_New_Face(freeType->library, candidate.file.c_str(), candidate.index, &freeType->face)) {
      return nullptr;
    }
    return freeType;
  }

  // The strike of `pixelSize` pixels to the em, or -1.
  int StrikeFor(int pixelSize) const {
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
      if ((face->available_sizes[i].y_ppem + 32) >> 6 == pixelSize) return i;
    }
    return -1;
  }

  // The largest strike: a colour face's glyphs are scaled down from it.
  int LargestStrike() const {
    int largest = -1;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
      if (largest < 0 || face->available_sizes[i].y_ppem > face->available_sizes[largest].y_ppem) {
        largest = i;
      }
    }
    return largest;
  }

  // The strike whose whole cell is `cellHeight` pixels, or -1.
  int StrikeWithCell(int cellHeight) const {
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
      if (face->available_sizes[i].height == cellHeight) return i;
    }
    return -1;
  }
};

std::unique_ptr<SizedFace> SizedFace::Open(const FontCandidate& candidate, const LogFont& font) {
  auto freeType = FreeType::Open(candidate);
  if (!freeType) return nullptr;
  FT_Face ftFace = freeType->face;
  if (!FT_IS_SCALABLE(ftFace) && !FT_HAS_COLOR(ftFace) && candidate.synthesizeItalic) {
    return nullptr;
  }
  std::unique_ptr<SizedFace> face(new SizedFace(candidate, std::move(freeType)));
  if (!face->SizeFor(font)) return nullptr;
  face->Measure();
  return face;
}

SizedFace::SizedFace(FontCandidate candidate, std::unique_ptr<FreeType> freeType)
    : candidate_(std::move(candidate)), freeType_(std::move(freeType)) {}

// HarfBuzz's view of the FreeType face, for shaping clusters.
struct SizedFace::Shaper {
  hb_font_t* font = nullptr;
  hb_buffer_t* buffer = nullptr;

  explicit Shaper(FT_Face face)
      : font(hb_ft_font_create_referenced(face)), buffer(hb_buffer_create()) {}
  ~Shaper() {
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
  }
  Shaper(const Shaper&) = delete;
  Shaper& operator=(const Shaper&) = delete;
};

SizedFace::~SizedFace() = default;

// A face made only of bitmaps serves only the sizes it has a strike for.
bool SizedFace::SizeFor(const LogFont& font) {
  FT_Face face = freeType_->face;
  monochrome_ = font.lfQuality == kNonAntialiasedQuality;
  if (!FT_IS_SCALABLE(face) && FT_HAS_COLOR(face)) {
    colourStrike_ = freeType_->LargestStrike();
    if (colourStrike_ < 0 || FT_Select_Size(face, colourStrike_) != 0) return false;
    pixelSize_ = font.lfHeight != 0 ? std::abs(font.lfHeight) : kDefaultPixelSize;
    return true;
  }
  if (!FT_IS_SCALABLE(face)) {
    const int strike = font.lfHeight > 0   ? freeType_->StrikeWithCell(font.lfHeight)
                       : font.lfHeight < 0 ? freeType_->StrikeFor(-font.lfHeight)
                                           : freeType_->StrikeFor(kDefaultPixelSize);
    if (strike < 0 || FT_Select_Size(face, strike) != 0) return false;
    pixelSize_ = (face->available_sizes[strike].y_ppem + 32) >> 6;
    fromStrike_ = true;
    return true;
  }
  if (font.lfHeight > 0) {
    const long cellUnits = face->ascender - face->descender;
    pixelSize_ = std::max(1, Round(double(font.lfHeight) * face->units_per_EM /
                                   (cellUnits > 0 ? cellUnits : face->units_per_EM)));
  } else {
    pixelSize_ = font.lfHeight < 0 ? -font.lfHeight : kDefaultPixelSize;
  }
  // Outlines only: the strikes inside outline faces can be drawn for another
  // region (AR PL UMing's put the full stop in the middle of the cell, as
  // Taiwan writes it) and do not always keep the em as their advance.
  return FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize_)) == 0;
}

void SizedFace::Measure() {
  FT_Face face = freeType_->face;
  const bool hasReference = Maps(kReferenceIdeograph);
  const Glyph reference = hasReference ? Render(kReferenceIdeograph).value_or(Glyph{}) : Glyph{};
  // The ideograph's ink centred in the em box; it fills it in most faces.
  ascent_ = reference.rows > 0 ? reference.top + std::max(0, (pixelSize_ - reference.rows) / 2)
                               : int((face->size->metrics.ascender + 32) >> 6);
  ideographMiddle_ =
      reference.rows > 0 ? ascent_ - reference.top + reference.rows / 2 : ascent_ - pixelSize_ / 3;
  if (FT_IS_SCALABLE(face)) {
    lineThickness_ = std::max(1, Scale(face, face->underline_thickness, pixelSize_));
    underlineDepth_ = std::max(1, -Scale(face, face->underline_position, pixelSize_));
  }
}

bool SizedFace::Maps(char32_t character) const {
  return FT_Get_Char_Index(freeType_->face, character) != 0;
}

unsigned SizedFace::IndexOf(char32_t character) const {
  FT_Face face = freeType_->face;
  return IsEscapedByte(character) ? 0
         : IsControl(character)   ? FT_Get_Char_Index(face, ' ')
                                  : FT_Get_Char_Index(face, character);
}

// Into the face's glyph slot: hinted as it is drawn, or only read, which
// takes a fraction of the time and fails on the same damage.
bool SizedFace::Load(unsigned glyphIndex, bool ideograph, bool toDraw) const {
  FT_Face face = freeType_->face;
  FT_Int32 flags = FT_LOAD_DEFAULT;
  if (InColour()) flags |= FT_LOAD_COLOR;
  if (FT_IS_SCALABLE(face)) {
    flags |= FT_LOAD_NO_BITMAP | (toDraw ? FT_LOAD_TARGET_LIGHT : FT_LOAD_NO_HINTING);
  }
  if (FT_Load_Glyph(face, glyphIndex, flags) != 0) return false;
  return !ideograph || StaysNearTheEm(face->glyph, pixelSize_);
}

bool SizedFace::Reads(char32_t character) const {
  return Load(IndexOf(character), IsIdeograph(character), false);
}

std::optional<Glyph> SizedFace::Render(char32_t character) const {
  if (!Load(IndexOf(character), IsIdeograph(character), true)) return std::nullopt;
  return RenderLoaded();
}

std::optional<unsigned> SizedFace::ComposedGlyph(std::u32string_view cluster) const {
  if (!shaper_) shaper_ = std::make_unique<Shaper>(freeType_->face);
  hb_buffer_t* buffer = shaper_->buffer;
  hb_buffer_clear_contents(buffer);
  hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(cluster.data()),
                      int(cluster.size()), 0, int(cluster.size()));
  hb_buffer_guess_segment_properties(buffer);
  // A joiner or variation selector that the face does not fold into its
  // glyph is not drawn at all, rather than as a glyph of its own.
  hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
  hb_shape(shaper_->font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
  if (count != 1 || glyphs[0].codepoint == 0) return std::nullopt;
  return glyphs[0].codepoint;
}

std::optional<unsigned> SizedFace::VerticalAlternate(char32_t character) const {
  const unsigned nominal = FT_Get_Char_Index(freeType_->face, character);
  if (nominal == 0) return std::nullopt;
  if (!shaper_) shaper_ = std::make_unique<Shaper>(freeType_->face);
  hb_buffer_t* buffer = shaper_->buffer;
  hb_buffer_clear_contents(buffer);
  const auto codePoint = static_cast<std::uint32_t>(character);
  hb_buffer_add_utf32(buffer, &codePoint, 1, 0, 1);
  hb_buffer_set_direction(buffer, HB_DIRECTION_TTB);
  hb_buffer_set_script(buffer, HB_SCRIPT_HAN);
  hb_buffer_set_language(buffer, hb_language_from_string("zh-cn", -1));
  // A column applies `vert` by itself; `vrt2` is asked for, since faces
  // that have it hold their best vertical forms there.
  static const hb_feature_t kFeatures[] = {{HB_TAG('v', 'e', 'r', 't'), 1, 0, ~0U},
                                           {HB_TAG('v', 'r', 't', '2'), 1, 0, ~0U}};
  hb_shape(shaper_->font, buffer, kFeatures, 2);
  unsigned count = 0;
  const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
  if (count != 1 || glyphs[0].codepoint == 0 || glyphs[0].codepoint == nominal) {
    return std::nullopt;
  }
  return glyphs[0].codepoint;
}

std::optional<Glyph> SizedFace::RenderIndex(unsigned glyphIndex) const {
  if (!Load(glyphIndex, false, true)) return std::nullopt;
  return RenderLoaded();
}

Glyph SizedFace::Box() const {
  if (!Load(0, false, true)) return Blank();
  return RenderLoaded().value_or(Blank());
}

Glyph SizedFace::Blank() const {
  Glyph blank;
  blank.advance = (pixelSize_ + 1) / 2;
  return blank;
}

// The loaded colour bitmap scaled to fit the em square, in the middle of it,
// its own width its advance.
Glyph SizedFace::ColourGlyph() const {
  const FT_Bitmap& bitmap = freeType_->face->glyph->bitmap;
  const int width = int(bitmap.width);
  const int rows = int(bitmap.rows);
  Glyph glyph;
  if (width == 0 || rows == 0) return glyph;
  const double scale = std::min(double(pixelSize_) / width, double(pixelSize_) / rows);
  glyph.width = std::max(1, Round(width * scale));
  glyph.rows = std::max(1, Round(rows * scale));
  glyph.advance = glyph.width;
  glyph.top = ascent_ - (pixelSize_ - glyph.rows) / 2;
  // FreeType's BGRA rows are premultiplied blue, green, red, alpha: a pixel
  // of the glyph's own form, each row `pitch` bytes on.
  glyph.colour = ScalePixels(reinterpret_cast<const std::uint32_t*>(bitmap.buffer), width, rows,
                             bitmap.pitch / 4, glyph.width, glyph.rows);
  glyph.coverage.resize(glyph.colour.size());
  for (std::size_t i = 0; i < glyph.colour.size(); ++i) {
    glyph.coverage[i] = std::uint8_t(glyph.colour[i] >> 24);
  }
  return glyph;
}

std::optional<Glyph> SizedFace::RenderLoaded() const {
  FT_GlyphSlot slot = freeType_->face->glyph;
  if (slot->format == FT_GLYPH_FORMAT_BITMAP && slot->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
    return ColourGlyph();
  }
  if (candidate_.synthesizeBold) FT_GlyphSlot_Embolden(slot);
  if (candidate_.synthesizeItalic && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_GlyphSlot_Oblique(slot);
  }
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
    return std::nullopt;
  }
  Glyph glyph;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = int(slot->bitmap.width);
  glyph.rows = int(slot->bitmap.rows);
  glyph.advance = int((slot->advance.x + 32) >> 6);
  glyph.coverage = CoverageOf(freeType_->library, slot->bitmap);
  if (monochrome_) Threshold(glyph.coverage);
  return glyph;
}

}  // namespace folio
