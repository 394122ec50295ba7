#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/encoding/Cp936Codec.h"
#include "engine/run/BookChapters.h"
#include "engine/settings/BookDefaults.h"
#include "engine/text/Chapters.h"
#include "engine/text/LineBytes.h"
#include "engine/text/TextLineSource.h"

namespace folio {
namespace {

std::string Gbk(const std::string& utf8) { return Utf8ToCp936(utf8); }

TEST(ChapterNumber, ReadsTheWaysBooksCount) {
  const struct {
    std::u32string numeral;
    std::optional<std::int64_t> value;
  } cases[] = {
      {U"一", 1},
      {U"十", 10},
      {U"十二", 12},
      {U"二十", 20},
      {U"一百", 100},
      {U"一百一", 101},
      {U"一百零五", 105},
      {U"一百二十", 120},
      {U"一零零", 100},
      {U"一一九", 119},
      {U"两千", 2000},
      {U"三万零一", 30001},
      {U"〇", 0},
      {U"12", 12},
      {U"１２０", 120},
      {U"", std::nullopt},
      {U"一a", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChapterNumber(c.numeral), c.value) << c.value.value_or(-1);
  }
}

TEST(ReadHeadingLine, TellsHeadingsFromOtherLines) {
  const struct {
    std::string line;  // UTF-8
    bool heading;
    std::string title;
    std::size_t indent;
    std::int64_t number;
  } cases[] = {
      {"第一回  甄士隐梦幻识通灵　贾雨村风尘怀闺秀", true,
       "第一回  甄士隐梦幻识通灵　贾雨村风尘怀闺秀", 0, 1},
      {"　　第十二章", true, "第十二章", 2, 12},
      {"    第３卷 风起\r", true, "第３卷 风起", 4, 3},
      {"第一百一回　出陇上诸葛妆神　奔剑阁张郃中计", true,
       "第一百一回　出陇上诸葛妆神　奔剑阁张郃中计", 0, 101},
      {"楔子", true, "楔子", 0, 0},
      {"后记：写在最后", true, "后记：写在最后", 0, 0},
      {"Chapter 7", true, "Chapter 7", 0, 7},
      {"chapter 12: The End", true, "chapter 12: The End", 0, 12},
      {"后来他们走了。", false, "", 0, 0},  // a named part's first character only
      {"前言不搭后语", false, "", 0, 0},    // no separator after the word
      {"第一次见面", false, "", 0, 0},      // no unit after the number
      {"第回", false, "", 0, 0},            // no number
      {"Chapters of a life", false, "", 0, 0},
      {"第四回中既将薛家母子在荣府内寄居等事略已表明，此回则暂不能写矣．此回则暂不能写矣．此回则暂"
       "不能写矣．",
       false, "", 0, 0},
      {"", false, "", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<HeadingLine> heading = ReadHeadingLine(Gbk(c.line));
    ASSERT_EQ(heading.has_value(), c.heading);
    if (!heading) continue;
    EXPECT_EQ(heading->title, c.title);
    EXPECT_EQ(heading->indent, c.indent);
    EXPECT_EQ(heading->number, c.number);
  }
}

// A character that code page 936 lacks, in its GB18030 four bytes, is read
// as itself in the title.
TEST(ReadHeadingLine, ReadsCharactersCodePage936Lacks) {
  const std::optional<HeadingLine> heading =
      ReadHeadingLine(Utf16ToLineBytes(u"第二章 \U00020000之谜"));
  ASSERT_TRUE(heading);
  EXPECT_EQ(heading->title, "第二章 \U00020000之谜");
}

// Headings quoted in paragraphs, or a paragraph that begins with a
// chapter's number, are indented as paragraphs; out-of-order numbers at the
// headings' indent are left out too.
TEST(ChapterFinder, KeepsTheHeadingsTheBookAgreesOn) {
  const std::vector<std::string> lines = {
      "楔子",        "第一回 开篇", "    第三十八回林潇湘魁夺菊花诗——", "    正文",
      "第二回 续篇", "第九回 误排", "    第四回中既将薛家母子略已表明", "第三回 再续",
      "第四回 又续", "后记",
  };
  ChapterFinder finder;
  for (std::size_t i = 0; i < lines.size(); ++i)
    finder.Look(std::int32_t(i), Gbk(lines[i]), 100 * i);
  std::vector<std::string> titles;
  std::vector<std::int32_t> pages;
  for (const Chapter& c : finder.Chapters(1000, 300)) {
    titles.push_back(c.title);
    pages.push_back(c.page);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"楔子", "第一回 开篇", "第二回 续篇", "第三回 再续",
                                              "第四回 又续", "后记"}));
  // Offsets 0, 100, 400, 700, 800, 900 in pages of 300 bytes; the last page
  // (the fourth) takes what is past the three full pages.
  EXPECT_EQ(pages, (std::vector<std::int32_t>{1, 1, 2, 3, 3, 4}));
}

// A pattern of the user's own replaces the rule: every line it matches is a
// chapter, as it stands in the text, indent and order aside.
TEST(ChapterFinder, APatternReplacesTheRule) {
  const std::vector<std::string> lines = {"卷一 起", "第一回 不算", "    卷三 缩进的也算",
                                          "卷二 终", "卷四" + std::string(40, 'x')};
  ChapterFinder finder("^\\s*卷");
  for (std::size_t i = 0; i < lines.size(); ++i)
    finder.Look(std::int32_t(i), Gbk(lines[i]), 10 * i);
  std::vector<std::string> titles;
  for (const Chapter& c : finder.Chapters(100, 30)) titles.push_back(c.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"卷一 起", "卷三 缩进的也算", "卷二 终"}));
  EXPECT_FALSE(CheckChapterPattern("^第.+回"));
  // Why a pattern is refused is told in Chinese, not in the library's words.
  const std::pair<const char*, const char*> refused[] = {
      {"第(.*", "圆括号 ( ) 不成对"},
      {"第[一二", "方括号 [ ] 不成对"},
      {"*回", "重复符号 * + ? 或 { } 前面没有可以重复的内容"},
      {"第\\", "反斜杠 \\ 后面的字符无效，或表达式以反斜杠结尾"},
      {"\xff", "有不是 UTF-8 文字的字节"},
  };
  for (const auto& [pattern, why] : refused) {
    EXPECT_EQ(CheckChapterPattern(pattern), std::optional<std::string>(why)) << pattern;
  }
}

// The corpus's two novels have 120 回 each, every one found once, in order,
// and nothing else.
TEST(ChapterFinder, FindsEveryChapterOfTheCorpusNovels) {
  const std::filesystem::path corpus = FOLIO_CORPUS_DIR;
  if (!std::filesystem::exists(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  for (const char* name : {"hongloumeng.gbk.txt", "sanguoyanyi.gbk.txt"}) {
    SCOPED_TRACE(name);
    std::ifstream in(corpus / name, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const Result<std::vector<Chapter>> chapters =
        FindChapters(TextLineSource(text), DefaultBookSettings());
    ASSERT_TRUE(chapters);
    ASSERT_EQ(chapters->size(), 120u);
    for (std::size_t i = 0; i < chapters->size(); ++i) {
      const std::optional<HeadingLine> heading = ReadHeadingLine(Gbk((*chapters)[i].title));
      ASSERT_TRUE(heading);
      EXPECT_EQ(heading->number, std::int64_t(i + 1)) << (*chapters)[i].title;
      EXPECT_EQ(heading->unit, U'回');
      if (i > 0) {
        EXPECT_GE((*chapters)[i].page, (*chapters)[i - 1].page);
      }
    }
    EXPECT_EQ(chapters->front().page, 1);
  }
}

}  // namespace
}  // namespace folio
