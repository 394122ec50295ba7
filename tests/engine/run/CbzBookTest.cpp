#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/run/MakeBook.h"
#include "engine/settings/BookDefaults.h"
#include "engine/text/TextLineSource.h"
#include "support/ChildProcess.h"
#include "support/FaultyEncoder.h"
#include "support/FaultyFileSystem.h"
#include "support/MemoryFileSystem.h"

namespace folio {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr std::int32_t kPageBytes = 498;  // the defaults' layout
const std::string kArchive = "book//book.cbz";

// Python's zipfile reads the archive: each entry's name, method, mode and
// size, then the checksums tested.
constexpr const char* kListArchive = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    for e in z.infolist():
        print(e.filename, e.compress_type, oct(e.external_attr >> 16), e.file_size)
    print('damaged' if z.testzip() else 'sound')
)";

// A CBZ of four pages made on a disk in memory, the fault file system laid
// over it.
class CbzBookTest : public testing::Test {
 protected:
  CbzBookTest() {
    settings_.bookFolder = "book";
    settings_.imageFormat = ".Bmp";
    settings_.cbz = true;
  }

  Result<RunReport> Run(RunOptions options = {}) {
    options.files = &faulty_;
    return MakeBook(TextLineSource(std::string(3 * kPageBytes + 10, 'a')), settings_,
                    MakeFont(settings_.fontSpec), {}, {}, options);
  }

  std::size_t PageBytes() const {
    return EncodeImage(Raster(settings_.imageWidth, settings_.imageHeight), ImageFormat::kBmp)
        ->size();
  }

  std::string Listed(const std::vector<std::uint8_t>& archive) const {
    const fs::path file = fs::temp_directory_path() / ("cbz-" + std::to_string(::getpid()));
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()), std::streamsize(archive.size()));
    const test::ChildProcess::Ended read =
        test::ChildProcess({"/usr/bin/python3", "-c", kListArchive, file.string()}, ".", {}).Wait();
    fs::remove(file);
    return read.out + read.err;
  }

  BookSettings settings_ = DefaultBookSettings();
  RunOptions options_;
  test::MemoryFileSystem disk_;
  test::FaultyFileSystem faulty_{disk_};
};

// The archive is written through the disk seam as one stream beside its
// place, put on the disk, named, and the folder synced once; no page is ever
// a file. Without syncing, neither flush is asked for.
TEST_F(CbzBookTest, TheArchiveIsStreamedThroughTheDiskAndSyncedBeforeItsName) {
  const std::size_t page = PageBytes();
  for (const bool sync : {true, false}) {
    SCOPED_TRACE(sync ? "synced" : "not synced");
    disk_ = {};
    const Result<RunReport> report = Run({.syncToDisk = sync});
    ASSERT_TRUE(report);
    EXPECT_FALSE(Failed(*report)) << EndMessage(*report);
    EXPECT_EQ(report->bookFile, kArchive);
    EXPECT_EQ(report->pagesWritten, 4);
    ASSERT_THAT(disk_.files, ::testing::SizeIs(1));
    EXPECT_THAT(disk_.staged, IsEmpty());
    const std::vector<std::string> synced = {"begin " + kArchive, "flush " + kArchive,
                                             "write " + kArchive, "sync book"};
    const std::vector<std::string> unsynced = {"begin " + kArchive, "write " + kArchive};
    EXPECT_EQ(disk_.log, sync ? synced : unsynced);
    const std::string each = " 0 0o100644 " + std::to_string(page) + "\n";
    EXPECT_THAT(Listed(disk_.files.at(kArchive)),
                HasSubstr("000001.Bmp" + each + "000002.Bmp" + each + "000003.Bmp" + each +
                          "000004.Bmp" + each + "ComicInfo.xml 0 0o100644 "));
    EXPECT_THAT(Listed(disk_.files.at(kArchive)), HasSubstr("sound\n"));
  }
}

// Whatever ends the archive before it takes its name (the disk filling up,
// the disk refusing to flush it, a stop while it is being flushed) leaves
// nothing of it, no page counted as written, and the reason in words naming
// the archive.
TEST_F(CbzBookTest, AnArchiveEndedBeforeItsNameLeavesNothing) {
  std::atomic<bool> stop{false};
  const struct {
    const char* what;
    std::function<void()> fault;
    bool stopped;
    std::string told;
  } cases[] = {
      {"a disk full after two pages",
       [&] { faulty_.bytesBeforeFull = std::int64_t(2 * PageBytes()); }, false,
       "无法写入书籍文件“book/book.cbz”：磁盘已满"},
      {"a disk that cannot flush", [&] { faulty_.syncError = EIO; }, false,
       "无法把书籍文件“book/book.cbz”存到磁盘上：输入/输出错误"},
      {"Ctrl-C while the archive is flushed", [&] { faulty_.whileFlushing = [&] { stop = true; }; },
       true, "制作已中断"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    disk_ = {};
    faulty_.bytesBeforeFull = -1;
    faulty_.syncError.reset();
    faulty_.whileFlushing = {};
    stop = false;
    c.fault();
    const Result<RunReport> report = Run({.stop = &stop});
    ASSERT_TRUE(report);
    EXPECT_TRUE(Failed(*report));
    EXPECT_EQ(report->stopped, c.stopped);
    EXPECT_EQ(report->pagesWritten, 0);
    EXPECT_EQ(report->bookFile, "");
    EXPECT_THAT(EndMessage(*report), HasSubstr(c.told));
    EXPECT_THAT(disk_.files, IsEmpty());
    EXPECT_THAT(disk_.staged, IsEmpty());
  }
}

// A page that cannot be encoded is told as the archive's loss: the page's
// own file name is no file the run would ever write.
TEST_F(CbzBookTest, APageThatFailsNamesTheArchive) {
  test::FaultyEncoder encoder;
  encoder.encodesBeforeFailure = 1;
  const Result<RunReport> report = Run({.jobs = 1, .encoder = encoder.Seam()});
  ASSERT_TRUE(report);
  ASSERT_TRUE(report->firstFailure);
  EXPECT_EQ(report->firstFailure->reason, "无法写入书籍文件“book/book.cbz”：编码器内存不足");
  EXPECT_THAT(EndMessage(*report), Not(HasSubstr(".Bmp")));
  EXPECT_THAT(disk_.files, IsEmpty());
}

// Python takes ComicInfo.xml out of the archive; xmllint holds it against
// the published schema.
constexpr const char* kComicInfo = R"(
import sys, zipfile
sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read('ComicInfo.xml').decode())
)";

// The chapters are bookmarks on the pages they start on, counted from 0,
// beside the writer, and the whole is what the schema allows.
TEST_F(CbzBookTest, ComicInfoMarksTheChaptersAndIsValid) {
  if (!fs::exists(FOLIO_COMIC_INFO_SCHEMA)) GTEST_SKIP() << "no ComicInfo schema";
  std::string novel;
  for (const char* heading : {"\xB5\xDA\xD2\xBB\xBB\xD8 A", "\xB5\xDA\xB6\xFE\xBB\xD8 B"}) {
    novel += std::string(heading) + "\r\n" + std::string(3 * kPageBytes, 'a') + "\r\n";
  }
  settings_.author = "曹雪芹";
  options_.files = &faulty_;
  ASSERT_TRUE(
      MakeBook(TextLineSource(novel), settings_, MakeFont(settings_.fontSpec), {}, {}, options_));
  const fs::path base = fs::temp_directory_path() / ("cbz-info-" + std::to_string(::getpid()));
  const std::vector<std::uint8_t>& archive = disk_.files.at(kArchive);
  std::ofstream(base.string() + ".cbz", std::ios::binary)
      .write(reinterpret_cast<const char*>(archive.data()), std::streamsize(archive.size()));
  const std::string xml =
      test::ChildProcess({"/usr/bin/python3", "-c", kComicInfo, base.string() + ".cbz"}, ".", {})
          .Wait()
          .out;
  EXPECT_THAT(xml, HasSubstr("<Writer>曹雪芹</Writer>"));
  EXPECT_THAT(xml, HasSubstr("<Pages>\n    <Page Image=\"0\" Bookmark=\"第一回 A\"/>\n"
                             "    <Page Image=\"3\" Bookmark=\"第二回 B\"/>\n  </Pages>"));
  std::ofstream(base.string() + ".xml", std::ios::binary) << xml;
  const test::ChildProcess::Ended valid =
      test::ChildProcess({"/usr/bin/xmllint", "--noout", "--schema", FOLIO_COMIC_INFO_SCHEMA,
                          base.string() + ".xml"},
                         ".", {})
          .Wait();
  EXPECT_EQ(valid.status, 0) << valid.err;
  fs::remove(base.string() + ".cbz");
  fs::remove(base.string() + ".xml");
}

// A folder book that cannot be put on the disk is not said to be made.
TEST_F(CbzBookTest, AFolderBookThatCannotBeSyncedFails) {
  settings_.cbz = false;
  faulty_.syncError = EIO;
  const Result<RunReport> report = Run();
  ASSERT_TRUE(report);
  EXPECT_EQ(report->pagesWritten, 4);
  EXPECT_TRUE(Failed(*report));
  EXPECT_EQ(EndMessage(*report),
            "制作完毕\n\n无法把书籍文件夹“book”里写出的文件存到磁盘上：输入/输出错误");
}

}  // namespace
}  // namespace folio
