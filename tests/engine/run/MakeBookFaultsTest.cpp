#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <set>
#include <string>
#include <system_error>

#include "engine/layout/PageFilePath.h"
#include "engine/run/MakeBook.h"
#include "engine/settings/BookDefaults.h"
#include "engine/text/TextLineSource.h"
#include "support/FaultyEncoder.h"
#include "support/FaultyFileSystem.h"
#include "support/ImageDecoders.h"
#include "support/OtherFileSystem.h"

namespace folio {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr std::int32_t kPageBytes = 498;   // the defaults' layout
constexpr int kPages = 11;                 // ten full pages and the last one
const std::string kBookName = "\xCA\xE9";  // 书

// Files larger than `bytes` refused by the system itself (EFBIG), as a quota
// or a full disk refuses them: a real write failure without root.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldSignal_);
  }

 private:
  rlimit old_{};
  void (*oldSignal_)(int) = nullptr;
};

// Runs on a real disk with faults in the way, then holds the report against
// what the disk really holds.
class MakeBookFaultsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "folio-faults-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    settings_.bookFolder = root_.string() + "/" + kBookName;
    settings_.imageFormat = ".Bmp";  // pages of one size, so that a budget counts pages
    settings_.useSubfolders = true;
    settings_.imagesPerFolder = 3;
  }
  void TearDown() override { fs::remove_all(root_); }

  std::size_t PageFileBytes() const {
    return EncodeImage(Raster(settings_.imageWidth, settings_.imageHeight), ImageFormat::kBmp)
        ->size();
  }

  void EmptyBookFolder() const {
    fs::remove_all(BookFolder());
    fs::create_directory(BookFolder());
  }

  // Ten full pages and the last one.
  Result<RunReport> Run(FileSystem* files, int jobs, PageEncoder encoder = {}) {
    RunOptions options{jobs, files};
    options.encoder = std::move(encoder);
    return MakeBook(TextLineSource(std::string(10 * kPageBytes, 'a')), settings_,
                    MakeFont(settings_.fontSpec), {}, {}, options);
  }

  fs::path BookFolder() const { return NativePath(settings_.bookFolder); }

  // The pages whose files are where they belong, whole; every other entry of
  // the disk under the test's folder, and under the folders it links to, is
  // a fault of the run.
  std::set<int> PagesOnDisk(std::vector<fs::path>* strays) const {
    std::set<fs::path> pageFiles;
    std::set<fs::path> folders = {BookFolder()};
    for (int page = 1; page <= kPages; ++page) {
      const fs::path file = NativePath(PageFilePath(settings_, page).path).lexically_normal();
      pageFiles.insert(file);
      folders.insert(file.parent_path());
    }
    std::set<int> pages;
    for (const auto& entry :
         fs::recursive_directory_iterator(root_, fs::directory_options::follow_directory_symlink)) {
      const fs::path path = entry.path().lexically_normal();
      if ((entry.is_directory() && folders.count(path)) || planted_.count(path)) continue;
      if (!entry.is_regular_file() || !pageFiles.count(path)) {
        strays->push_back(path);
        continue;
      }
      std::ifstream in(path, std::ios::binary);
      const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
      if (!test::DecodeBmp(bytes)) strays->push_back(path);
      pages.insert(std::stoi(path.stem().string()));
    }
    return pages;
  }

  fs::path root_;
  std::set<fs::path> planted_;  // put in the run's way by the test
  BookSettings settings_ = DefaultBookSettings();
};

TEST_F(MakeBookFaultsTest, TheReportTellsExactlyWhatIsOnTheDisk) {
  const std::size_t pageBytes = PageFileBytes();
  struct Case {
    const char* what;
    std::function<void(test::FaultyFileSystem&, test::FaultyEncoder&)> fault;
    std::set<int> written;  // on one thread; on several only their number is certain
    std::string reason;
  };
  const Case cases[] = {
      {"a disk full after five and a half pages",
       [&](test::FaultyFileSystem& disk, test::FaultyEncoder&) {
         disk.bytesBeforeFull = 5 * pageBytes + pageBytes / 2;
       },
       {1, 2, 3, 4, 5},
       "：磁盘已满"},
      {"an encoder that gives up after four pictures",
       [](test::FaultyFileSystem&, test::FaultyEncoder& encoder) {
         encoder.encodesBeforeFailure = 4;
       },
       {1, 2, 3, 4},
       "编码器内存不足"},
      {"a file where the second sub-folder belongs",
       [this](test::FaultyFileSystem&, test::FaultyEncoder&) {
         std::ofstream(BookFolder() / "2") << "not a folder";
         planted_.insert((BookFolder() / "2").lexically_normal());
       },
       {1, 2, 3, 7, 8, 9, 10, 11},
       "无法创建文件夹“" + BookFolder().string() + "/2”：已有同名的文件或文件夹"},
  };
  for (const Case& c : cases) {
    for (const int jobs : {1, 3}) {
      SCOPED_TRACE(std::string(c.what) + ", threads: " + std::to_string(jobs));
      EmptyBookFolder();
      test::FaultyFileSystem disk(LocalFileSystem());
      test::FaultyEncoder encoder;
      c.fault(disk, encoder);
      const Result<RunReport> report = Run(&disk, jobs, encoder.Seam());
      ASSERT_TRUE(report);
      std::vector<fs::path> strays;
      const std::set<int> pages = PagesOnDisk(&strays);
      EXPECT_THAT(strays, IsEmpty()) << "a partial, staged or misplaced file";
      EXPECT_EQ(report->pagesMade, kPages);
      EXPECT_EQ(report->pagesWritten, int(pages.size()));
      EXPECT_EQ(report->pagesFailed, kPages - int(pages.size()));
      if (jobs == 1) {
        EXPECT_EQ(pages, c.written);
      }
      EXPECT_EQ(pages.size(), c.written.size());
      ASSERT_TRUE(report->firstFailure);
      int firstMissing = 1;
      while (pages.count(firstMissing)) ++firstMissing;
      EXPECT_EQ(report->firstFailure->page, firstMissing);
      EXPECT_THAT(report->firstFailure->reason, HasSubstr(c.reason));
      EXPECT_THAT(
          EndMessage(*report),
          HasSubstr("其中 " + std::to_string(report->pagesFailed) + " 张没能保存。第一张是第 " +
                    std::to_string(firstMissing) + " 页：" + report->firstFailure->reason));
    }
  }
}

// A sub-folder that is a link to another file system, as a second disk is
// often mounted, gets its pages there, and the report still tells exactly
// what is on the disks when they fill up.
TEST_F(MakeBookFaultsTest, ASubFolderLinkedToAnotherFileSystemGetsItsPages) {
  const test::OtherFileSystemFolder other(root_);
  if (other.Path().empty()) GTEST_SKIP() << "no second file system on this machine";
  const std::size_t pageBytes = PageFileBytes();
  struct Case {
    const char* what;
    std::int64_t bytesBeforeFull;
    std::set<int> written;  // on one thread; on several only their number is certain
  };
  const Case cases[] = {
      {"without a fault", -1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {"disks full after five and a half pages",
       std::int64_t(5 * pageBytes + pageBytes / 2),
       {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    for (const int jobs : {1, 3}) {
      SCOPED_TRACE(std::string(c.what) + ", threads: " + std::to_string(jobs));
      EmptyBookFolder();
      for (const auto& entry : fs::directory_iterator(other.Path())) fs::remove_all(entry);
      fs::create_directory_symlink(other.Path(), BookFolder() / "2");
      test::FaultyFileSystem disk(LocalFileSystem());
      disk.bytesBeforeFull = c.bytesBeforeFull;
      const Result<RunReport> report = Run(&disk, jobs);
      ASSERT_TRUE(report);
      std::vector<fs::path> strays;
      const std::set<int> pages = PagesOnDisk(&strays);
      EXPECT_THAT(strays, IsEmpty()) << "a partial, staged or misplaced file";
      if (jobs == 1) {
        EXPECT_EQ(pages, c.written);
      }
      EXPECT_EQ(pages.size(), c.written.size());
      EXPECT_TRUE(fs::exists(other.Path() / "000004.Bmp") == pages.count(4));
      EXPECT_EQ(report->pagesMade, kPages);
      EXPECT_EQ(report->pagesWritten, int(pages.size()));
      EXPECT_EQ(report->pagesFailed, kPages - int(pages.size()));
      if (pages.size() == std::size_t(kPages)) continue;
      int firstMissing = 1;
      while (pages.count(firstMissing)) ++firstMissing;
      ASSERT_TRUE(report->firstFailure);
      EXPECT_EQ(report->firstFailure->page, firstMissing);
      EXPECT_THAT(report->firstFailure->reason, HasSubstr("：磁盘已满"));
    }
  }
}

// The machine's own file system meeting a real write failure halfway
// through a file: the part written goes, and no page is claimed.
TEST_F(MakeBookFaultsTest, AWriteTheSystemCutsShortLeavesNothingBehind) {
  for (const int jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    EmptyBookFolder();
    Result<RunReport> report = Error{};
    {
      const FileSizeLimit limit(PageFileBytes() / 2);
      report = Run(nullptr, jobs);
    }
    ASSERT_TRUE(report);
    std::vector<fs::path> strays;
    EXPECT_THAT(PagesOnDisk(&strays), IsEmpty());
    EXPECT_THAT(strays, IsEmpty());
    EXPECT_EQ(report->pagesWritten, 0);
    EXPECT_EQ(report->pagesFailed, kPages);
    ASSERT_TRUE(report->firstFailure);
    EXPECT_EQ(report->firstFailure->page, 1);
    EXPECT_THAT(report->firstFailure->reason, HasSubstr("：文件太大"));
  }
}

// Memory or threads running out in the middle of a run end it in words:
// the pages before are placed and counted, no staged file is left, and the
// report says why the run broke off.
TEST_F(MakeBookFaultsTest, RunningOutOfMemoryOrThreadsEndsTheRunWithThePagesBefore) {
  constexpr int kEncodesBefore = 5;
  struct Case {
    const char* what;
    std::exception_ptr thrown;
    std::string reason;
  };
  const Case cases[] = {
      {"memory", std::make_exception_ptr(std::bad_alloc()), "制作中断：内存不足，"},
      {"threads",
       std::make_exception_ptr(
           std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again))),
       "制作中断：系统资源不足（资源暂时不可用），"},
  };
  for (const Case& c : cases) {
    for (const int jobs : {1, 3}) {
      SCOPED_TRACE(std::string(c.what) + ", threads: " + std::to_string(jobs));
      EmptyBookFolder();
      test::FaultyEncoder encoder;
      encoder.encodesBeforeFailure = kEncodesBefore;
      encoder.encoderThrows = c.thrown;
      const Result<RunReport> report = Run(nullptr, jobs, encoder.Seam());
      ASSERT_TRUE(report);
      std::vector<fs::path> strays;
      const std::set<int> pages = PagesOnDisk(&strays);
      EXPECT_THAT(strays, IsEmpty()) << "a partial, staged or misplaced file";
      // On several threads a later page may be encoded first, and break off
      // the run sooner; the pages placed are still all those before it.
      if (jobs == 1) {
        EXPECT_EQ(int(pages.size()), kEncodesBefore);
      }
      EXPECT_GE(int(pages.size()), kEncodesBefore - (jobs - 1));
      EXPECT_LT(int(pages.size()), kPages);
      EXPECT_EQ(pages.empty() ? 0 : *pages.rbegin(), int(pages.size())) << "pages 1 .. n";
      EXPECT_EQ(report->pagesMade, int(pages.size()));
      EXPECT_EQ(report->pagesWritten, int(pages.size()));
      EXPECT_EQ(report->pagesFailed, 0);
      EXPECT_FALSE(report->stopped);
      ASSERT_TRUE(report->brokenOff);
      EXPECT_THAT(EndMessage(*report), HasSubstr(c.reason));
      EXPECT_THAT(EndMessage(*report),
                  HasSubstr("只做了前 " + std::to_string(pages.size()) + " 张图片"));
    }
  }
}

}  // namespace
}  // namespace folio
