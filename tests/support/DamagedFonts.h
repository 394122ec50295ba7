#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Copies of this machine's real fonts, damaged as a failing disk, a broken
// download or a careless tool damages them. Tests that need one skip when
// no such font is installed.
namespace folio::test {

// An installed font file covering simplified Chinese whose outlines are of
// `format` ("TrueType": glyf, "CFF"), as fontconfig lists them; "" when
// there is none.
inline std::string InstalledChineseFont(const char* format) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=zh-cn"));
  FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>(format));
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
  // A setup of its own, released below: fontconfig's default one lives to
  // the end and the leak checker takes it for lost memory.
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcFontSet* fonts = FcFontList(config, pattern, objects);
  std::string file;
  FcChar8* value = nullptr;
  // The smallest file, so that copies stay quick to make.
  std::uintmax_t smallest = UINTMAX_MAX;
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &value) != FcResultMatch) continue;
    const std::string candidate = reinterpret_cast<const char*>(value);
    FILE* opened = std::fopen(candidate.c_str(), "rb");
    if (!opened) continue;
    std::fseek(opened, 0, SEEK_END);
    const auto size = std::uintmax_t(std::ftell(opened));
    std::fclose(opened);
    if (size < smallest) {
      smallest = size;
      file = candidate;
    }
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return file;
}

inline std::uint32_t ReadBig(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i) value = (value << 8) | std::uint8_t(bytes.at(at + i));
  return value;
}

inline void WriteBig(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes.at(at) = char(value >> 8);
  bytes.at(at + 1) = char(value & 0xFF);
}

struct TableSpan {
  std::size_t offset = 0;
  std::size_t length = 0;
};

// Table `tag` of the first face of an OpenType font or collection.
inline std::optional<TableSpan> FindTable(const std::string& font, std::string_view tag) {
  const std::size_t face = font.starts_with("ttcf") ? ReadBig(font, 12, 4) : 0;
  const std::uint32_t tables = ReadBig(font, face + 4, 2);
  for (std::uint32_t i = 0; i < tables; ++i) {
    const std::size_t record = face + 12 + 16 * std::size_t(i);
    if (font.compare(record, 4, tag) == 0) {
      return TableSpan{ReadBig(font, record + 8, 4), ReadBig(font, record + 12, 4)};
    }
  }
  return std::nullopt;
}

// Every 1000th byte of the outlines changed, as a disk with failing sectors
// or a bad copy changes them: many glyphs fail, others read wrong.
inline std::string WithOutlinesDamaged(std::string font) {
  std::optional<TableSpan> outlines = FindTable(font, "glyf");
  if (!outlines) outlines = FindTable(font, "CFF ");
  if (!outlines) return font;
  for (std::size_t at = outlines->offset + 1000; at < outlines->offset + outlines->length;
       at += 1000) {
    font[at] = char(font[at] ^ 0x5A);
  }
  return font;
}

// The first nine tenths of the file, as a download that stopped leaves it.
inline std::string CutShort(std::string font) {
  font.resize(font.size() / 10 * 9);
  return font;
}

// Where the outline of `character` starts in the glyf table of the first
// face of a TrueType font at `path` (whose bytes are `font`), and where it
// ends; nothing when it has none.
inline std::optional<TableSpan> GlyphOutline(const std::string& font, const std::string& path,
                                             char32_t character) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_UInt glyph = 0;
  if (FT_Init_FreeType(&library) == 0 && FT_New_Face(library, path.c_str(), 0, &face) == 0) {
    glyph = FT_Get_Char_Index(face, character);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  const std::optional<TableSpan> head = FindTable(font, "head");
  const std::optional<TableSpan> loca = FindTable(font, "loca");
  const std::optional<TableSpan> glyf = FindTable(font, "glyf");
  if (glyph == 0 || !head || !loca || !glyf) return std::nullopt;
  const bool longOffsets = ReadBig(font, head->offset + 50, 2) != 0;
  const auto offset = [&](FT_UInt index) -> std::size_t {
    return longOffsets ? ReadBig(font, loca->offset + 4 * index, 4)
                       : 2 * std::size_t(ReadBig(font, loca->offset + 2 * index, 2));
  };
  return TableSpan{glyf->offset + offset(glyph), offset(glyph + 1) - offset(glyph)};
}

// The glyph of `character` claims more contours than its bytes hold, which
// FreeType refuses to read.
inline std::string WithGlyphUnreadable(std::string font, const std::string& path,
                                       char32_t character) {
  const std::optional<TableSpan> outline = GlyphOutline(font, path, character);
  if (outline) WriteBig(font, outline->offset, 0x7FFF);
  return font;
}

// The outline of `character`, a simple glyph, flung 20,000 units sideways
// from one of its points on: FreeType reads it, and the character's cell
// would cut it away.
inline std::string WithGlyphFlungAway(std::string font, const std::string& path,
                                      char32_t character) {
  const std::optional<TableSpan> outline = GlyphOutline(font, path, character);
  if (!outline) return font;
  const std::size_t at = outline->offset;
  const std::uint32_t contours = ReadBig(font, at, 2);
  if (contours == 0 || contours >= 0x8000) return font;  // composite glyphs are not moved
  const std::uint32_t points = ReadBig(font, at + 10 + 2 * (contours - 1), 2) + 1;
  const std::size_t instructions = at + 10 + 2 * contours;
  std::size_t flag = instructions + 2 + ReadBig(font, instructions, 2);
  std::string flags;  // one per point, repeats spelled out
  while (flags.size() < points) {
    const char f = font.at(flag++);
    flags += f;
    if (f & 0x08) flags.append(std::uint8_t(font.at(flag++)), f);
  }
  // An x coordinate is a byte when flag bit 1 says so, nothing when bit 4
  // repeats the one before, otherwise two bytes: those can be flung.
  std::size_t x = flag;
  for (const char f : flags) {
    if (f & 0x02) {
      x += 1;
    } else if (!(f & 0x10)) {
      const auto delta = std::int16_t(ReadBig(font, x, 2));
      WriteBig(font, x, std::uint16_t(delta > 0 ? delta - 20000 : delta + 20000));
      break;
    }
  }
  return font;
}

}  // namespace folio::test
