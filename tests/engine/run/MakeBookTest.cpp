#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/draw/FirstPage.h"
#include "engine/draw/PageDrawing.h"
#include "engine/encoding/Cp936Codec.h"
#include "engine/font/FontFace.h"
#include "engine/layout/PageCutting.h"
#include "engine/layout/PageFilePath.h"
#include "engine/run/MakeBook.h"
#include "engine/run/SavePage.h"
#include "engine/settings/BookDefaults.h"
#include "engine/text/TextLineSource.h"
#include "support/DamagedFonts.h"
#include "support/Fixtures.h"
#include "support/MemoryFileSystem.h"

namespace folio {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr std::int32_t kPageBytes = 498;           // the defaults' layout
const std::string kJiaYi = "\xBC\xD7\xD2\xD2";     // 甲乙
const std::string kBingDing = "\xB1\xFB\xB6\xA1";  // 丙丁
const std::string kAd = "\xB9\xE3\xB8\xE6";        // 广告

class MakeBookTest : public testing::Test {
 protected:
  MakeBookTest() {
    settings_.bookFolder = "book";
    settings_.imageFormat = ".Bmp";
    settings_.useSubfolders = false;
  }

  // The font as the make-book command opens it where a run starts.
  Result<Font> RunFont() const { return MakeFont(settings_.fontSpec, settings_.fontFile); }

  Result<RunReport> Run(const std::string& text, int jobs = 1) {
    return MakeBook(
        TextLineSource(text), settings_, RunFont(),
        [this](const ProgressStep& step) { titles_.push_back(step.title); },
        [this](const RunReport& report) { ends_.push_back(report); }, {jobs, &disk_});
  }

  // The file page n should be: `rows` of its text drawn and encoded.
  std::vector<std::uint8_t> Expected(const std::vector<std::string_view>& rows,
                                     std::int32_t pageNumber) const {
    const PageLayout layout = *ComputePageLayout(settings_);
    const auto face = FontFace::Open(settings_.fontSpec);
    const auto bytes = EncodePage(DrawPage(rows, settings_, layout, **face),
                                  "book//" + std::to_string(pageNumber) + ".Bmp");
    return *bytes;
  }

  std::vector<std::uint8_t> ExpectedLastPage(const std::string& rest,
                                             std::int32_t pageNumber) const {
    const std::string text = LastPageText(rest, pageNumber);
    return Expected(LastPageRows(text, *ComputePageLayout(settings_)), pageNumber);
  }

  std::vector<std::string> FileNames() const {
    std::vector<std::string> names;
    for (const auto& [path, bytes] : disk_.files) names.push_back(path);
    return names;
  }

  BookSettings settings_ = DefaultBookSettings();
  test::MemoryFileSystem disk_;
  std::vector<std::string> titles_;
  std::vector<RunReport> ends_;
};

TEST_F(MakeBookTest, AnEmptyTextMakesOnePageHoldingOnlyItsMark) {
  const Result<RunReport> report = Run("");
  ASSERT_TRUE(report);
  EXPECT_THAT(titles_, ElementsAre("正在整理文本:0 / 1 ."));
  EXPECT_THAT(FileNames(), ElementsAre("book//000001.Bmp"));
  EXPECT_EQ(disk_.files.at("book//000001.Bmp"), ExpectedLastPage("", 1));
  EXPECT_EQ(report->pagesWritten, 1);
  ASSERT_EQ(ends_.size(), 1u);
  EXPECT_EQ(ends_[0].pagesMade, 1);
  EXPECT_EQ(EndMessage(ends_[0]), "制作完毕");
}

// Two runs into one folder would splice their books: the second is refused
// before it touches the disk, and the first holds the folder to its end.
TEST_F(MakeBookTest, ARunHoldsItsFolderToTheEndAndASecondIsRefused) {
  std::vector<bool> held;
  const auto holding = [this, &held] { held.push_back(disk_.lockedFolders.count("book") == 1); };
  const Result<RunReport> first = MakeBook(
      TextLineSource(std::string(3 * kPageBytes, 'a')), settings_, RunFont(),
      [&](const ProgressStep&) { holding(); }, [&](const RunReport&) { holding(); }, {2, &disk_});
  ASSERT_TRUE(first);
  EXPECT_THAT(held, Each(true));
  EXPECT_EQ(held.size(), 1 + 3 + 1 + 1u) << "text, pages, done, end";
  EXPECT_THAT(disk_.lockedFolders, IsEmpty()) << "let go at the end";
  EXPECT_THAT(disk_.swept, ElementsAre("book")) << "cleared of leftovers, holding it";

  disk_ = {};
  const Result<FolderLock> other = disk_.LockFolder("book");
  ASSERT_TRUE(other);
  const Result<RunReport> second = Run(kJiaYi);
  ASSERT_FALSE(second);
  EXPECT_EQ(second.GetError().message, "folder in use: book");
  EXPECT_THAT(disk_.log, IsEmpty());
  EXPECT_THAT(titles_, IsEmpty());
  EXPECT_THAT(ends_, IsEmpty());
}

// A disk that keeps no locks gets its book as before, but nothing staged
// is taken for a leftover: without the lock it may be another run's.
TEST_F(MakeBookTest, WithoutLocksTheBookIsMadeAndNothingStagedIsRemoved) {
  disk_.keepsLocks = false;
  ASSERT_TRUE(Run(kJiaYi));
  EXPECT_THAT(FileNames(), ElementsAre("book//000001.Bmp"));
  EXPECT_THAT(disk_.swept, IsEmpty());
}

TEST_F(MakeBookTest, TheBookTextFillsFullPagesAndTheLastPageTakesTheRest) {
  struct Case {
    std::size_t bookBytes;
    std::vector<std::string> files;
    std::size_t lastPageBytes;
  };
  const std::vector<Case> cases = {
      {kPageBytes, {"book//000001.Bmp"}, kPageBytes},
      {2 * kPageBytes, {"book//000001.Bmp", "book//000002.Bmp", "book//000003.Bmp"}, 0},
      {kPageBytes + 2, {"book//000001.Bmp", "book//000002.Bmp"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bookBytes);
    disk_ = {};
    std::string book;
    for (std::size_t i = 0; i < c.bookBytes / 2; ++i) book += i % 2 ? kJiaYi.substr(0, 2) : "ab";
    ASSERT_TRUE(Run(book));
    EXPECT_THAT(FileNames(), ElementsAreArray(c.files));
    const auto lastPage = std::int32_t(c.files.size());
    EXPECT_EQ(disk_.files.at(c.files.back()),
              ExpectedLastPage(book.substr(book.size() - c.lastPageBytes), lastPage));
  }
}

TEST_F(MakeBookTest, DeletedEmptyAndControlOnlyLinesLeaveNoTrace) {
  settings_.rules = {{std::string(kRuleKindContains), kAd}};
  const std::vector<std::string> texts = {
      kJiaYi + "\r\n" + kAd + " buy now\r\n" + kBingDing,
      kJiaYi + "\n\n\r\n" + kBingDing,
      kJiaYi + "\n\t\t\x01\n" + kBingDing,
  };
  for (const std::string& text : texts) {
    disk_ = {};
    ASSERT_TRUE(Run(text));
    EXPECT_EQ(disk_.files.at("book//000001.Bmp"), ExpectedLastPage(kJiaYi + kBingDing, 1));
  }
}

// The wizard's preview must show the page the run will write, for a book of
// one page and one of several, rules included.
TEST_F(MakeBookTest, TheFirstPageDrawnAheadIsThePageTheRunWrites) {
  settings_.rules = {{std::string(kRuleKindContains), kAd}};
  const auto face = FontFace::Open(settings_.fontSpec);
  for (const std::string& text :
       {kJiaYi + "\n" + kAd + "\n" + kBingDing, std::string(3 * kPageBytes, 'x')}) {
    disk_ = {};
    ASSERT_TRUE(Run(text));
    const Result<Raster> ahead = DrawFirstPage(TextLineSource(text), settings_, **face);
    ASSERT_TRUE(ahead);
    EXPECT_EQ(disk_.files.at("book//000001.Bmp"), *EncodePage(*ahead, "book//000001.Bmp"));
  }
}

TEST_F(MakeBookTest, TitlesOfASmallRunComeInOrder) {
  settings_.showPageNumbers = false;
  const std::string line(300, 'x');
  ASSERT_TRUE(Run(line + "\n" + line + "\n" + line));  // 900 bytes: one full page of 504
  EXPECT_THAT(titles_,
              ElementsAre("正在整理文本:0 / 3 .", "正在整理文本:1 / 3 .", "正在整理文本:2 / 3 .",
                          "已经生成图片 0 / 1 张 ", "完成！共生成 1 张图片书籍!"));
  EXPECT_THAT(FileNames(), ElementsAre("book//000001.Bmp", "book//000002.Bmp"));
  EXPECT_EQ(ends_.size(), 1u);
}

TEST_F(MakeBookTest, ALayoutWithoutAWholeCellIsRefusedBeforeTheDiskIsTouched) {
  settings_.imageWidth = 20;
  settings_.fontSpec.lfHeight = -24;
  const Result<RunReport> report = Run("text");
  ASSERT_FALSE(report);
  EXPECT_FALSE(report.GetError().message.empty());
  EXPECT_THAT(disk_.log, IsEmpty());
  EXPECT_THAT(titles_, IsEmpty());
  EXPECT_THAT(ends_, IsEmpty());
}

// Each refusal names the setting to change, so that the wizard can put the
// user on it.
TEST_F(MakeBookTest, CheckRefusesSettingsThatCannotMakeAPage) {
  EXPECT_FALSE(CheckBookSettings(settings_, RunFont()));
  const struct {
    const char* what;
    void (*change)(BookSettings&);
    BookField field;
    const char* message;
  } cases[] = {
      {"a font without height", [](BookSettings& s) { s.fontSpec.lfHeight = 0; }, BookField::kFont,
       "字体的高度是 0"},
      {"a picture smaller than a cell",
       [](BookSettings& s) {
         s.imageWidth = 20;
         s.fontSpec.lfHeight = -24;
       },
       BookField::kImageSize, "放不下一个完整的字符格"},
      {"no encoder", [](BookSettings& s) { s.imageFormat = ".Emf"; }, BookField::kImageFormat,
       ".Emf"},
      {"a folder part too long", [](BookSettings& s) { s.bookFolder = std::string(300, 'b'); },
       BookField::kBookFolder, "这一段有 300 字节"},
      {"a font file that is no font", [](BookSettings& s) { s.fontFile = "/nonexistent/font.ttf"; },
       BookField::kFont, "/nonexistent/font.ttf"},
  };
  for (const auto& c : cases) {
    BookSettings refused = settings_;
    c.change(refused);
    const std::optional<SettingsError> checked =
        CheckBookSettings(refused, MakeFont(refused.fontSpec, refused.fontFile));
    ASSERT_TRUE(checked) << c.what;
    EXPECT_EQ(checked->field, c.field) << c.what;
    EXPECT_THAT(checked->message, HasSubstr(c.message)) << c.what;
  }
}

// A real novel's pages, in sub-folders, made with one thread and with four.
TEST_F(MakeBookTest, ThreadsChangeNothingInTheBook) {
  std::ifstream novel(FOLIO_EXAMPLES_DIR "/hongloumeng-1-2.gbk.txt", std::ios::binary);
  std::string text(30 * kPageBytes, '\0');
  novel.read(text.data(), std::streamsize(text.size()));
  text.resize(std::size_t(novel.gcount()));
  settings_.useSubfolders = true;
  settings_.imagesPerFolder = 7;
  for (const char* format : {".Jpg", ".Gif"}) {
    SCOPED_TRACE(format);
    settings_.imageFormat = format;
    disk_ = {};
    titles_.clear();
    ASSERT_TRUE(Run(text, 1));
    const test::MemoryFileSystem oneThread = disk_;
    const std::vector<std::string> oneThreadTitles = titles_;
    disk_ = {};
    titles_.clear();
    const Result<RunReport> report = Run(text, 4);
    ASSERT_TRUE(report);
    EXPECT_GT(report->pagesWritten, 20);
    EXPECT_EQ(report->pagesFailed, 0) << "every sub-folder came before its files";
    EXPECT_EQ(disk_.log, oneThread.log);
    EXPECT_EQ(disk_.files, oneThread.files);
    EXPECT_EQ(titles_, oneThreadTitles);
    EXPECT_THAT(disk_.staged, IsEmpty());
  }
}

// Pages that fail on several threads fail as on one, and leave nothing
// staged behind.
TEST_F(MakeBookTest, FailedPagesLeaveNothingBehind) {
  settings_.useSubfolders = true;
  settings_.imagesPerFolder = 3;
  const std::string text(20 * kPageBytes, 'a');
  std::vector<RunReport> reports;
  for (const int jobs : {1, 3}) {
    disk_ = {};
    disk_.refusedFolders = {"book//2", "book//5"};
    const Result<RunReport> report = Run(text, jobs);
    ASSERT_TRUE(report);
    EXPECT_THAT(disk_.staged, IsEmpty()) << jobs;
    reports.push_back(*report);
  }
  EXPECT_EQ(reports[0].pagesWritten, 21 - 6);
  EXPECT_EQ(reports[1].pagesWritten, reports[0].pagesWritten);
  EXPECT_EQ(reports[1].firstFailure->page, 4);
  EXPECT_EQ(reports[1].firstFailure->reason, "refused folder book//2");
}

// A sub-folder that stands ready on another disk (a link to it) cannot take
// a page renamed from the book folder: its pages wait in it instead, and
// reach their place on any number of threads, faults or not.
TEST_F(MakeBookTest, SubFoldersOnAnotherDiskGetTheirPages) {
  settings_.useSubfolders = true;
  settings_.imagesPerFolder = 3;
  const std::string text(10 * kPageBytes, 'a');  // ten full pages and the last
  struct Case {
    const char* what;
    std::set<std::string> otherDisk;
    int filesBeforeFull;
  } cases[] = {
      {"the second sub-folder", {"book//2"}, -1},
      {"the first and the last", {"book//1", "book//4"}, -1},
      {"every one, and the disk full after five pages", {"book//1", "book//2", "book//3"}, 5},
  };
  for (const Case& c : cases) {
    for (const int jobs : {1, 3}) {
      SCOPED_TRACE(std::string(c.what) + ", threads: " + std::to_string(jobs));
      disk_ = {};
      disk_.folders.insert(c.otherDisk.begin(), c.otherDisk.end());
      disk_.otherDisk = c.otherDisk;
      disk_.filesBeforeFull = c.filesBeforeFull;
      const Result<RunReport> report = Run(text, jobs);
      ASSERT_TRUE(report);
      EXPECT_THAT(disk_.staged, IsEmpty());
      std::set<int> written;
      for (int page = 1; page <= 11; ++page) {
        if (disk_.files.count(PageFilePath(settings_, page).path)) written.insert(page);
      }
      EXPECT_EQ(int(written.size()), int(disk_.files.size())) << "a file off its place";
      EXPECT_EQ(report->pagesMade, 11);
      EXPECT_EQ(report->pagesWritten, int(written.size()));
      if (c.filesBeforeFull < 0) {
        EXPECT_EQ(report->pagesWritten, 11);
        continue;
      }
      // On several threads a later page may take the last room before an
      // earlier one; only their number is certain.
      EXPECT_EQ(report->pagesWritten, c.filesBeforeFull);
      if (jobs == 1) {
        EXPECT_EQ(written, (std::set<int>{1, 2, 3, 4, 5}));
      }
      int firstMissing = 1;
      while (written.count(firstMissing)) ++firstMissing;
      ASSERT_TRUE(report->firstFailure);
      EXPECT_EQ(report->firstFailure->page, firstMissing);
      EXPECT_THAT(report->firstFailure->reason, HasSubstr("disk full"));
    }
  }
}

// A run told to stop ends with whole pages from the first on, no last page,
// no closing title and nothing staged.
TEST_F(MakeBookTest, AStoppedRunKeepsTheWholePagesBegun) {
  settings_.useSubfolders = true;
  settings_.imagesPerFolder = 4;
  std::atomic<bool> stop{false};
  const Result<RunReport> report = MakeBook(
      TextLineSource(std::string(40 * kPageBytes, 'a')), settings_, RunFont(),
      [&](const ProgressStep& step) {
        titles_.push_back(step.title);
        if (step.stage == ProgressStep::Stage::kMakingPages && step.done == 6) stop = true;
      },
      [this](const RunReport& end) { ends_.push_back(end); }, {3, &disk_, &stop});
  ASSERT_TRUE(report);
  EXPECT_TRUE(report->stopped);
  EXPECT_GE(report->pagesWritten, 6);
  EXPECT_LT(report->pagesWritten, 40);
  EXPECT_EQ(int(disk_.files.size()), report->pagesWritten);
  for (int page = 1; page <= report->pagesWritten; ++page) {
    EXPECT_TRUE(disk_.files.count(PageFilePath(settings_, page).path)) << page;
  }
  EXPECT_THAT(disk_.staged, IsEmpty());
  EXPECT_THAT(titles_.back(), HasSubstr("已经生成图片"));
  ASSERT_EQ(ends_.size(), 1u);
  EXPECT_THAT(EndMessage(ends_[0]), HasSubstr("中断"));
}

// A stop while the text is read ends the run there: a novel of many
// megabytes is not read to its end first, and no page is made.
TEST_F(MakeBookTest, AStopWhileTheTextIsReadMakesNoPage) {
  for (const bool chapterNewPage : {false, true}) {
    SCOPED_TRACE(chapterNewPage);
    settings_.chapterNewPage = chapterNewPage;
    disk_.files.clear();
    std::atomic<bool> stop{false};
    std::int32_t linesRead = 0;
    std::string novel;
    for (int i = 0; i < 1000; ++i) novel += "aa\n";
    const Result<RunReport> report =
        MakeBook(TextLineSource(novel), settings_, RunFont(),
                 [&](const ProgressStep& step) {
                   if (step.stage != ProgressStep::Stage::kPreparingText) return;
                   linesRead = step.done + 1;
                   if (step.done == 9) stop = true;
                 },
                 {}, {2, &disk_, &stop});
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->stopped);
    EXPECT_EQ(linesRead, 10);
    EXPECT_EQ(report->pagesWritten, 0);
    EXPECT_THAT(disk_.files, IsEmpty());
  }
}

TEST_F(MakeBookTest, ASecondRunReplacesItsPagesAndLeavesHigherNumbers) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("folio-make-book-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  settings_.bookFolder = folder.string();
  auto run = [this](std::size_t bytes) {
    return MakeBook(TextLineSource(std::string(bytes, 'a')), settings_, RunFont(), {}, {},
                    {2, nullptr});
  };
  auto contents = [&folder](const char* name) {
    std::ifstream file(folder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  };
  ASSERT_TRUE(run(4 * kPageBytes));  // pages 1 to 5
  const std::string firstPage = contents("000001.Bmp");
  const std::string fifthPage = contents("000005.Bmp");
  settings_.textColor = Rgb(200, 0, 0);
  ASSERT_TRUE(run(kPageBytes + 2));  // pages 1 and 2
  EXPECT_NE(contents("000001.Bmp"), firstPage);
  EXPECT_EQ(contents("000005.Bmp"), fifthPage);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 5);
  std::filesystem::remove_all(folder);
}

// Characters drawn from another face because the font file holds their
// glyphs damaged are told at the end of the run that found them, as its
// last message in the window; a later run with the same font finds them
// drawn already and tells nothing.
TEST_F(MakeBookTest, GlyphsTheFontFileHoldsDamagedAreToldAtTheEnd) {
  const std::string original = test::InstalledChineseFont("TrueType");
  if (original.empty()) GTEST_SKIP() << "no TrueType Chinese font";
  const std::filesystem::path font =
      std::filesystem::temp_directory_path() / ("folio-damaged-" + std::to_string(getpid()));
  std::ofstream(font, std::ios::binary)
      << test::WithGlyphUnreadable(test::ReadFile(original), original, U'怀');
  settings_.fontFile = font.string();
  const Result<Font> runFont = RunFont();
  ASSERT_TRUE(runFont) << runFont.GetError().message;
  const auto run = [&] {
    return MakeBook(TextLineSource(Utf8ToCp936("怀念过往，怀抱书籍")), settings_, runFont, {},
                    [this](const RunReport& report) { ends_.push_back(report); }, {1, &disk_});
  };
  const Result<RunReport> first = run();
  const Result<RunReport> second = run();
  std::filesystem::remove(font);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->brokenGlyphs, (BrokenGlyphs{1, U'怀', font.string()}));
  ASSERT_EQ(ends_.size(), 2u);
  EXPECT_EQ(EndMessage(ends_[0]),
            "制作完毕\n\n注意：有 1 个字的字形在字体文件里已经损坏，读不出来（第一个是“怀”，在“" +
                font.string() + "”里），这些字改用其他字体画出。");
  EXPECT_EQ(second->brokenGlyphs, BrokenGlyphs{});
  EXPECT_EQ(EndMessage(ends_[1]), "制作完毕");
}

}  // namespace
}  // namespace folio
