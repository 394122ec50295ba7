// Whether every printable double-byte character of code page 936 reaches the
// page in the faces and sizes a user is likely to pick: each is drawn alone
// in one cell of a page, and counted blank when the page stays paper, boxed
// when no installed face has it (the box for a missing character is drawn),
// and outside when ink falls left or right of its cell. Prints one table, then every
// character that no installed font has. Exits 1 when any character is blank
// or boxed, so that a machine missing a font package shows at once.
//
// A second table counts the same for what code page 936 lacks: every CJK
// ideograph Unicode assigns (the unified ones of every extension and the
// compatibility ones, from UnicodeData.txt) and every fully-qualified emoji
// of Unicode's emoji list (emoji-test.txt), each drawn as a cluster in a
// whole cell; for the emoji also how many come out in colour. Both files
// come with Debian's unicode-data. That table never fails the run: rare
// ideographs no free font has yet are expected.
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/draw/TextDrawing.h"
#include "engine/encoding/Cp936Codec.h"
#include "engine/encoding/Utf8.h"
#include "engine/font/FontFace.h"
#include "engine/settings/BookDefaults.h"
#include "engine/text/Clusters.h"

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

constexpr ColorRef kPaper = 0xFFFFFF;

struct Where {
  bool inside = false;
  bool outside = false;
};

// Whether the page has ink in its middle column of cells, and beside it.
Where InkOf(const Raster& page, int cell) {
  Where where;
  for (int y = 0; y < page.Height(); ++y) {
    for (int x = 0; x < page.Width(); ++x) {
      if (page.PixelAt(x, y) == kPaper) continue;
      // Only the columns count: rows may reach into each other's pitch.
      (x >= cell && x < 2 * cell ? where.inside : where.outside) = true;
    }
  }
  return where;
}

// The character alone on a page three cells wide, in the middle cell.
void Measure(const FontFace& face, int cell, const Character& c, Count& count,
             std::set<std::string>& nowhere) {
  Raster page(3 * cell, 3 * cell, kPaper);
  DrawTextRow(page, cell, cell, c.bytes, face, {0, kPaper}, cell);
  const auto [inside, outside] = InkOf(page, cell);
  const bool boxed = face.GlyphFor(c.unit)->missing;
  if (boxed) nowhere.insert(Describe(c));
  count.boxed += boxed;
  count.blank += !inside && !outside;
  count.outside += outside;
  if ((boxed || !inside || outside) && count.examples.size() < 8)
    count.examples.push_back(Describe(c));
}

// The clusters beyond code page 936 that the second table counts.
struct Beyond {
  ClusterList ideographs;
  ClusterList emoji;
};

std::string Utf8Of(char32_t c) {
  std::string utf8;
  AppendUtf8(utf8, c);
  return utf8;
}

// Every CJK ideograph UnicodeData.txt assigns: the ranges it gives as
// "<CJK Ideograph..., First>" to "..., Last>", and the compatibility ideographs
// it names one by one.
bool ReadIdeographs(const std::string& path, ClusterList& out) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  char32_t first = 0;
  while (std::getline(in, line)) {
    const std::size_t semicolon = line.find(';');
    if (semicolon == std::string::npos) continue;
    const auto code = char32_t(std::stoul(line.substr(0, semicolon), nullptr, 16));
    const std::string name =
        line.substr(semicolon + 1, line.find(';', semicolon + 1) - semicolon - 1);
    if (name.rfind("<CJK Ideograph", 0) == 0) {
      if (name.find("First>") != std::string::npos) {
        first = code;
        continue;
      }
      for (char32_t c = first; c <= code; ++c) out.Add(Utf8Of(c));
    } else if (name.rfind("CJK COMPATIBILITY IDEOGRAPH-", 0) == 0) {
      out.Add(Utf8Of(code));
    }
  }
  return out.Size() > 0;
}

// Every fully-qualified emoji of emoji-test.txt, as its code points.
bool ReadEmoji(const std::string& path, ClusterList& out) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.find("; fully-qualified") == std::string::npos) {
      continue;
    }
    std::string cluster;
    std::size_t at = 0;
    const std::size_t end = line.find(';');
    while (at < end) {
      std::size_t used = 0;
      const auto code = char32_t(std::stoul(line.substr(at, end - at), &used, 16));
      cluster += Utf8Of(code);
      at += used;
      while (at < end && line[at] == ' ') ++at;
    }
    out.Add(cluster);
  }
  return out.Size() > 0;
}

struct BeyondCount {
  int blank = 0, boxed = 0, outside = 0, colour = 0;
};

// Each cluster alone in the middle cell of a page three cells wide.
BeyondCount MeasureClusters(const FontFace& face, int cell, const ClusterList& clusters) {
  BeyondCount count;
  const std::string row(kWideCluster);
  for (std::size_t i = 0; i < clusters.Size(); ++i) {
    Raster page(3 * cell, 3 * cell, kPaper);
    ClusterCursor cursor{&clusters, i};
    DrawTextRow(page, cell, cell, row, cursor, face, {Rgb(20, 40, 160), kPaper}, cell);
    const auto [inside, outside] = InkOf(page, cell);
    const GlyphRef glyph = face.ClusterGlyph(clusters[i]);
    count.boxed += glyph->missing;
    count.blank += !inside && !outside;
    count.outside += outside;
    count.colour += glyph->InColour();
  }
  return count;
}

void PrintBeyondTable(const Beyond& beyond) {
  std::printf("\n%zu CJK ideographs of Unicode 15, %zu fully-qualified emoji of its list\n\n",
              beyond.ideographs.Size(), beyond.emoji.Size());
  std::printf("%-6s %4s  %-26s %22s   %30s\n", "", "", "", "ideographs", "emoji");
  std::printf("%-6s %4s  %-26s %6s %6s %8s   %6s %6s %8s %7s\n", "face", "px", "drawn with",
              "blank", "boxed", "outside", "blank", "boxed", "outside", "colour");
  for (const Case& c : kCases) {
    LogFont font = DefaultFontSpec();
    font.lfFaceName = c.face;
    font.lfHeight = -c.pixels;
    const auto face = FontFace::Open(font);
    if (!face) continue;
    const BeyondCount ideographs = MeasureClusters(**face, c.pixels, beyond.ideographs);
    const BeyondCount emoji = MeasureClusters(**face, c.pixels, beyond.emoji);
    std::printf("%-8s %4d  %-26s %6d %6d %8d   %6d %6d %8d %7d\n", c.face, c.pixels,
                (*face)->Family().c_str(), ideographs.blank, ideographs.boxed, ideographs.outside,
                emoji.blank, emoji.boxed, emoji.outside, emoji.colour);
  }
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
    font.lfFaceName = c.face;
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

  Beyond beyond;
  const std::string unicode = FOLIO_UNICODE_DATA_DIR;
  if (ReadIdeographs(unicode + "/UnicodeData.txt", beyond.ideographs) &&
      ReadEmoji(unicode + "/emoji/emoji-test.txt", beyond.emoji)) {
    PrintBeyondTable(beyond);
  } else {
    std::printf(
        "\nno Unicode data in %s (sudo apt-get install unicode-data): the table beyond "
        "code page 936 is left out\n",
        unicode.c_str());
  }
  return whole ? 0 : 1;
}
