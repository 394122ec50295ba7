/*
 * Tests how PageWriter turns a book's text into page files on a disk held in memory: how it
 * numbers the pages, files them two to a folder, reports progress, and counts pages that fail. A
 * test makes a writer from the fixture's settings, its layout, a font and a progress callback that
 * records each title. It writes the full pages from page 1, then the last page under the next
 * number. It then checks the progress titles, the disk's log of folders made and files written,
 * and the RunReport.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw/PageDrawing.h"
#include "engine/font/FontFace.h"
#include "engine/image/ImageEncoder.h"
#include "engine/layout/PageCutting.h"
#include "engine/run/PageWriter.h"
#include "engine/settings/BookDefaults.h"
#include "support/MemoryFileSystem.h"

namespace folio {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class PageWriterTest : public testing::Test {
 protected:
  // With two images per folder, page n lands in folder (n - 1) / 2 + 1, so pages 3 and 4 share
  // book//2.
  PageWriterTest() {
    settings_.bookFolder = "book";
    settings_.imageFormat = ".Png";
    settings_.imagesPerFolder = 2;
  }

  PageWriter Writer() {
    return PageWriter(
        settings_, *ComputePageLayout(settings_), MakeFont(settings_.fontSpec),
        [this](const ProgressStep& step) { titles_.push_back(step.title); }, disk_);
  }

  // A book text of `pages` full pages and `rest` bytes more.
  static std::string BookText(int pages, int rest = 0) {
    // 498 bytes fill one page under the default layout, so BookText(3, 4) is 1498 bytes: three
    // full pages and four bytes for a fourth.
    return std::string(std::size_t(pages) * 498 + rest, 'x');
  }

  BookSettings settings_ = DefaultBookSettings();
  test::MemoryFileSystem disk_;
  std::vector<std::string> titles_;
};

TEST_F(PageWriterTest, FullPagesAreCountedInTheTitlesAndStoredInOrder) {
  PageWriter writer = Writer();
  const std::string book = BookText(3, 4);
  // WriteFullPages returns the number of full pages it handled. The last page takes the number
  // after them, here 4.
  EXPECT_EQ(writer.WriteFullPages(1, book), 3);
  writer.WriteLastPage(LastPageText(LastPageSlice(book, 3, *ComputePageLayout(settings_)), 4), 4);
  // The progress title names the full pages only: three titles count from 0 to 2, then the closing
  // title. The last page adds no title.
  EXPECT_THAT(titles_, ElementsAre("已经生成图片 0 / 3 张 ", "已经生成图片 1 / 3 张 ",
                                   "已经生成图片 2 / 3 张 ", "完成！共生成 3 张图片书籍!"));
  EXPECT_THAT(disk_.log, ElementsAre("mkdir book//1", "write book//1//000001.Png",
                                     "write book//1//000002.Png", "mkdir book//2",
                                     "write book//2//000003.Png", "write book//2//000004.Png"));
  const RunReport& report = writer.Report();
  EXPECT_EQ(report.pagesMade, 4);
  EXPECT_EQ(report.pagesWritten, 4);
  EXPECT_EQ(report.pagesFailed, 0);
  EXPECT_FALSE(report.firstFailure);
}

TEST_F(PageWriterTest, TheFileHoldsThePageAsDrawn) {
  PageWriter writer = Writer();
  const PageLayout layout = *ComputePageLayout(settings_);
  const std::string text = LastPageText("\xD6\xD0\xCE\xC4", 1);  // 中文
  writer.WriteLastPage(text, 1);
  const auto face = FontFace::Open(settings_.fontSpec);
  // The expected bytes come from a page drawn separately with a newly opened face and encoded as
  // PNG. The stored file must match them byte for byte.
  const Raster expected = DrawPage(LastPageRows(text, layout), settings_, layout, **face);
  const auto encoded = EncodeImage(expected, ImageFormat::kPng);
  ASSERT_TRUE(encoded);
  EXPECT_EQ(disk_.files.at("book//1//000001.Png"), *encoded);
}

TEST_F(PageWriterTest, PagesThatCannotBeStoredCountButAreReported) {
  struct Case {
    const char* what;
    const char* format;
    std::set<std::string> refusedFolders;
    int filesBeforeFull;
    int written;
    int firstFailedPage;
    const char* reason;
  } cases[] = {
      {"no encoder", ".Emf", {}, -1, 0, 1, ".Emf"},
      {"typed without a dot", "jpg", {}, -1, 0, 1, "jpg"},
      {"sub-folder refused", ".Png", {"book//2"}, -1, 3, 3, "refused folder book//2"},
      {"disk full", ".Png", {}, 3, 3, 4, "disk full at book//2//000004.Png"},
  };
  for (const Case& c : cases) {
    settings_.imageFormat = c.format;
    // Each case starts with an empty disk and no titles, so one case's files and log cannot reach
    // the next.
    disk_ = test::MemoryFileSystem();
    disk_.refusedFolders = c.refusedFolders;
    disk_.filesBeforeFull = c.filesBeforeFull;
    titles_.clear();
    PageWriter writer = Writer();
    // Every page still counts as made and the closing title still appears; only pagesWritten and
    // the first failure show the loss. When book//2 is refused, pages 3 and 4 fail but page 5 goes
    // into book//3, so 3 are written. With filesBeforeFull 3, pages 4 and 5 fail.
    EXPECT_EQ(writer.WriteFullPages(1, BookText(5)), 5) << c.what;
    EXPECT_EQ(titles_.back(), "完成！共生成 5 张图片书籍!") << c.what;
    const RunReport& report = writer.Report();
    EXPECT_EQ(report.pagesMade, 5) << c.what;
    EXPECT_EQ(report.pagesWritten, c.written) << c.what;
    EXPECT_EQ(report.pagesFailed, 5 - c.written) << c.what;
    EXPECT_EQ(int(disk_.files.size()), c.written) << c.what;
    ASSERT_TRUE(report.firstFailure) << c.what;
    EXPECT_EQ(report.firstFailure->page, c.firstFailedPage) << c.what;
    EXPECT_THAT(report.firstFailure->reason, HasSubstr(c.reason)) << c.what;
  }
}

// A run whose font could not be opened still counts its full pages, each
// failed with the font's reason; the last page opens a font of its own.
TEST_F(PageWriterTest, FullPagesFailWithTheReasonTheFontCouldNotBeOpened) {
  // The font argument is an Error, not a font, and there is no progress callback. Each full page
  // fails with the font's message, yet its folder is still made, as the log shows.
  PageWriter writer(settings_, *ComputePageLayout(settings_), Error{"no such font"}, {}, disk_);
  EXPECT_EQ(writer.WriteFullPages(1, BookText(2)), 2);
  writer.WriteLastPage(LastPageText("", 3), 3);
  const RunReport& report = writer.Report();
  EXPECT_EQ(report.pagesMade, 3);
  EXPECT_EQ(report.pagesWritten, 1);
  ASSERT_TRUE(report.firstFailure);
  EXPECT_EQ(report.firstFailure->page, 1);
  EXPECT_EQ(report.firstFailure->reason, "no such font");
  EXPECT_THAT(disk_.log,
              ElementsAre("mkdir book//1", "mkdir book//2", "write book//2//000003.Png"));
}

TEST_F(PageWriterTest, WithoutSubFoldersNoFolderIsMade) {
  // Without subfolders every file goes straight into the book folder and no mkdir is logged.
  settings_.useSubfolders = false;
  PageWriter writer = Writer();
  writer.WriteFullPages(1, BookText(2));
  EXPECT_THAT(disk_.log, ElementsAre("write book//000001.Png", "write book//000002.Png"));
}

}  // namespace
}  // namespace folio
