// Whether every printable double-byte character of code page 936 reaches the
// page in the faces and sizes a user is likely to pick: each is drawn alone
// in one cell of a page, and counted blank when the page stays paper, boxed
// when no installed face has it (the box for a missing character is drawn),
// and outside when ink falls left or right of its cell. Prints one table, then every
// character that no installed font has. Exits 1 when any character is blank
// or boxed, so that a machine missing a font package shows at once.
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/draw/TextDrawing.h"
#include "engine/font/FontFace.h"
#include "engine/settings/BookDefaults.h"
#include "engine/encoding/Cp936Codec.h"

namespace {

using namespace folio;

struct Case {
  const char* face;
  int pixels;
};

constexpr Case kCases[] = {{"宋体", 12}, {"宋体", 16}, {"宋体", 20}, {"宋体", 32},
                           {"黑体", 16}, {"黑体", 24}, {"楷体", 24}};

struct Character {
  std::string bytes;
  char16_t unit;
};

std::vector<Character> PrintableDoubleByteCharacters() {
  std::vector<Character> characters;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const std::string bytes{char(lead), char(trail)};
      const std::vector<PlacedCharacter> decoded = Cp936Characters(bytes);
      if (decoded.size() != 1 || decoded[0].unit == u'\u3000') continue;  // not text, or a space
      characters.push_back({bytes, decoded[0].unit});
    }
  }
  return characters;
}

struct Count {
  int blank = 0, boxed = 0, outside = 0;
  std::vector<std::string> examples;
};

std::string Describe(const Character& c) {
  char code[8];
  std::snprintf(code, sizeof code, "%02X%02X", static_cast<unsigned char>(c.bytes[0]),
                static_cast<unsigned char>(c.bytes[1]));
  return Cp936ToUtf8(c.bytes) + " " + code;
}

// The character alone on a page three cells wide, in the middle cell.
void Measure(const FontFace& face, int cell, const Character& c, Count& count,
             std::set<std::string>& nowhere) {
  constexpr ColorRef kPaper = 0xFFFFFF;
  Raster page(3 * cell, 3 * cell, kPaper);
  DrawTextRow(page, cell, cell, c.bytes, face, {0, kPaper}, cell);
  bool inside = false, outside = false;
  for (int y = 0; y < page.Height(); ++y) {
    for (int x = 0; x < page.Width(); ++x) {
      if (page.PixelAt(x, y) == kPaper) continue;
      // Only the columns count: rows may reach into each other's pitch.
      (x >= cell && x < 2 * cell ? inside : outside) = true;
    }
  }
  const bool boxed = face.GlyphFor(c.unit)->missing;
  if (boxed) nowhere.insert(Describe(c));
  count.boxed += boxed;
  count.blank += !inside && !outside;
  count.outside += outside;
  if ((boxed || !inside || outside) && count.examples.size() < 8)
    count.examples.push_back(Describe(c));
}

}  // namespace

int main() {
  const std::vector<Character> characters = PrintableDoubleByteCharacters();
  std::printf("%zu printable double-byte characters of code page 936\n\n", characters.size());
  std::printf("%-6s %4s  %-26s %6s %6s %8s  %s\n", "face", "px", "drawn with", "blank", "boxed",
              "outside", "examples");
  std::set<std::string> nowhere;
  bool whole = true;
  for (const Case& c : kCases) {
    LogFont font = DefaultFontSpec();
    font.lfFaceName = Utf8ToCp936(c.face);
    font.lfHeight = -c.pixels;
    const auto face = FontFace::Open(font);
    if (!face) {
      std::printf("%s %d: %s\n", c.face, c.pixels, face.GetError().message.c_str());
      whole = false;
      continue;
    }
    Count count;
    for (const Character& character : characters) {
      Measure(**face, c.pixels, character, count, nowhere);
    }
    std::string examples;
    for (const std::string& e : count.examples) examples += e + "  ";
    std::printf("%-8s %4d  %-26s %6d %6d %8d  %s\n", c.face, c.pixels, (*face)->Family().c_str(),
                count.blank, count.boxed, count.outside, examples.c_str());
    whole = whole && count.blank == 0 && count.boxed == 0;
  }
  std::printf("\ncharacters no installed font has: %zu\n", nowhere.size());
  for (const std::string& c : nowhere) std::printf("  %s\n", c.c_str());
  return whole ? 0 : 1;
}
