#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/encoding/Cp936Codec.h"
#include "engine/layout/PageCutting.h"
#include "engine/settings/BookDefaults.h"
#include "engine/settings/DevicePresets.h"
#include "engine/text/BookText.h"
#include "engine/text/PunctuationPushOut.h"
#include "engine/text/TextLineSource.h"
#include "support/BookRows.h"

namespace folio {
namespace {

using Lines = std::vector<std::string>;
using test::RowsOf;

// Rows of five cells, ten bytes, and no page mark, as the book text of the
// tests of kept paragraphs.
BookSettings FiveCellRows(bool keepParagraphs) {
  BookSettings settings = test::FiveCellRowSettings();
  settings.keepParagraphs = keepParagraphs;
  settings.lineRules = true;
  return settings;
}

TEST(PunctuationPushOut, PushesCellsOutSoThatNoRowBeginsOrEndsWithTheWrongMark) {
  struct Case {
    const char* name;
    std::string novel;  // UTF-8
    bool keepParagraphs;
    Lines rows;  // with the rules; the same text without them is cut every five cells
  };
  const Case cases[] = {
      {"a comma takes the character before it along",
       "甄士隐梦幻，识",
       false,
       {"甄士隐梦  ", "幻，识"}},
      {"every stop and pause", "甄士隐梦幻。", false, {"甄士隐梦  ", "幻。"}},
      {"a closing quote", "甄士隐梦幻”", false, {"甄士隐梦  ", "幻”"}},
      {"an opening quote at a row's end goes to the next",
       "甄士隐梦“幻”",
       false,
       {"甄士隐梦  ", "“幻”"}},
      {"an opening book-title mark", "甄士隐梦《幻》", false, {"甄士隐梦  ", "《幻》"}},
      {"two cells move when one would leave an opening mark at the end",
       "甄士隐“梦”，",
       false,
       {"甄士隐    ", "“梦”，"}},
      {"a row of marks stays as it is", "甄。。。。。。", false, {"甄。。。。", "。。"}},
      {"a dash is not split", "甄士隐梦——幻", false, {"甄士隐梦  ", "——幻"}},
      {"an ellipsis is not split", "甄士隐梦……", false, {"甄士隐梦  ", "……"}},
      {"two dashes after two dashes may begin a row", "甄士隐————", false, {"甄士隐——", "——"}},
      {"the interpunct", "甄士隐梦幻·识", false, {"甄士隐梦  ", "幻·识"}},
      {"a half-width comma", "abcdefghij,k", false, {"abcdefgh  ", "ij,k"}},
      {"a half-width opening bracket at a row's end",
       "甄士隐梦a(b)",
       false,
       {"甄士隐梦  ", "a(b)"}},
      {"the line before counts: lines run on", "甄士隐梦\n幻，识", false, {"甄士隐梦  ", "幻，识"}},
      {"a blank does not move", "甄士隐梦　，识", false, {"甄士隐梦　", "，识"}},
      {"a paragraph that begins with a mark keeps it",
       "甄士隐梦幻\n，识",
       true,
       {"甄士隐梦幻", "，识"}},
      {"a kept paragraph's later rows as the stream's",
       "甄士隐梦幻\n识通灵贾雨，",
       true,
       {"甄士隐梦幻", "识通灵贾  ", "雨，"}},
      {"a character with the marks before and after it: three cells",
       "甄士“俗。”",
       false,
       {"甄士      ", "“俗。”"}},
      {"a quote closing inside a quote", "甄士幻’。”", false, {"甄士      ", "幻’。”"}},
      {"no more than a character and its marks", "甄士。。。。”", false, {"甄士。。。", "。”"}},
      {"rows that end well stay", "甄士隐梦幻识，通灵", false, {"甄士隐梦幻", "识，通灵"}},
  };
  for (const Case& c : cases) {
    const TextLineSource lines(Utf8ToCp936(c.novel));
    EXPECT_EQ(RowsOf(BuildBookText(lines, FiveCellRows(c.keepParagraphs)), 10), c.rows) << c.name;
    BookSettings without = FiveCellRows(c.keepParagraphs);
    without.lineRules = false;
    BookSettings withoutParagraphs = without;
    withoutParagraphs.keepParagraphs = false;
    if (!c.keepParagraphs) {
      EXPECT_EQ(BuildBookText(lines, without), BuildBookText(lines, withoutParagraphs)) << c.name;
    }
  }
}

// A vertical book's rows are its columns: the rules keep marks off the top
// and bottom of a column five cells high, in a picture whose width would
// hold fifty across.
TEST(PunctuationPushOut, AppliesAtTheEndsOfAVerticalBooksColumns) {
  BookSettings settings = FiveCellRows(false);
  settings.imageWidth = 600;
  settings.imageHeight = 60;
  settings.vertical = true;
  const PageLayout layout = *ComputePageLayout(settings);
  ASSERT_EQ(layout.cellsPerRow, 5);
  const std::string bookText =
      BuildBookText(TextLineSource(Utf8ToCp936("甄士隐梦幻，识通灵")), settings);
  EXPECT_EQ(RowsOf(bookText, std::size_t(layout.rowBytes)), (Lines{"甄士隐梦  ", "幻，识通灵"}));
}

// With page numbers a page's last row is short by the mark's cells: the
// cell before a comma that would begin the next page moves there, and the
// page's text ends early.
TEST(PunctuationPushOut, WorksOnTheShortLastRowOfAPage) {
  BookSettings settings = FiveCellRows(true);
  settings.imageHeight = 24;  // two rows: a page holds 10 + 4 bytes
  settings.showPageNumbers = true;
  const PageLayout layout = *ComputePageLayout(settings);
  ASSERT_EQ(layout.pageBytes, 14);
  const std::string bookText =
      BuildBookText(TextLineSource(Utf8ToCp936("甄士隐梦幻识通，灵")), settings);
  ASSERT_EQ(FullPageCount(bookText.size(), layout), 1);
  const std::string first = FullPageText(FullPageSlice(bookText, 1, layout), 1);
  EXPECT_EQ(Cp936ToUtf8(first), "甄士隐梦幻识  (1     ");
  EXPECT_EQ(Cp936ToUtf8(LastPageText(LastPageSlice(bookText, 1, layout), 2)), "通，灵(2");
}

// Paragraphs indented by the option: the indent never moves, and a
// paragraph's first row keeps its text.
TEST(PunctuationPushOut, KeepsTheIndentInPlace) {
  BookSettings settings = FiveCellRows(true);
  settings.paragraphIndent = 2;
  EXPECT_EQ(RowsOf(BuildBookText(TextLineSource(Utf8ToCp936("甄士隐，梦")), settings), 10),
            (Lines{"　　甄士  ", "隐，梦"}));
  EXPECT_EQ(RowsOf(BuildBookText(TextLineSource(Utf8ToCp936("甄，梦")), settings), 10),
            (Lines{"　　甄，梦"}));
  EXPECT_EQ(RowsOf(BuildBookText(TextLineSource(Utf8ToCp936("甄士隐。。")), settings), 10),
            (Lines{"　　甄士  ", "隐。。"}));
}

// Only the cells from `from` on are arranged, and the row before them gives
// up its last cells when the first of them needs it; each short row counts.
TEST(PunctuationPushOut, ArrangesTheCellsAppendedAndCountsTheRowsItEndsShort) {
  const PageLayout layout = *ComputePageLayout(FiveCellRows(false));
  PunctuationPushOut pushOut(layout);
  std::string text = Utf8ToCp936("甄士隐梦幻");
  pushOut.Arrange(text, 0);
  EXPECT_EQ(pushOut.PushOuts(), 0u);
  text += Utf8ToCp936("，识通灵贾雨村。");
  pushOut.Arrange(text, 10);
  EXPECT_EQ(RowsOf(text, 10), (Lines{"甄士隐梦  ", "幻，识通灵", "贾雨村。"}));
  EXPECT_EQ(pushOut.PushOuts(), 1u);
}

// The marks no row may begin or end with, written out here rather than
// taken from the engine, so that the check does not share its mistakes.
struct Marks {
  std::set<std::string> notFirst;
  std::set<std::string> notLast;
  std::set<std::string> pairs;
};

Marks ListedMarks() {
  Marks marks;
  for (const char* mark : {"，", "。", "、", "；", "：", "？", "！", "）", "》", "」", "』", "】",
                           "〕", "〗", "〉", "”", "’", "·", "，"}) {
    marks.notFirst.insert(Utf8ToCp936(mark));
  }
  for (const char* mark : {"（", "《", "「", "『", "【", "〔", "〖", "〈", "“", "‘"}) {
    marks.notLast.insert(Utf8ToCp936(mark));
  }
  for (const char* mark : {"—", "…"}) marks.pairs.insert(Utf8ToCp936(mark));
  return marks;
}

struct Breach {
  std::size_t rowStart;
  std::string what;
};

bool Blank(std::string_view cell) { return cell == "  " || cell == "\xA1\xA1"; }

// Every row of every page of the book text, as the pages cut it.
std::vector<Breach> BreachesOf(const std::string& bookText, const PageLayout& layout) {
  const Marks marks = ListedMarks();
  std::vector<Breach> breaches;
  const auto rowBytes = static_cast<std::size_t>(layout.rowBytes);
  const auto pageBytes = static_cast<std::size_t>(layout.pageBytes);
  for (std::size_t page = 0; page < bookText.size(); page += pageBytes) {
    for (std::size_t row = page; row < std::min(page + pageBytes, bookText.size());
         row += rowBytes) {
      const std::size_t end = std::min({row + rowBytes, page + pageBytes, bookText.size()});
      const std::string_view cells = std::string_view(bookText).substr(row, end - row);
      const std::string first(cells.substr(0, 2));
      // A paragraph that begins with a mark: nothing before it to move.
      const bool paragraphStart = row == 0 || Blank(std::string_view(bookText).substr(row - 2, 2));
      if (marks.notFirst.count(first) && !paragraphStart) breaches.push_back({row, "begins"});
      if (marks.pairs.count(first)) {
        std::size_t before = 0;
        while (row >= 2 * (before + 1) && bookText.compare(row - 2 * (before + 1), 2, first) == 0) {
          ++before;
        }
        if (before % 2 == 1) breaches.push_back({row, "splits"});
      }
      std::size_t last = cells.size();
      while (last >= 2 && Blank(cells.substr(last - 2, 2))) last -= 2;
      // A paragraph that ends with an opening mark: nothing follows it.
      const bool paragraphEnd = last < cells.size();
      if (last >= 2 && !paragraphEnd &&
          marks.notLast.count(std::string(cells.substr(last - 2, 2)))) {
        breaches.push_back({row, "ends"});
      }
    }
  }
  return breaches;
}

std::string Around(const std::string& bookText, std::size_t at) {
  const std::size_t from = at >= 40 ? at - 40 : 0;
  return Cp936ToUtf8(bookText.substr(from, at - from)) + "|" + Cp936ToUtf8(bookText.substr(at, 40));
}

// The novels the project is measured on, set for a 6-inch reader: no row
// of any page breaks the rules.
TEST(PunctuationPushOut, NoRowOfTheCorpusBreaksTheRules) {
  const std::filesystem::path corpus = FOLIO_CORPUS_DIR;
  if (!std::filesystem::exists(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  BookSettings settings = DefaultBookSettings();
  ApplyDevicePreset(*FindDevicePreset("eink6"), settings);
  settings.keepParagraphs = true;
  settings.paragraphIndent = 2;
  settings.lineRules = true;
  const PageLayout layout = *ComputePageLayout(settings);
  for (const char* name : {"hongloumeng.gbk.txt", "sanguoyanyi.gbk.txt"}) {
    std::ifstream in(corpus / name, std::ios::binary);
    const std::string novel{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(novel.empty()) << name;
    const std::string bookText = BuildBookText(TextLineSource(novel), settings);
    const std::vector<Breach> breaches = BreachesOf(bookText, layout);
    EXPECT_TRUE(breaches.empty()) << name << ": " << breaches.size() << " rows, the first "
                                  << (breaches.empty() ? "" : breaches[0].what) << " at "
                                  << (breaches.empty() ? ""
                                                       : Around(bookText, breaches[0].rowStart));
    settings.lineRules = false;
    EXPECT_FALSE(BreachesOf(BuildBookText(TextLineSource(novel), settings), layout).empty())
        << name << ": the check finds what the rules put right";
    settings.lineRules = true;
  }
}

}  // namespace
}  // namespace folio
