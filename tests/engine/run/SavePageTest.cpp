/*
 * Tests SavePage, which encodes a raster in the format named by the file's extension and stores
 * it. It does this either on the real disk, in a temporary folder for each test, or through a
 * MemoryFileSystem that logs each write. The real-disk tests decode the written files to check the
 * picture's size and to show that nothing else is left behind. The in-memory tests check the error
 * messages: the rejected extension or a missing extension, a missing folder, a write refusal, and
 * an encoder failure.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/run/SavePage.h"
#include "support/ImageDecoders.h"
#include "support/MemoryFileSystem.h"

namespace folio {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

Raster Page() {
  // Width 21 and height 20 differ, so a decoder that swapped the sides would fail the size checks.
  Raster page(21, 20);
  page.Fill(Rgb(255, 255, 255));
  page.FillRect(3, 3, 15, 5, Rgb(0, 0, 0));
  return page;
}

class SavePageTest : public testing::Test {
 protected:
  void SetUp() override {
    // The folder name takes the random seed and the test's name, so two tests never clean up each
    // other's files.
    root_ = fs::temp_directory_path() /
            ("folio-save-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string Path(const std::string& name) const { return root_.string() + "//" + name; }

  std::size_t FileCount() const {
    return std::size_t(std::distance(fs::directory_iterator(root_), fs::directory_iterator()));
  }

  static std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path root_;
};

TEST_F(SavePageTest, TheWizardsFormats) {
  using Decoder = std::optional<Raster> (*)(test::Bytes, std::string*);
  struct Case {
    const char* format;
    Decoder decode;  // none: no encoder, no file
  } cases[] = {
      {".Jpg", test::DecodeJpeg}, {".Jpeg", test::DecodeJpeg}, {".Bmp", test::DecodeBmp},
      {".Gif", test::DecodeGif},  {".Emf", nullptr},           {".Exif", nullptr},
      {".Png", test::DecodePng},  {".Tiff", test::DecodeTiff}, {".Wmf", nullptr},
  };
  for (const Case& c : cases) {
    const std::string path = Path(std::string("000001") + c.format);
    const Status saved = SavePage(Page(), path);
    // Emf, Exif and Wmf have no encoder: SavePage refuses them and creates no file. The other six
    // each leave one file.
    EXPECT_EQ(bool(saved), c.decode != nullptr) << c.format;
    EXPECT_EQ(fs::exists(path), c.decode != nullptr) << c.format;
    if (!c.decode || !fs::exists(path)) continue;
    std::string why;
    const std::optional<Raster> back = c.decode(ReadAll(path), &why);
    ASSERT_TRUE(back) << c.format << ": " << why;
    EXPECT_EQ(back->Width(), 21) << c.format;
    EXPECT_EQ(back->Height(), 20) << c.format;
  }
  // Six files for nine formats means a refused format leaves nothing, and a save leaves no
  // temporary file beside its page.
  EXPECT_EQ(FileCount(), 6u) << "nothing else, no temporary file";
}

TEST_F(SavePageTest, WithoutAnEncoderNothingIsWrittenAndTheMessageSaysWhatWorks) {
  const Status emf = SavePage(Page(), Path("000001.Emf"));
  ASSERT_FALSE(emf);
  EXPECT_THAT(emf.GetError().message, HasSubstr("“.Emf”"));
  EXPECT_THAT(emf.GetError().message, HasSubstr(".JPG .JPEG"));

  const Status bare = SavePage(Page(), Path("000001jpg"));
  ASSERT_FALSE(bare);
  // Only the file's own name is quoted, without its folders. The hint says an extension starts
  // with a dot.
  EXPECT_THAT(bare.GetError().message, HasSubstr("图片文件名“000001jpg”没有扩展名"))
      << "the file's own name, without the folders before it";
  EXPECT_THAT(bare.GetError().message, HasSubstr("以“.”开头"));

  EXPECT_EQ(FileCount(), 0u);
}

TEST_F(SavePageTest, AMissingFolderIsReportedWithThePath) {
  const Status saved = SavePage(Page(), Path("missing//000001.Jpg"));
  ASSERT_FALSE(saved);
  // The message shows the path with one "/" where the code joined the parts with "//".
  EXPECT_THAT(saved.GetError().message, HasSubstr("/missing/000001.Jpg”：文件或文件夹不存在"));
  EXPECT_EQ(FileCount(), 0u);
}

TEST_F(SavePageTest, AnOldFileIsReplaced) {
  const std::string path = Path("000001.Png");
  std::ofstream(path) << "an older, longer file that is not a picture at all";
  ASSERT_TRUE(SavePage(Page(), path));
  std::string why;
  // The old file is longer than a PNG of this page, so a clean decode shows that no bytes of it
  // remain after the new file.
  EXPECT_TRUE(test::DecodePng(ReadAll(path), &why)) << why;
}

TEST(SavePage, WritesOnceThroughTheFileSystemWithThePathUnchanged) {
  test::MemoryFileSystem files;
  const std::string path = "\xCA\xE9//1//000001.Gif";  // 书, code page 936
  // The folder is listed beforehand so the write can succeed. The log then shows exactly one
  // write, with the path's code page 936 bytes unchanged.
  files.folders.insert("\xCA\xE9//1");
  ASSERT_TRUE(SavePage(Page(), path, files));
  ASSERT_EQ(files.log, std::vector<std::string>{"write " + path});
  EXPECT_TRUE(test::DecodeGif(files.files.at(path)));
}

TEST(SavePage, AWriteFailureComesBackAsItIs) {
  test::MemoryFileSystem files;
  files.writeRefusal = Error{"磁盘已满"};
  const Status saved = SavePage(Page(), "000001.Bmp", files);
  ASSERT_FALSE(saved);
  // The file system's error comes back as is, with no path or other words added.
  EXPECT_EQ(saved.GetError().message, "磁盘已满");
}

TEST(SavePage, AnEncoderFailureWritesNothingAndNamesThePathAndTheReason) {
  test::MemoryFileSystem files;
  // A width of 65536 is over JPEG's 65535-pixel limit, so encoding fails and the empty log shows
  // nothing was written.
  const Status saved = SavePage(Raster(65536, 1), "书//000001.Jpg", files);
  ASSERT_FALSE(saved);
  EXPECT_THAT(saved.GetError().message, HasSubstr("“书/000001.Jpg”"));
  EXPECT_THAT(saved.GetError().message, HasSubstr("JPEG"));
  EXPECT_TRUE(files.log.empty());
}

}  // namespace
}  // namespace folio
