#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/disk/FileSystem.h"
#include "engine/encoding/Cp936Codec.h"
#include "engine/layout/PageFilePath.h"
#include "engine/run/MakeBook.h"
#include "engine/settings/BookDefaults.h"
#include "engine/text/TextLineSource.h"
#include "support/ChildProcess.h"
#include "support/FaultyEncoder.h"
#include "support/FaultyFileSystem.h"
#include "support/ImageDecoders.h"
#include "support/MemoryFileSystem.h"

namespace folio {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr std::int32_t kPageBytes = 498;  // the defaults' layout

// Three full pages of Chinese and a short last one, so that the pages
// differ and the last page is drawn by its own path.
std::string Novel() {
  std::string text;
  while (text.size() < 3 * kPageBytes + 40)
    text += Utf8ToCp936("满纸荒唐言，一把辛酸泪。都云作者痴，谁解其中味？");
  return text.substr(0, 3 * kPageBytes + 40);
}

test::ChildProcess::Ended RunTool(const std::vector<std::string>& arguments) {
  return test::ChildProcess(arguments, ".", {}).Wait();
}

std::vector<std::uint8_t> ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::optional<Raster> DecodePage(const std::vector<std::uint8_t>& file, ImageFormat format) {
  switch (format) {
    case ImageFormat::kBmp:
      return test::DecodeBmp(file);
    case ImageFormat::kJpeg:
      return test::DecodeJpeg(file);
    case ImageFormat::kGif:
      return test::DecodeGif(file);
    case ImageFormat::kTiff:
      return test::DecodeTiff(file);
    case ImageFormat::kPng:
      return test::DecodePng(file);
  }
  return std::nullopt;
}

// A folder book and a PDF book of the same novel on the real disk, read
// back by two readers that are not ours: qpdf checks the file's structure,
// MuPDF draws its first and last page at the book's resolution, which must
// be the page files' pictures.
class PdfBookOnDiskTest : public testing::Test {
 protected:
  PdfBookOnDiskTest() {
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  ~PdfBookOnDiskTest() override { fs::remove_all(root_); }

  RunReport Make(const std::string& folder, bool pdf) {
    fs::create_directories(root_ / folder);
    settings_.bookFolder = (root_ / folder).string();
    settings_.pdf = pdf;
    const Result<RunReport> report = MakeBook(TextLineSource(Novel()), settings_,
                                              MakeFont(settings_.fontSpec), {}, {}, {.jobs = 2});
    EXPECT_TRUE(report) << report.GetError().message;
    return report ? *report : RunReport{};
  }

  std::optional<Raster> DrawnByMupdf(const fs::path& pdf, int page) const {
    const fs::path png = root_ / ("drawn-" + std::to_string(page) + ".png");
    const test::ChildProcess::Ended drawn =
        RunTool({"/usr/bin/mutool", "draw", "-q", "-r", "96", "-o", png.string(), pdf.string(),
                 std::to_string(page)});
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    return test::DecodePng(ReadAll(png));
  }

  const fs::path root_ = fs::temp_directory_path() / ("folio-pdf-" + std::to_string(getpid()));
  BookSettings settings_ = DefaultBookSettings();
};

TEST_F(PdfBookOnDiskTest, MupdfDrawsThePagesOfTheFolderBook) {
  const struct {
    const char* format;
    ColorRef text;
    int largest;  // the largest difference in any channel
  } cases[] = {
      {".Png", Rgb(0, 0, 0), 0},      // grey levels
      {".Png", Rgb(200, 0, 40), 0},   // a palette
      {".Bmp", Rgb(200, 0, 40), 0},   // read back, deflated
      {".Gif", Rgb(0, 0, 0), 0},      //
      {".Tif", Rgb(30, 90, 200), 0},  //
      {".Jpg", Rgb(0, 0, 0), 2},      // as it is: decoders round apart
      {".Jpg", Rgb(200, 0, 40), 2},   //
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " text " + std::to_string(c.text));
    settings_.imageFormat = c.format;
    settings_.textColor = c.text;
    const RunReport folder = Make("folder", false);
    const RunReport book = Make("book", true);
    ASSERT_FALSE(Failed(book)) << EndMessage(book);
    const fs::path pdf = root_ / "book" / "book.pdf";
    EXPECT_EQ(book.bookFile, (root_ / "book").string() + "//book.pdf");
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "book"), {}), 1);

    const test::ChildProcess::Ended checked = RunTool({"/usr/bin/qpdf", "--check", pdf.string()});
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    EXPECT_THAT(checked.out, HasSubstr("No syntax or stream encoding errors"));

    const ImageFormat format = *FindImageFormat(c.format);
    settings_.bookFolder = (root_ / "folder").string();
    for (const int page : {1, folder.pagesMade}) {
      SCOPED_TRACE("page " + std::to_string(page));
      const std::optional<Raster> file =
          DecodePage(ReadAll(NativePath(PageFilePath(settings_, page).path)), format);
      const std::optional<Raster> drawn = DrawnByMupdf(pdf, page);
      ASSERT_TRUE(file && drawn);
      ASSERT_EQ(drawn->Width(), file->Width());
      ASSERT_EQ(drawn->Height(), file->Height());
      EXPECT_LE(test::Compare(*file, *drawn).largest, c.largest);
    }
  }
}

// The reader finds every page at the picture's shape and the book's name
// as the document's title.
TEST_F(PdfBookOnDiskTest, TheBookHasEveryPageAndItsTitle) {
  settings_.imageWidth = 175;  // a page of a quarter point more
  const RunReport book = Make("红楼梦", true);
  ASSERT_FALSE(Failed(book)) << EndMessage(book);
  const fs::path pdf = root_ / "红楼梦" / "红楼梦.pdf";
  const test::ChildProcess::Ended info = RunTool({"/usr/bin/mutool", "info", pdf.string()});
  EXPECT_THAT(info.out, HasSubstr("Pages: " + std::to_string(book.pagesMade)));
  EXPECT_THAT(info.out, HasSubstr("[ 0 0 131.25 168 ]"));
  const test::ChildProcess::Ended title =
      RunTool({"/usr/bin/mutool", "show", pdf.string(), "trailer/Info/Title"});
  EXPECT_EQ(title.out, "<FEFF7EA2697C68A6>\n");
}

// A vertical book tells the viewer that its pages go from right to left;
// a horizontal one leaves the viewer's own order.
TEST_F(PdfBookOnDiskTest, AVerticalBookReadsRightToLeft) {
  for (const bool vertical : {false, true}) {
    settings_.vertical = vertical;
    const std::string folder = vertical ? "竖排" : "横排";
    ASSERT_FALSE(Failed(Make(folder, true)));
    const fs::path pdf = root_ / folder / (folder + ".pdf");
    const test::ChildProcess::Ended direction = RunTool(
        {"/usr/bin/mutool", "show", pdf.string(), "trailer/Root/ViewerPreferences/Direction"});
    EXPECT_EQ(direction.out, vertical ? "/R2L\n" : "null\n") << folder;
    EXPECT_EQ(RunTool({"/usr/bin/qpdf", "--check", pdf.string()}).status, 0);
  }
}

// The chapters are the outline, each leading to the page it starts on; a
// book without chapters has none.
TEST_F(PdfBookOnDiskTest, TheOutlineListsTheChapters) {
  std::string novel;
  for (const char* heading : {"第一回 开篇", "第二回 续篇", "第三回 终篇"}) {
    novel += Utf8ToCp936(heading) + "\r\n" + Novel() + "\r\n";
  }
  settings_.bookFolder = (root_ / "book").string();
  settings_.pdf = true;
  fs::create_directories(root_ / "book");
  const Result<RunReport> report =
      MakeBook(TextLineSource(novel), settings_, MakeFont(settings_.fontSpec), {}, {}, {});
  ASSERT_TRUE(report);
  ASSERT_EQ(report->chapters.size(), 3u);
  const fs::path pdf = root_ / "book" / "book.pdf";
  const test::ChildProcess::Ended outline =
      RunTool({"/usr/bin/mutool", "show", pdf.string(), "outline"});
  EXPECT_EQ(outline.out,
            "|\t\"第一回 开篇\"\t#page=1&view=Fit\n"
            "|\t\"第二回 续篇\"\t#page=4&view=Fit\n"
            "|\t\"第三回 终篇\"\t#page=7&view=Fit\n");
  EXPECT_EQ(RunTool({"/usr/bin/qpdf", "--check", pdf.string()}).status, 0);

  (void)Make("plain", true);
  EXPECT_EQ(
      RunTool({"/usr/bin/mutool", "show", (root_ / "plain" / "plain.pdf").string(), "outline"}).out,
      "");
}

// A PDF on a disk in memory, the fault file system laid over it.
class PdfBookTest : public testing::Test {
 protected:
  PdfBookTest() {
    settings_.bookFolder = "book";
    settings_.imageFormat = ".Bmp";
    settings_.pdf = true;
  }

  Result<RunReport> Run(RunOptions options = {}) {
    options.files = &faulty_;
    return MakeBook(TextLineSource(Novel()), settings_, MakeFont(settings_.fontSpec), {}, {},
                    options);
  }

  BookSettings settings_ = DefaultBookSettings();
  test::MemoryFileSystem disk_;
  test::FaultyFileSystem faulty_{disk_};
};

// Streamed through the disk seam beside its place, put on the disk, then
// named; no page is ever a file.
TEST_F(PdfBookTest, TheBookIsStreamedThroughTheDiskAndSyncedBeforeItsName) {
  const Result<RunReport> report = Run();
  ASSERT_TRUE(report);
  EXPECT_FALSE(Failed(*report)) << EndMessage(*report);
  EXPECT_EQ(report->bookFile, "book//book.pdf");
  EXPECT_EQ(report->pagesWritten, 4);
  EXPECT_TRUE(report->oneFileBook);
  EXPECT_EQ(disk_.log, (std::vector<std::string>{"begin book//book.pdf", "flush book//book.pdf",
                                                 "write book//book.pdf", "sync book"}));
  const std::vector<std::uint8_t>& pdf = disk_.files.at("book//book.pdf");
  EXPECT_THAT(std::string(pdf.begin(), pdf.begin() + 9), "%PDF-1.4\n");
  EXPECT_THAT(std::string(pdf.end() - 6, pdf.end()), "%%EOF\n");
}

// Whatever ends the book before it takes its name leaves nothing of it, no
// page counted as written, and the reason in words naming the book.
TEST_F(PdfBookTest, ABookEndedBeforeItsNameLeavesNothing) {
  ASSERT_TRUE(Run());
  const auto whole = std::int64_t(disk_.files.at("book//book.pdf").size());
  std::atomic<bool> stop{false};
  test::FaultyEncoder encoder;
  const struct {
    const char* what;
    std::function<void()> fault;
    bool stopped;
    std::string told;
  } cases[] = {
      {"a disk full after the first page", [&] { faulty_.bytesBeforeFull = whole / 4; }, false,
       "无法写入书籍文件“book/book.pdf”：磁盘已满"},
      {"a disk full at the end", [&] { faulty_.bytesBeforeFull = whole - 1; }, false,
       "无法写入书籍文件“book/book.pdf”：磁盘已满"},
      {"a disk that cannot flush", [&] { faulty_.syncError = EIO; }, false,
       "无法把书籍文件“book/book.pdf”存到磁盘上：输入/输出错误"},
      {"Ctrl-C while the book is flushed", [&] { faulty_.whileFlushing = [&] { stop = true; }; },
       true, "制作已中断"},
      {"a page that cannot be encoded", [&] { encoder.encodesBeforeFailure = 1; }, false,
       "无法写入书籍文件“book/book.pdf”：编码器内存不足"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    disk_ = {};
    faulty_.bytesBeforeFull = -1;
    faulty_.syncError.reset();
    faulty_.whileFlushing = {};
    encoder.encodesBeforeFailure = -1;
    stop = false;
    c.fault();
    const Result<RunReport> report = Run({.jobs = 1, .stop = &stop, .encoder = encoder.Seam()});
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

// A page whose picture is no file of its format is the book's loss, named.
TEST_F(PdfBookTest, APictureThatCannotBeReadNamesThePage) {
  const Result<RunReport> report =
      Run({.jobs = 1, .encoder = [](const Raster&, ImageFormat) -> Result<ImageBytes> {
             return ImageBytes{'B', 'M', 0};
           }});
  ASSERT_TRUE(report);
  ASSERT_TRUE(report->firstFailure);
  EXPECT_EQ(report->firstFailure->reason,
            "无法写入书籍文件“book/book.pdf”：图片“000001.Bmp”读不出来（no BMP header）");
  EXPECT_THAT(disk_.files, IsEmpty());
}

}  // namespace
}  // namespace folio
