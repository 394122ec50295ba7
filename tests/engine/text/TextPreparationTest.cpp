/*
 * Tests the preparation of code page 936 byte lines: AlignToCells pads and cleans each line,
 * FilterLine drops lines that a DeleteRule matches, DeleteRule reads its kind from the word typed,
 * and FindAtCharacterBoundary finds text only where a character starts. Most tests are tables of
 * hex input and expected result, and each failure reports its row's input or name. CharacterBytes
 * gives the step from one character to the next, so a lead byte and the byte after it count as one
 * character. One test runs over every line of a real novel.
 */
#include <gtest/gtest.h>

#include "engine/encoding/Cp936.h"
#include "engine/settings/BookDefaults.h"
#include "engine/text/TextLineSource.h"
#include "engine/text/TextPreparation.h"
#include "support/Bytes.h"
#include "support/Fixtures.h"

namespace folio {
namespace {

using test::Hex;
using test::ReadFile;
using test::ToHex;

// Each run of single-byte characters of odd length gets one 0x20, before the next double-byte
// character or at the end, after control bytes up to 0x0D are dropped. For Hello, 世界!, the seven
// bytes before CA C0 become eight, and the lone 21 at the end becomes 21 20.
TEST(AlignToCells, PadsSingleByteRunsToWholeCells) {
  struct Case {
    const char* input;
    const char* expected;
  } cases[] = {
      {"", ""},
      {"D6 D0 CE C4", "D6 D0 CE C4"},          // 中文
      {"61 D6 D0", "61 20 D6 D0"},             // a中
      {"61 62 D6 D0", "61 62 D6 D0"},          // ab中
      {"61 62 63", "61 62 63 20"},             // abc
      {"D6 D0 61", "D6 D0 61 20"},             // 中a
      {"09 D6 D0 09", "D6 D0"},                // tab, 中, tab
      {"81 40 78", "81 40 78 20"},             // 丂x: trail byte 0x40 completes the cell
      {"48 65 6C 6C 6F 2C 20 CA C0 BD E7 21",  // Hello, 世界!
       "48 65 6C 6C 6F 2C 20 20 CA C0 BD E7 21 20"},
      {"61", "61 20"},
      {"D6 D0", "D6 D0"},
      {"09 09 0D 0A 00", ""},       // control bytes only
      {"0E 1F 7F", "0E 1F 7F 20"},  // bytes above 0x0D stay
      {"61 00 62", "61 62"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToHex(AlignToCells(Hex(c.input))), c.expected) << c.input;
  }
}

// Over a real GBK novel: every prepared line has whole cells, so that the
// layout's fixed cuts never split a character.
TEST(AlignToCells, KeepsEveryCharacterOfARealNovelInWholeCells) {
  // The check of more than 100 lines keeps the loop from passing on a file that read as nearly
  // empty.
  const TextLineSource lines(ReadFile(FOLIO_EXAMPLES_DIR "/hongloumeng-1-2.gbk.txt"));
  ASSERT_GT(lines.LineCount(), 100);
  for (std::int32_t i = 0; i < lines.LineCount(); ++i) {
    const std::string prepared = AlignToCells(lines.Line(i));
    ASSERT_EQ(prepared.size() % 2, 0u) << "line " << i;
    // pos advances by CharacterBytes, so it always stands on a character's first byte. An even
    // size and even starts for double-byte characters mean cuts at even byte counts never split
    // one.
    for (std::size_t pos = 0; pos < prepared.size(); pos += CharacterBytes(prepared, pos)) {
      ASSERT_GT(static_cast<unsigned char>(prepared[pos]), 0x0D) << "line " << i;
      if (CharacterBytes(prepared, pos) == 2) {
        ASSERT_EQ(pos % 2, 0u) << "line " << i;
      }
    }
  }
}

// Starts from the defaults, so the cases differ only in their rules.
BookSettings WithRules(std::initializer_list<DeleteRule> rules) {
  BookSettings settings = DefaultBookSettings();
  settings.rules = rules;
  return settings;
}

// Kept as std::string so the cases can append to the kind word and take a substr of it.
const std::string kStarts(kRuleKindStarts);
const std::string kContains(kRuleKindContains);

TEST(FilterLine, DeletesLinesThatARuleMatches) {
  // Because of the leading spaces, 第 is not at byte 0. A starts-with rule for it fails, while a
  // contains rule matches.
  const std::string chapter =
      Hex("A1 A1 A1 A1 B5 DA D2 BB D5 C2");  // two full-width spaces, 第一章
  const std::string di = Hex("B5 DA");       // 第
  struct Case {
    const char* what;
    std::string line;
    BookSettings settings;
    bool deleted;
  } cases[] = {
      {"no rules", chapter, WithRules({}), false},
      {"starts-with, text later in the line", chapter, WithRules({{kStarts, di}}), false},
      {"contains, same text", chapter, WithRules({{kContains, di}}), true},
      {"starts-with at byte 0", di + "x", WithRules({{kStarts, di}}), true},
      {"starts-with, first occurrence decides", "x" + di + di, WithRules({{kStarts, di}}), false},
      {"any other kind means contains", chapter, WithRules({{kStarts + " ", di}}), true},
      {"unknown kind means contains", chapter, WithRules({{"xyz", di}}), true},
      // D0 CE straddles 中 (D6 D0) and 文 (CE C4): only a byte match, not a character one.
      {"match only across a trail byte", Hex("D6 D0 CE C4"), WithRules({{kContains, Hex("D0 CE")}}),
       false},
      {"ASCII trail byte is no character", Hex("81 40 78"), WithRules({{kContains, "@"}}), false},
      {"ASCII after a double-byte character", Hex("81 40 78"), WithRules({{kContains, "x"}}), true},
      {"case matters", "CHAPTER 1", WithRules({{kContains, "Chapter"}}), false},
      {"a tab takes part in matching", "\t" + di, WithRules({{kStarts, "\t" + di}}), true},
      {"the raw line is matched, tab first", "\t" + di, WithRules({{kStarts, di}}), false},
      {"match must lie within the line", "ab", WithRules({{kContains, "abc"}}), false},
      {"a later rule matches", chapter, WithRules({{kContains, "zz"}, {kContains, di}}), true},
      {"empty rule text matches every line", "abc", WithRules({{kStarts, ""}}), true},
  };
  for (const Case& c : cases) {
    // A deleted line comes back empty, and a kept one comes back byte for byte. Starts-with looks
    // at the first match only: in x第第 that is byte 1, so the line stays.
    EXPECT_EQ(FilterLine(c.line, c.settings), c.deleted ? "" : c.line) << c.what;
  }
}

// A zero byte takes no cell, but what follows it is drawn like the rest of
// the line, so the rules see it too.
TEST(FilterLine, RulesSeeTheWholeLinePastAZeroByte) {
  const std::string di = Hex("B5 DA");  // 第
  struct Case {
    const char* what;
    std::string line;
    DeleteRule rule;
    bool deleted;
  } cases[] = {
      {"contains, after a zero byte", std::string("ab\0cd", 5), {kContains, "cd"}, true},
      {"contains, a character after zero bytes", std::string(2, '\0') + di, {kContains, di}, true},
      {"contains, after a lead byte and a zero byte", Hex("D6 00 41 42"), {kContains, "B"}, true},
      {"contains, still on character boundaries",
       Hex("00 D6 D0 CE C4"),
       {kContains, Hex("D0 CE")},
       false},
      {"contains, the rule's text is not there",
       std::string("ab\0cd", 5),
       {kContains, "ce"},
       false},
      {"starts-with, text after a leading zero byte",
       std::string(1, '\0') + di,
       {kStarts, di},
       false},
      {"starts-with, a zero byte later in the line",
       di + std::string(1, '\0') + "x",
       {kStarts, di},
       true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FilterLine(c.line, WithRules({c.rule})), c.deleted ? "" : c.line) << c.what;
  }
  // Positions count raw bytes, the zero byte included, so cd after ab and a zero byte is found at
  // 3.
  EXPECT_EQ(FindAtCharacterBoundary(std::string("ab\0cd", 5), "cd"), 3u);
}

TEST(FilterLine, AnEmptyLineStaysEmpty) {
  // An empty line gives the same empty result whether a rule deletes it or not.
  EXPECT_EQ(FilterLine("", WithRules({{kStarts, ""}})), "");
  EXPECT_EQ(FilterLine("", WithRules({})), "");
}

// The kind field is editable: the word typed is kept, and only "开始" byte
// for byte means starts-with.
TEST(DeleteRule, OnlyTheWordStartMeansStartsWith) {
  const struct {
    std::string word;
    DeleteRuleKind kind;
  } cases[] = {
      {kStarts, DeleteRuleKind::kStartsWith},
      {kContains, DeleteRuleKind::kContains},
      {kStarts + " ", DeleteRuleKind::kContains},
      {kStarts.substr(0, 2), DeleteRuleKind::kContains},
      {"", DeleteRuleKind::kContains},
      {"xyz", DeleteRuleKind::kContains},
  };
  for (const auto& c : cases) {
    // Kind comes from an exact comparison with kStarts. A trailing space, a two-byte prefix, an
    // empty word or any other word therefore reads as contains, while Word keeps what was typed.
    const DeleteRule rule(c.word, "t");
    EXPECT_EQ(rule.Kind(), c.kind) << c.word;
    EXPECT_EQ(rule.Word(), c.word);
    EXPECT_EQ(rule.Text(), "t");
  }
}

// In D6 D0 CE C4 the search steps two bytes at a time, so the D0 at byte 1 is a trail byte. In 61
// D6 D0 D0 the steps land on 0, 1 and 3, and the D0 at 3 is found.
TEST(FindAtCharacterBoundary, StepsOverTrailBytes) {
  EXPECT_EQ(FindAtCharacterBoundary(Hex("D6 D0 CE C4"), Hex("CE C4")), 2u);
  EXPECT_EQ(FindAtCharacterBoundary(Hex("D6 D0 CE C4"), Hex("D0")), std::string_view::npos);
  EXPECT_EQ(FindAtCharacterBoundary(Hex("61 D6 D0 D0"), Hex("D0")), 3u);
  EXPECT_EQ(FindAtCharacterBoundary(Hex("D6"), Hex("D6")), 0u) << "a lone lead byte at the end";
}

}  // namespace
}  // namespace folio
