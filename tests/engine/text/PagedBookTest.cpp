#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/encoding/Cp936Codec.h"
#include "engine/layout/PageCutting.h"
#include "engine/settings/BookDefaults.h"
#include "engine/text/ContentsPages.h"
#include "engine/text/PagedBook.h"
#include "engine/text/ParagraphIndent.h"
#include "engine/text/TextLineSource.h"
#include "engine/text/TextPreparation.h"
#include "support/BookRows.h"

namespace folio {
namespace {

using Lines = std::vector<std::string>;
using test::RowsOf;

// Rows of five cells, two rows a page: 20 bytes a page without numbers.
BookSettings SmallPages(bool keepParagraphs) {
  BookSettings settings = test::FiveCellRowSettings(2);
  settings.keepParagraphs = keepParagraphs;
  return settings;
}

// What every book with chapters on new pages holds to: each chapter's
// heading is the first thing on its page, and no page shows nothing.
void ExpectChaptersStartPages(const PagedBook& book, const PageLayout& layout) {
  const auto pageBytes = std::size_t(layout.pageBytes);
  for (const Chapter& chapter : book.chapters) {
    EXPECT_EQ(chapter.offset % pageBytes, 0u) << chapter.title;
    EXPECT_EQ(chapter.page, PageOfOffset(chapter.offset, book.text.size(), layout.pageBytes));
    const std::string heading = Utf8ToCp936(chapter.title).substr(0, 6);
    EXPECT_EQ(WithoutLeadingBlanks(book.text.substr(chapter.offset, 40)).substr(0, 6), heading)
        << chapter.title;
  }
  for (std::size_t at = 0; at < book.text.size(); at += pageBytes) {
    EXPECT_FALSE(ShowsNothing(std::string_view(book.text).substr(at, pageBytes)))
        << "page " << at / pageBytes + 1 << " is blank";
  }
}

TEST(PagedBook, EachChapterStartsAPageOfItsOwn) {
  const struct {
    const char* name;
    std::string novel;  // UTF-8
    bool keepParagraphs;
    Lines rows;
    std::vector<std::int32_t> pages;
  } cases[] = {
      {"running text: the page before ends where its text ends",
       "书名\n第一回 甲\n乙丙丁戊己庚\n第二回\n辛",
       false,
       {"书名      ", "          ", "第一回  甲", "乙丙丁戊己", "庚        ", "          ",
        "第二回辛"},
       {2, 4}},
      {"paragraphs",
       "书名\n第一回 甲\n乙丙丁戊己庚\n第二回\n辛",
       true,
       {"书名      ", "          ", "第一回  甲", "乙丙丁戊己", "庚        ", "          ",
        "第二回    ", "辛"},
       {2, 4}},
      {"a chapter already at a page's start",
       "甲乙丙丁戊己庚辛壬癸\n第一回\n子",
       false,
       {"甲乙丙丁戊", "己庚辛壬癸", "第一回子"},
       {2}},
      {"a page of nothing but an empty row is taken back",
       "甲乙丙丁戊己庚辛壬癸\n\n第一回\n子",
       true,
       {"甲乙丙丁戊", "己庚辛壬癸", "第一回    ", "子"},
       {2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BookSettings settings = SmallPages(c.keepParagraphs);
    settings.chapterNewPage = true;
    const PageLayout layout = *ComputePageLayout(settings);
    const PagedBook book =
        BuildPagedBook(TextLineSource(Utf8ToCp936(c.novel)), settings, layout, false);
    EXPECT_EQ(RowsOf(book.text, 10), c.rows);
    std::vector<std::int32_t> pages;
    for (const Chapter& chapter : book.chapters) pages.push_back(chapter.page);
    EXPECT_EQ(pages, c.pages);
    ExpectChaptersStartPages(book, layout);
  }
}

// On a real novel, with every setting that places rows by the page: page
// marks, paragraphs, the punctuation rules.
TEST(PagedBook, ChaptersStartPagesOfTheCorpusNovel) {
  const std::filesystem::path novel =
      std::filesystem::path(FOLIO_CORPUS_DIR) / "hongloumeng.gbk.txt";
  if (!std::filesystem::exists(novel)) GTEST_SKIP() << "no corpus at " << novel;
  std::ifstream in(novel, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), {}};
  text.resize(200'000);
  const TextLineSource lines(text);
  for (const bool paragraphs : {false, true}) {
    for (const bool lineRules : {false, true}) {
      SCOPED_TRACE(std::to_string(paragraphs) + " " + std::to_string(lineRules));
      BookSettings settings = DefaultBookSettings();
      settings.keepParagraphs = paragraphs;
      settings.lineRules = lineRules;
      settings.chapterNewPage = true;
      const PageLayout layout = *ComputePageLayout(settings);
      const PagedBook book = BuildPagedBook(lines, settings, layout, false);
      ASSERT_GE(book.chapters.size(), 5u);
      ExpectChaptersStartPages(book, layout);
    }
  }
}

// Read twice for new pages, the text's progress still runs once, from the
// first reading on, never back.
TEST(PagedBook, ProgressRunsOnceOverBothReadings) {
  BookSettings settings = SmallPages(false);
  settings.chapterNewPage = true;
  std::vector<std::int32_t> told;
  const TextLineSource lines(Utf8ToCp936("第一回\n甲\n乙\n第二回\n丙\n丁"));
  BuildPagedBook(lines, settings, *ComputePageLayout(settings), false,
                 [&](std::int32_t line, std::int32_t lineCount) {
                   EXPECT_EQ(lineCount, 6);
                   told.push_back(line);
                 });
  EXPECT_EQ(told, (std::vector<std::int32_t>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}));
}

TEST(ContentsPages, ListEachChapterWithItsPageFile) {
  // Five cells a row, three rows a page, numbers shown: the last row of a
  // page is left to the mark, so two entries a page.
  BookSettings settings = SmallPages(false);
  settings.imageHeight = 36;
  settings.showPageNumbers = true;
  const PageLayout layout = *ComputePageLayout(settings);
  const std::vector<Chapter> chapters = {
      {0, "第一回", 0, 3},
      {1, "第二回 开篇", 0, 12},
      {2, "序章🙂", 0, 5},
      {3, "第四回🙂🙂", 0, 2000},
  };
  ClusterList clusters;
  const std::string text = ContentsText(chapters, layout, clusters);
  ASSERT_EQ(ContentsPageCount(chapters.size(), layout), 3);
  ASSERT_EQ(text.size(), 3 * std::size_t(layout.pageBytes));
  Lines rows;
  for (std::int32_t page = 1; page <= 3; ++page) {
    const std::string pageText = FullPageText(FullPageSlice(text, page, layout), page);
    for (const std::string_view row : FullPageRows(pageText, layout)) rows.emplace_back(row);
  }
  const auto gbk = [](const char* utf8) { return Utf8ToCp936(utf8); };
  // Titles too long for their row are cut before a whole character, with
  // an ellipsis; the emoji that stays is the only cluster.
  EXPECT_EQ(rows, (Lines{gbk("目录      "), gbk("第一回   3"), gbk("    (1    "), gbk("第二…  12"),
                         gbk("序章") + "\xFE\xFF   5", gbk("    (2    "), gbk("第…  2000"),
                         gbk("          "), gbk("    (3    ")}));
  ASSERT_EQ(clusters.Size(), 1u);
  EXPECT_EQ(clusters[0], "🙂");
}

// The ellipsis is a whole cell: where the title's room ends between cells
// (a number of an odd count of digits) or the cut ends inside one (a
// half-width letter), it still follows what stays of the title.
TEST(ContentsPages, EveryCutTitleEndsInAnEllipsis) {
  const PageLayout layout = *ComputePageLayout(SmallPages(false));
  const struct {
    const char* title;
    std::int32_t page;
    const char* row;  // UTF-8
  } cases[] = {
      {"Chapter 1 abcdef", 3, "Chap…   3"},
      {"Chapter 1 abcdef", 12, "Chap…  12"},
      {"Chapter 1 abcdef", 123, "Ch…   123"},
      {"第一回 abcdef", 7, "第一…   7"},
      {"A第一回", 5, "A 第…   5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    ClusterList clusters;
    const std::string text = ContentsText({{0, c.title, 0, c.page}}, layout, clusters);
    EXPECT_EQ(RowsOf(text, 10).at(1), c.row);
  }
}

// A page of one row holds an entry and the page's mark side by side: a
// cell stands between the entry's number and the mark.
TEST(ContentsPages, OnPagesOfOneRowTheNumberStandsApartFromTheMark) {
  BookSettings settings = test::FiveCellRowSettings(1);
  settings.imageWidth = 120;
  settings.showPageNumbers = true;
  const PageLayout layout = *ComputePageLayout(settings);
  ASSERT_EQ(layout.pageBytes, 14);
  ClusterList clusters;
  const std::string text =
      ContentsText({{0, "第一回", 0, 3}, {1, "第二回 甲乙丙丁", 0, 14}}, layout, clusters);
  EXPECT_EQ(RowsOf(text, 14), (Lines{"目录          ", "第一回     3  ", "第二回…  14  "}));
}

// A row must hold a title's first cell, a cell apart and the last page's
// number; where none can, the book gets no contents pages rather than
// blank ones, and says why.
TEST(ContentsPages, AreMadeOnlyWhereARowHoldsATitleAndItsNumber) {
  BookSettings oneCell = SmallPages(false);
  oneCell.imageWidth = 12;
  BookSettings oneRowWithMarks = SmallPages(false);
  oneRowWithMarks.imageHeight = 12;
  oneRowWithMarks.showPageNumbers = true;
  const struct {
    const char* name;
    BookSettings settings;
    std::int32_t lastPage;
    bool fit;
  } cases[] = {
      {"five cells, six digits", SmallPages(false), 999'999, true},
      {"five cells, seven digits", SmallPages(false), 1'000'000, false},
      {"one cell a row", oneCell, 1, false},
      {"one row a page beside its mark", oneRowWithMarks, 1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ContentsFit(*ComputePageLayout(c.settings), c.lastPage), c.fit) << c.name;
  }

  oneCell.contents = true;
  const TextLineSource lines(Utf8ToCp936("第一回\n甲\n第二回\n乙"));
  const PagedBook book = BuildPagedBook(lines, oneCell, *ComputePageLayout(oneCell), false);
  EXPECT_EQ(book.contentsLeftOut, "图片的一行放不下一章的标题和页码");
  EXPECT_EQ(book.contentsPages, 0);
  EXPECT_EQ(book.text, Utf8ToCp936("第一回甲第二回乙"));
}

TEST(PagedBook, ContentsComeFirstAndAreCounted) {
  BookSettings settings = SmallPages(false);
  settings.contents = true;
  const PageLayout layout = *ComputePageLayout(settings);
  const std::string novel = Utf8ToCp936("第一回\n甲乙丙丁戊己庚辛壬癸子丑\n第二回\n寅");
  const PagedBook book = BuildPagedBook(TextLineSource(novel), settings, layout, false);
  // Three rows (目录 and two chapters) on pages of two.
  ASSERT_EQ(book.contentsPages, 2);
  ASSERT_EQ(book.chapters.size(), 2u);
  EXPECT_EQ(book.chapters[0].page, 3);
  EXPECT_EQ(book.chapters[1].page, 4);
  EXPECT_EQ(RowsOf(book.text, 10), (Lines{"目录      ", "第一回   3", "第二回   4", "          ",
                                          "第一回甲乙", "丙丁戊己庚", "辛壬癸子丑", "第二回寅"}));
  EXPECT_EQ(book.contentsLeftOut, "");

  const std::string plain = Utf8ToCp936("甲乙\n丙丁");
  const PagedBook without = BuildPagedBook(TextLineSource(plain), settings, layout, false);
  EXPECT_EQ(without.contentsLeftOut, "书中没有找到章节");
  EXPECT_EQ(without.contentsPages, 0);
  EXPECT_EQ(without.text, Utf8ToCp936("甲乙丙丁"));
}

}  // namespace
}  // namespace folio
