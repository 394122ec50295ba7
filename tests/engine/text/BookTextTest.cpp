#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/encoding/Cp936Codec.h"
#include "engine/layout/PageCutting.h"
#include "engine/settings/BookDefaults.h"
#include "engine/text/BookText.h"
#include "engine/text/TextLineSource.h"
#include "support/BookRows.h"

namespace folio {
namespace {

using Lines = std::vector<std::string>;
using test::RowsOf;

Lines LinesOf(const std::string& text) {
  const TextLineSource source(text);
  Lines lines;
  for (std::int32_t i = 0; i < source.LineCount(); ++i) lines.push_back(source.Line(i));
  return lines;
}

TEST(TextLineSource, SplitsAtEveryKindOfLineBreak) {
  EXPECT_EQ(LinesOf(""), Lines{""});
  EXPECT_EQ(LinesOf("a"), Lines{"a"});
  EXPECT_EQ(LinesOf("a\r\n"), (Lines{"a", ""}));
  EXPECT_EQ(LinesOf("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
  EXPECT_EQ(LinesOf("\r\r\n\n"), (Lines{"", "", "", ""}));
  EXPECT_EQ(LinesOf(std::string("a\0b\n", 4)), (Lines{std::string("a\0b", 3), ""}));
}

// Line starts are kept only now and then, so a line far into the text is
// found by walking from the nearest one: the same lines in any order.
TEST(TextLineSource, FindsEveryLineOfALongTextInAnyOrder) {
  std::string text;
  Lines expected;
  const char* breaks[] = {"\r\n", "\n", "\r"};
  for (int i = 0; i < 100; ++i) {
    expected.push_back(std::string(std::size_t(i % 7), char('a' + i % 26)));
    text += expected.back() + breaks[i % 3];
  }
  expected.push_back("");
  const TextLineSource source(text);
  ASSERT_EQ(source.LineCount(), 101);
  std::string buffer;
  for (std::int32_t i = 100; i >= 0; --i) {
    EXPECT_EQ(source.Line(i), expected[std::size_t(i)]) << i;
    EXPECT_EQ(source.Read(i, buffer), expected[std::size_t(i)]) << i;
  }
  EXPECT_THROW(source.Line(101), std::out_of_range);
}

// The line after the last one read is found from where that one ended:
// orders that go on, step back, jump over lines or read one line again, from
// one thread or several at once, give the same lines.
TEST(TextLineSource, ReadsTheSameLinesWhateverCameBefore) {
  std::string text;
  Lines expected;
  const char* breaks[] = {"\r\n", "\n", "\r"};
  for (int i = 0; i < 200; ++i) {
    expected.push_back(std::string(std::size_t(i % 5), char('a' + i % 26)));
    text += expected.back() + breaks[i % 3];
  }
  expected.push_back("z");
  text += "z";
  const TextLineSource source(text);
  ASSERT_EQ(source.LineCount(), 201);

  using Order = std::vector<std::int32_t>;
  Order forward, steps, jumps, again;
  for (std::int32_t i = 0; i <= 200; ++i) forward.push_back(i);
  for (std::int32_t i = 1; i <= 200; i += 3) steps.insert(steps.end(), {i, i - 1});
  for (std::int32_t i = 0; i < 200; i += 17) jumps.insert(jumps.end(), {i, 200 - i, i + 1});
  for (std::int32_t i = 0; i <= 200; ++i) again.insert(again.end(), {i, i});
  const Order* orders[] = {&forward, &steps, &jumps, &again};
  const auto readsAll = [&](const Order& order) {
    std::string buffer;
    for (const std::int32_t i : order) {
      if (source.Read(i, buffer) != expected[std::size_t(i)]) return false;
    }
    return true;
  };
  for (std::size_t t = 0; t < std::size(orders); ++t) EXPECT_TRUE(readsAll(*orders[t])) << t;

  std::vector<int> agreed(std::size(orders));
  {
    std::vector<std::jthread> readers;
    for (std::size_t t = 0; t < std::size(orders); ++t) {
      readers.emplace_back([&, t] {
        for (int round = 0; round < 50; ++round) agreed[t] += readsAll(*orders[t]);
      });
    }
  }
  EXPECT_EQ(agreed, std::vector<int>(std::size(orders), 50));
}

TEST(BookText, JoinsPreparedLinesWithNothingBetween) {
  BookSettings settings = DefaultBookSettings();
  settings.rules = {{std::string(kRuleKindContains), "drop"}};
  const TextLineSource lines("ab\r\n\r\ndrop me\r\n\t\t\r\nc\r\n");
  std::vector<std::pair<std::int32_t, std::int32_t>> progress;
  BookTextBuilding building;
  building.afterLine = [&](std::int32_t line, std::int32_t count) {
    progress.push_back({line, count});
  };
  const std::string bookText = BuildBookText(lines, settings, building);
  EXPECT_EQ(bookText, "abc ");
  ASSERT_EQ(progress.size(), 6u);
  EXPECT_EQ(progress.front(), std::make_pair(0, 6));
  EXPECT_EQ(progress.back(), std::make_pair(5, 6));
}

// Rows of five cells, ten bytes, and no page mark: the rows are every ten
// bytes of the book text. A line deleted by the rule is an empty line.
BookSettings FiveCellRows(bool keepParagraphs) {
  BookSettings settings = test::FiveCellRowSettings();
  settings.rules = {{std::string(kRuleKindContains), Utf8ToCp936("广告")}};
  settings.keepParagraphs = keepParagraphs;
  return settings;
}

TEST(BookText, KeptParagraphsStartRowsOfTheirOwn) {
  struct Case {
    const char* name;
    std::string novel;   // UTF-8
    Lines rows;          // with the option
    std::string stream;  // without it
  };
  const Case cases[] = {
      {"a title, then paragraphs",
       "第一回\r\n甄士隐梦幻识通灵\r\n贾雨村",
       {"第一回    ", "甄士隐梦幻", "识通灵    ", "贾雨村"},
       "第一回甄士隐梦幻识通灵贾雨村"},
      {"an empty line between paragraphs", "甄\n\n贾", {"甄        ", "          ", "贾"}, "甄贾"},
      {"runs of empty lines, and a deleted line, are one empty row each",
       "甄\n\n\n\n贾\r\n\r\n广告\r\n\t\r\n雨",
       {"甄        ", "          ", "贾        ", "          ", "雨"},
       "甄贾雨"},
      {"lines of spaces are empty lines; spaces before text stay",
       "甄\n    \t\t\n\n　　\n　　贾",
       {"甄        ", "          ", "　　贾"},
       "甄    　　　　贾"},
      {"empty lines before the text keep one row, after it none",
       "\n\n甄\n\n\n",
       {"          ", "甄"},
       "甄"},
      {"a line exactly one row long", "甄士隐梦幻\n贾", {"甄士隐梦幻", "贾"}, "甄士隐梦幻贾"},
      {"a line one byte over a row",
       "abcdefghijk\n甄士隐梦幻a\nb",
       {"abcdefghij", "k         ", "甄士隐梦幻", "a         ", "b "},
       "abcdefghijk 甄士隐梦幻a b "},
      {"half-width characters",
       "Chapter 1\nabc\nde",
       {"Chapter 1 ", "abc       ", "de"},
       "Chapter 1 abc de"},
      {"a double-byte character that would straddle a row's end",
       "abcdefghi甄\nabcdefg甄士\n贾",
       {"abcdefghi ", "甄        ", "abcdefg 甄", "士        ", "贾"},
       "abcdefghi 甄abcdefg 甄士贾"},
  };
  for (const Case& c : cases) {
    const TextLineSource lines(Utf8ToCp936(c.novel));
    EXPECT_EQ(RowsOf(BuildBookText(lines, FiveCellRows(true)), 10), c.rows) << c.name;
    EXPECT_EQ(BuildBookText(lines, FiveCellRows(false)), Utf8ToCp936(c.stream)) << c.name;
  }
}

// With page numbers the last row of a page is short by the mark's three
// cells: the next paragraph starts the next page's first row, and an empty
// line there takes what the row has.
TEST(BookText, KeptParagraphsStartTheRowsOfPagesWithMarks) {
  BookSettings settings = FiveCellRows(true);
  settings.imageHeight = 24;  // two rows: a page holds 10 + 4 bytes
  settings.showPageNumbers = true;
  const PageLayout layout = *ComputePageLayout(settings);
  ASSERT_EQ(layout.pageBytes, 14);
  const std::string bookText =
      BuildBookText(TextLineSource(Utf8ToCp936("甄士隐梦幻识\n贾雨村风尘\n\n怀闺秀")), settings);
  ASSERT_EQ(FullPageCount(bookText.size(), layout), 2);
  const auto drawn = [](const std::vector<std::string_view>& rows) {
    Lines utf8;
    for (const std::string_view row : rows) utf8.push_back(Cp936ToUtf8(row));
    return utf8;
  };
  const std::string pages[] = {FullPageText(FullPageSlice(bookText, 1, layout), 1),
                               FullPageText(FullPageSlice(bookText, 2, layout), 2),
                               LastPageText(LastPageSlice(bookText, 2, layout), 3)};
  EXPECT_EQ(drawn(FullPageRows(pages[0], layout)), (Lines{"甄士隐梦幻", "识  (1    "}));
  EXPECT_EQ(drawn(FullPageRows(pages[1], layout)), (Lines{"贾雨村风尘", "    (2    "}));
  EXPECT_EQ(drawn(LastPageRows(pages[2], layout)), (Lines{"怀闺秀(3"}));
}

// The editor's wrapped lines of one paragraph run on; only the last one
// ends it.
TEST(BookText, KeptParagraphsRunOnOverLinesThatDoNotEndThem) {
  class WrappedLines : public LineSource {
   public:
    std::int32_t LineCount() const override { return 4; }
    std::string Line(std::int32_t i) const override {
      const char* lines[] = {"甄士", "隐", "梦幻识", "贾"};
      return Utf8ToCp936(lines[std::size_t(i)]);
    }
    bool EndsParagraph(std::int32_t i) const override { return i != 0; }
  };
  EXPECT_EQ(RowsOf(BuildBookText(WrappedLines(), FiveCellRows(true)), 10),
            (Lines{"甄士隐    ", "梦幻识    ", "贾"}));
}

// Whatever blanks a paragraph starts with, it starts with exactly the
// indent; text further on keeps its spaces, and a line of blanks stays an
// empty row.
TEST(BookText, AnIndentReplacesEachParagraphsOwn) {
  struct Case {
    const char* name;
    std::string novel;  // UTF-8
    std::int32_t indent;
    Lines rows;
  };
  const Case cases[] = {
      {"two ASCII spaces, a full-width space, a tab, nothing",
       "  甄\n　贾\n\t雨\n村",
       2,
       {"　　甄    ", "　　贾    ", "　　雨    ", "　　村"}},
      {"no indent at all", "    甄 士\n　　贾", 0, {"甄  士    ", "贾"}},
      {"mixed blanks, then half-width text", " \t　 \tab", 1, {"　ab"}},
      {"lines of blanks stay empty rows",
       "甄\n  \t　\n贾",
       1,
       {"　甄      ", "          ", "　贾"}},
      {"an indent longer than a row runs on", "甄士", 6, {"　　　　　", "　甄士"}},
      {"a double-byte character after the indent stays whole", " a甄", 2, {"　　a 甄"}},
  };
  for (const Case& c : cases) {
    BookSettings settings = FiveCellRows(true);
    settings.paragraphIndent = c.indent;
    EXPECT_EQ(RowsOf(BuildBookText(TextLineSource(Utf8ToCp936(c.novel)), settings), 10), c.rows)
        << c.name;
  }
}

// Without --paragraphs the text runs on as one stream and keeps its blanks:
// there are no paragraph starts to indent.
TEST(BookText, AnIndentNeedsKeptParagraphs) {
  BookSettings settings = FiveCellRows(false);
  settings.paragraphIndent = 2;
  EXPECT_EQ(BuildBookText(TextLineSource(Utf8ToCp936("  甄\n贾")), settings),
            Utf8ToCp936("  甄贾"));
}

// The editor's wrapped lines: only a paragraph's first line is indented,
// and a first line of nothing but blanks hands its start to the next.
TEST(BookText, AnIndentStartsOnlyTheFirstLineOfAParagraph) {
  class WrappedLines : public LineSource {
   public:
    std::int32_t LineCount() const override { return 4; }
    std::string Line(std::int32_t i) const override {
      const char* lines[] = {"  ", "  甄", " 士", "贾"};
      return Utf8ToCp936(lines[std::size_t(i)]);
    }
    bool EndsParagraph(std::int32_t i) const override { return i >= 2; }
  };
  BookSettings settings = FiveCellRows(true);
  settings.paragraphIndent = 1;
  EXPECT_EQ(RowsOf(BuildBookText(WrappedLines(), settings), 10), (Lines{"　甄  士  ", "　贾"}));
}

}  // namespace
}  // namespace folio
