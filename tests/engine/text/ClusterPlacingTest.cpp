/*
 * Text is turned into line bytes and handed to PlaceClusters. Characters code page 936 holds stay
 * as they are. Each other cluster becomes a narrow or wide placeholder in the text, with its UTF-8
 * kept in a ClusterList in order. Shown and ShownRows put the clusters back into their
 * placeholders so results read as UTF-8. Later tests follow the placeholders through
 * BuildBookText's rows and deletion rules. The last one checks that the line-byte encoding of
 * single code points reads back unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/encoding/Cp936Codec.h"
#include "engine/settings/BookDefaults.h"
#include "engine/text/BookText.h"
#include "engine/text/ClusterPlacing.h"
#include "engine/text/Clusters.h"
#include "engine/text/LineBytes.h"
#include "engine/text/TextLineSource.h"
#include "support/BookRows.h"

namespace folio {
namespace {

// Placed text in UTF-8 to read in a table: a cluster in a whole cell shows
// as [it], one in half a cell as {it}.
std::string Shown(std::string_view placed, const ClusterList& clusters, std::size_t first = 0) {
  // The text between placeholders is converted from code page 936 in one piece. Each placeholder
  // takes the next list entry, counting from first. A shortage shows as "?" in the result rather
  // than reading past the list.
  std::string shown;
  std::size_t next = first;
  std::size_t runStart = 0;
  for (std::size_t pos = 0; pos < placed.size(); ++pos) {
    const bool narrow = placed[pos] == kNarrowCluster;
    const bool wide = placed.substr(pos).starts_with(kWideCluster);
    if (!narrow && !wide) continue;
    shown += Cp936ToUtf8(placed.substr(runStart, pos - runStart));
    const std::string cluster(next < clusters.Size() ? clusters[next] : "?");
    shown += wide ? "[" + cluster + "]" : "{" + cluster + "}";
    ++next;
    // The wide placeholder is stepped over as two bytes, so its second byte is never read as text.
    if (wide) ++pos;
    runStart = pos + 1;
  }
  return shown + Cp936ToUtf8(placed.substr(runStart));
}

std::string Placed(const std::string& utf8, ClusterList& clusters) {
  std::string buffer;
  // The result is copied because the view may point into buffer or into the temporary line bytes,
  // and both are gone once this returns.
  return std::string(PlaceClusters(Utf8ToLineBytes(utf8), clusters, buffer));
}

TEST(ClusterPlacing, EveryCharacterTakesTheCellsItsWidthAsks) {
  struct Case {
    const char* name;
    std::string text;
    std::string shown;
  } cases[] = {
      {"code page 936 as it is", "甄士隐 ABC", "甄士隐 ABC"},
      {"no-break spaces indent as spaces", "\u00A0\u00A0X\u2003Y\u3000Z", "  X Y　Z"},
      {"a decomposed accent composes", "Cafe\u0301", "Café"},
      {"an accent GBK lacks stays with its letter", "o\u0308k", "{ö}k"},
      {"zero-width and format characters vanish", "a\u200Bb\u200Dc\u2060d\uFEFFe\u00ADf", "abcdef"},
      {"a selector on its own vanishes", "中\uFE0F文\uFE0E", "中文"},
      {"an emoji", "笑😀", "笑[😀]"},
      {"a heart with its presentation selector", "❤️!", "[❤️]!"},
      {"a heart alone is narrow", "❤!", "{❤}!"},
      {"a family is one cell", "👨‍👩‍👧家", "[👨‍👩‍👧]家"},
      {"a flag", "🇨🇳国", "[🇨🇳]国"},
      {"a keycap", "1️⃣号", "[1️⃣]号"},
      {"a skin tone", "👍🏽", "[👍🏽]"},
      {"extension B ideographs", "𠀀𪚥", "[𠀀][𪚥]"},
      {"a narrow script", "ñandú", "{ñ}andú"},
      {"a control byte of the text",
       "a\x01"
       "b😀",
       "ab[😀]"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh list, so its placeholders index from zero.
    ClusterList clusters;
    EXPECT_EQ(Shown(Placed(c.text, clusters), clusters), c.shown) << c.name;
  }
}

// What code page 936 holds comes through untouched, and as the same view:
// a GBK novel's lines cost no copy.
TEST(ClusterPlacing, PlainLinesAreGivenBackAsTheyAre) {
  ClusterList clusters;
  std::string buffer;
  const std::string line = Utf8ToCp936("第1回 甄士隐梦幻识通灵 2024");
  // Getting back the same data pointer shows the line was returned without a copy. The empty list
  // shows that no cluster was made.
  EXPECT_EQ(PlaceClusters(line, clusters, buffer).data(), line.data());
  EXPECT_TRUE(clusters.Empty());
}

BookSettings FiveCellRows() {
  BookSettings settings = test::FiveCellRowSettings();
  settings.keepParagraphs = true;
  return settings;
}

std::vector<std::string> ShownRows(const std::string& bookText, const ClusterList& clusters) {
  std::vector<std::string> rows;
  std::size_t first = 0;
  // Rows are ten bytes, or five cells. first moves on by each row's placeholder count, so a row's
  // placeholders index the entries that belong to it.
  for (std::size_t at = 0; at < bookText.size(); at += 10) {
    const std::string_view row = std::string_view(bookText).substr(at, 10);
    rows.push_back(Shown(row, clusters, first));
    first += CountClusters(row);
  }
  return rows;
}

// Through the layout a cluster is a character like any other: rows wrap,
// paragraphs pad and marks push out around it, and each row's count of
// placeholders says where its clusters start in the list.
TEST(ClusterPlacing, ClustersKeepTheirOrderThroughTheLayout) {
  BookSettings settings = FiveCellRows();
  settings.lineRules = true;
  ClusterList clusters;
  const std::string text = Utf8ToLineBytes(
      "😀甄士隐🇨🇳，梦\n"
      "ñ😀ñ😀ñ😀ñ😀ñ𠀀\n"
      "广告❤️不要\n");
  BookTextBuilding building;
  building.clusters = &clusters;
  const std::string bookText = BuildBookText(TextLineSource(text), settings, building);
  // The comma may not start a row here, so the flag moves down with it and the first row ends in
  // two spaces. A narrow ñ is padded by a space before the wide emoji that follows it.
  EXPECT_EQ(ShownRows(bookText, clusters),
            (std::vector<std::string>{"[😀]甄士隐  ", "[🇨🇳]，梦    ", "{ñ} [😀]{ñ} [😀]{ñ} ",
                                      "[😀]{ñ} [😀]{ñ} [𠀀]", "广告[❤️]不要"}));
  // One list entry per placeholder across the whole book text means no cluster was lost or doubled
  // in the layout.
  EXPECT_EQ(CountClusters(bookText), clusters.Size());
}

// A rule matches the text as written, characters GBK lacks included.
TEST(ClusterPlacing, RulesMatchCharactersCodePage936Lacks) {
  BookSettings settings = FiveCellRows();
  // Rules are given as line bytes, so "甲❤️" and "𠀀丙" are deleted and become empty rows. "乙❤" has
  // no selector and stays, and "丁𠀀" does not start with 𠀀, so it stays too.
  settings.rules = {{std::string(kRuleKindContains), Utf8ToLineBytes("❤️")},
                    {std::string(kRuleKindStarts), Utf8ToLineBytes("𠀀")}};
  ClusterList clusters;
  const std::string text = Utf8ToLineBytes("甲❤️\n乙❤\n𠀀丙\n丁𠀀\n");
  BookTextBuilding building;
  building.clusters = &clusters;
  const std::string bookText = BuildBookText(TextLineSource(text), settings, building);
  EXPECT_EQ(ShownRows(bookText, clusters),
            (std::vector<std::string>{"          ", "乙{❤}       ", "          ", "丁[𠀀]"}));
}

TEST(LineBytes, EveryCodePointMakesTheRoundTrip) {
  // Each code point is appended after "A", so the sequence starts at offset 1. It must be
  // recognised there, read back as the same code point, and take kCodePointBytes.
  for (const char32_t c : {U'\u00A0', U'\u00F6', U'\uFE0F', U'\U00020000', U'\U0010FFFF'}) {
    std::string bytes = "A";
    AppendCodePointSequence(bytes, c);
    ASSERT_TRUE(IsCodePointSequence(bytes, 1));
    EXPECT_EQ(CodePointSequenceAt(bytes, 1), c);
    EXPECT_EQ(LineCharacterBytes(bytes, 1), kCodePointBytes);
  }
  const std::string utf8 = "中😀ö\u00A0a";
  EXPECT_EQ(LineBytesToUtf8(Utf8ToLineBytes(utf8)), utf8);
  // Five characters are counted whatever the bytes each takes in line bytes: 中, 😀, ö, the no-break
  // space and a.
  EXPECT_EQ(CountLineCharacters(Utf8ToLineBytes(utf8)), 5u);
}

}  // namespace
}  // namespace folio
