#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <span>
#include <string>

#include "engine/disk/ForwardingFileSystem.h"
#include "engine/run/MakeBook.h"
#include "engine/settings/BookDefaults.h"
#include "engine/text/TextLineSource.h"

namespace folio {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr std::int32_t kPageBytes = 498;  // the defaults' layout

// Runs into a book folder on the machine's disk, where links can be made,
// two pages to a sub-folder.
class OldPagesTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "folio-old-pages-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    book_ = root_ / "book";
    fs::create_directory(book_);
    settings_.bookFolder = book_.string();
    settings_.imagesPerFolder = 2;
  }
  void TearDown() override { fs::remove_all(root_); }

  // A book of `pages` pages.
  Result<RunReport> Run(std::int32_t pages, bool clean, FileSystem* files = nullptr,
                        const std::atomic<bool>* stop = nullptr) {
    const std::string text(std::size_t(pages - 1) * kPageBytes + 2, 'a');
    return MakeBook(TextLineSource(text), settings_,
                    MakeFont(settings_.fontSpec, settings_.fontFile), {}, {},
                    RunOptions{.jobs = 1, .files = files, .stop = stop, .cleanOldPages = clean});
  }

  void Put(const fs::path& path, const std::string& bytes = "mine") const {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << bytes;
  }

  // Every entry under the book folder, links as links, folders with a "/".
  std::set<std::string> Left() const {
    std::set<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(book_)) {
      const std::string name = entry.path().lexically_relative(book_).string();
      left.insert(entry.is_symlink() ? name + "@" : entry.is_directory() ? name + "/" : name);
    }
    return left;
  }

  static std::set<std::string> PagesOf(std::int32_t pages) {
    std::set<std::string> names;
    for (std::int32_t page = 1; page <= pages; ++page) {
      const std::string folder = std::to_string((page - 1) / 2 + 1);
      const std::string number = std::to_string(page);
      names.insert(folder + "/");
      names.insert(folder + "/" + std::string(6 - number.size(), '0') + number + ".Jpg");
    }
    return names;
  }

  fs::path root_;
  fs::path book_;
  BookSettings settings_ = DefaultBookSettings();
};

TEST_F(OldPagesTest, WithoutCleanTheOldPagesStayAndAreCounted) {
  ASSERT_TRUE(Run(7, false));
  const Result<RunReport> report = Run(3, false);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->oldPagesLeft, 4);  // pages 4 to 7
  EXPECT_EQ(report->oldPagesRemoved, 0);
  EXPECT_EQ(Left(), PagesOf(7));
  EXPECT_THAT(EndMessage(*report),
              HasSubstr("注意：书籍文件夹里还有 4 个旧的图片文件，不属于这次生成的书籍（这本书到第 "
                        "3 页为止）。"));
}

// The new book's pages take the old ones' places; the rest go at the end.
TEST_F(OldPagesTest, CleanRemovesTheOldPagesAndTheSubFoldersTheyLeaveEmpty) {
  ASSERT_TRUE(Run(7, false));
  const Result<RunReport> report = Run(3, true);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->oldPagesRemoved, 4);
  EXPECT_EQ(report->oldPagesLeft, 0);
  EXPECT_EQ(report->pagesWritten, 3);
  EXPECT_EQ(Left(), PagesOf(3));
  EXPECT_EQ(EndMessage(*report), "制作完毕");
}

// A one-file book has no page files of its own, written or not: every page
// file there is older, with no page to count from.
TEST(OldPagesNotice, AOneFileBookCountsEveryPageFileOlderEvenWhenItsArchiveFailed) {
  RunReport report;
  report.pagesMade = 3;
  report.oldPagesLeft = 5;
  report.oneFileBook = true;
  report.bookFileFailure = "无法写入书籍文件“book/book.cbz”：文件太大";
  EXPECT_EQ(OldPagesNotice(report),
            "注意：书籍文件夹里还有 5 个旧的图片文件，不属于这次生成的书籍。");
}

// Pages of the same numbers kept elsewhere, as a book made with more pages
// to a sub-folder leaves them, are no pages of this book either.
TEST_F(OldPagesTest, PagesInAnotherSubFolderAreOld) {
  settings_.imagesPerFolder = 4;
  ASSERT_TRUE(Run(3, false));
  settings_.imagesPerFolder = 2;
  const Result<RunReport> report = Run(3, false);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->oldPagesLeft, 1);  // 1/000003.Jpg; the new one is 2/000003.Jpg
}

// Only this book's page names go: not other files, not other folders, not
// what a link points to, nor the link itself.
TEST_F(OldPagesTest, CleanLeavesEverythingElseAlone) {
  const fs::path outside = root_ / "outside";
  Put(outside / "000007.Jpg", "elsewhere");
  Put(root_ / "target.Jpg", "elsewhere");
  const std::set<std::string> kept = {
      "notes.txt", "12345.Jpg",    "0000001.Jpg", "000001.Png",   "000123.jpg",
      "x/",        "x/000002.Jpg", "3/",          "3/readme.txt",
  };
  for (const std::string& name : kept) {
    if (!name.ends_with("/")) Put(book_ / name);
  }
  Put(book_ / "3" / "000005.Jpg");
  fs::create_symlink(root_ / "target.Jpg", book_ / "000050.Jpg");
  fs::create_symlink(outside, book_ / "4");

  const Result<RunReport> report = Run(1, true);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->oldPagesRemoved, 1);  // 3/000005.Jpg
  EXPECT_EQ(report->oldPagesLeft, 0);
  std::set<std::string> left = kept;
  left.insert({"1/", "1/000001.Jpg", "000050.Jpg@", "4@"});
  EXPECT_EQ(Left(), left);
  EXPECT_TRUE(fs::exists(outside / "000007.Jpg"));
  EXPECT_TRUE(fs::exists(root_ / "target.Jpg"));
}

// Without --clean the same folder tells of no old page: none of its other
// files bears this book's page names in a place the run looks.
TEST_F(OldPagesTest, OtherFilesAreNotCounted) {
  for (const char* name : {"notes.txt", "12345.Jpg", "0000001.Jpg", "000009.Png", "000009.jpg",
                           "x/000009.Jpg", "01/000009.Jpg"}) {
    Put(book_ / name);
  }
  Put(root_ / "outside" / "000009.Jpg");
  fs::create_symlink(root_ / "outside", book_ / "5");
  fs::create_symlink(root_ / "outside" / "000009.Jpg", book_ / "000009.Jpg");
  const Result<RunReport> report = Run(1, false);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->oldPagesLeft, 0);
}

// Only what a run of this program could have made is an old page: a name
// past six digits needs as many pages as its number, and a page sub-folder
// must be where some number of pages to a sub-folder puts the page.
TEST_F(OldPagesTest, CleanTakesNoPhotoNorFolderForAPage) {
  const std::set<std::string> kept = {
      "20240612.Jpg", "2024/", "2024/1234567.Jpg", "2024/000005.Jpg", "9/",
      "9/000003.Jpg",  // page 3 is in sub-folder 1 or 2, never 9
  };
  for (const std::string& name : kept) {
    if (!name.ends_with("/")) Put(book_ / name);
  }
  Put(book_ / "3" / "000005.Jpg");  // 2 to a sub-folder put page 5 here
  Put(book_ / "1" / "000007.Jpg");  // 6000 to a sub-folder put page 7 here
  const Result<RunReport> report = Run(1, true);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->oldPagesRemoved, 2);
  std::set<std::string> left = kept;
  left.insert({"1/", "1/000001.Jpg"});
  EXPECT_EQ(Left(), left);
}

// Pages are a disk's own that a fault lays over: it fills up, or will not
// let one file go.
class StubbornDisk : public ForwardingFileSystem {
 public:
  StubbornDisk() : ForwardingFileSystem(LocalFileSystem()) {}

  Result<std::string> StageFile(const std::string& stagingFolder, const std::string& path,
                                std::span<const std::uint8_t> bytes) override {
    if (full) return Error{"磁盘已满"};
    return Next().StageFile(stagingFolder, path, bytes);
  }
  Status CheckRemovable(const std::string& path) const override {
    if (path.ends_with(kept)) return Error{"无法删除文件“" + path + "”：不允许的操作"};
    return Next().CheckRemovable(path);
  }

  bool full = false;
  std::string kept = "never";  // the end of the path of a file that cannot go
};

// A new book that is not whole, for whatever reason, leaves the old one's
// pages where they were: the user still has a book. A file that cannot go
// keeps them all, and the user is told which.
TEST_F(OldPagesTest, CleanRemovesNothingUnlessTheNewBookIsWholeAndAllCanGo) {
  const std::atomic<bool> stopped{true};
  struct Case {
    const char* what;
    bool full;
    const std::atomic<bool>* stop;
    std::string kept;
  };
  const Case cases[] = {
      {"a disk that is full", true, nullptr, "never"},
      {"a run that is stopped", false, &stopped, "never"},
      {"an old page that cannot go", false, nullptr, "3//000006.Jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(book_);
    fs::create_directory(book_);
    ASSERT_TRUE(Run(7, false));
    StubbornDisk disk;
    disk.full = c.full;
    disk.kept = c.kept;
    const Result<RunReport> report = Run(3, true, &disk, c.stop);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->oldPagesRemoved, 0);
    EXPECT_EQ(Left(), PagesOf(7)) << "every old page is still there";
    EXPECT_EQ(bool(report->cleaningFailure), c.kept != "never");
    if (report->cleaningFailure) {
      EXPECT_THAT(*report->cleaningFailure, HasSubstr("一个也没有删除"));
      EXPECT_THAT(*report->cleaningFailure, HasSubstr("3//000006.Jpg"));
      EXPECT_THAT(EndMessage(*report), HasSubstr(*report->cleaningFailure));
    }
  }
}

}  // namespace
}  // namespace folio
