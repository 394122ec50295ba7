#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/disk/FileSystem.h"
#include "support/OtherFileSystem.h"

namespace folio {
namespace {

namespace fs = std::filesystem;

class LocalFileSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("folio-fs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // The engine's paths are code page 936; these tests use ASCII roots and
  // add Chinese names in code page 936 bytes.
  std::string Path(const std::string& cp936Name) const { return root_.string() + "/" + cp936Name; }

  static std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  static std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
  }

  fs::path root_;
};

TEST_F(LocalFileSystemTest, ChineseNamesAreTheFileNames) {
  const std::string book = Path("书名");
  ASSERT_TRUE(LocalFileSystem().CreateFolder(book));
  EXPECT_TRUE(fs::is_directory(root_ / "书名"));
  EXPECT_TRUE(LocalFileSystem().CreateFolder(book)) << "an existing folder is fine";
  ASSERT_TRUE(LocalFileSystem().WriteFile(book + "//000001.Jpg", Bytes("page")));
  EXPECT_EQ(ReadAll(root_ / "书名" / "000001.Jpg"), "page");
}

TEST_F(LocalFileSystemTest, WriteReplacesAnOldFileAndLeavesNoTemporaryFile) {
  const std::string file = Path("page.png");
  ASSERT_TRUE(LocalFileSystem().WriteFile(file, Bytes("a longer old text")));
  ASSERT_TRUE(LocalFileSystem().WriteFile(file, Bytes("new")));
  EXPECT_EQ(ReadAll(file), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);
}

// In Chinese, whatever the machine's language, and with the path as the
// user would write it: one slash where the engine joins with two.
TEST_F(LocalFileSystemTest, FailuresNameThePathAndTheReason) {
  FileSystem& files = LocalFileSystem();
  ASSERT_TRUE(files.WriteFile(Path("file"), Bytes("x")));
  ASSERT_TRUE(files.CreateFolder(Path("folder")));
  const std::string root = root_.string();
  struct Case {
    const char* what;
    Status failed;
    std::string message;
  };
  const Case cases[] = {
      {"a folder in a missing one", files.CreateFolder(Path("missing//书")),
       "无法创建文件夹“" + root + "/missing/书”：文件或文件夹不存在"},
      {"a folder where a file is", files.CreateFolder(Path("file")),
       "无法创建文件夹“" + root + "/file”：已有同名的文件或文件夹"},
      {"a folder in a file", files.CreateFolder(Path("file//2")),
       "无法创建文件夹“" + root + "/file/2”：路径中有一段不是文件夹"},
      {"a file in a missing folder", files.WriteFile(Path("missing//1.Jpg"), Bytes("x")),
       "无法写入文件“" + root + "/missing/1.Jpg”：文件或文件夹不存在"},
      {"a file where a folder is", files.WriteFile(Path("folder"), Bytes("x")),
       "无法写入文件“" + root + "/folder”：它是文件夹，不是文件"},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.failed) << c.what;
    EXPECT_EQ(c.failed.GetError().message, c.message) << c.what;
  }
}

// A run stages pages in the book folder before their sub-folder exists, and
// places them later: nothing shows under a page's name until it is whole,
// and nothing staged is left behind, whichever way it ends.
TEST_F(LocalFileSystemTest, StagedFilesAreHiddenUntilPlacedAndGoneAfterwards) {
  FileSystem& files = LocalFileSystem();
  const std::string book = Path("book");
  ASSERT_TRUE(files.CreateFolder(book));
  const Result<std::string> placed = files.StageFile(book, book + "//1//000001.Jpg", Bytes("one"));
  const Result<std::string> dropped = files.StageFile(book, book + "//1//000002.Jpg", Bytes("two"));
  const Result<std::string> misplaced = files.StageFile(book, book + "//9//000003.Jpg", Bytes("3"));
  ASSERT_TRUE(placed && dropped && misplaced);
  for (const auto& entry : fs::directory_iterator(root_ / "book")) {
    EXPECT_EQ(entry.path().filename().string().front(), '.') << entry.path();
  }

  ASSERT_TRUE(files.CreateFolder(book + "//1"));
  ASSERT_TRUE(files.PlaceFile(*placed, book + "//1//000001.Jpg"));
  files.DropFile(*dropped);
  const Status nowhere = files.PlaceFile(*misplaced, book + "//9//000003.Jpg");
  ASSERT_FALSE(nowhere);
  EXPECT_NE(nowhere.GetError().message.find("book/9/000003.Jpg"), std::string::npos);

  EXPECT_EQ(ReadAll(root_ / "book" / "1" / "000001.Jpg"), "one");
  std::vector<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(root_ / "book")) {
    left.push_back(fs::relative(entry.path(), root_ / "book").string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"1", "1/000001.Jpg"}));

  const Result<std::string> noFolder = files.StageFile(Path("none"), book + "//1.Jpg", Bytes("x"));
  ASSERT_FALSE(noFolder);
  EXPECT_NE(noFolder.GetError().message.find("book/1.Jpg"), std::string::npos);
}

TEST_F(LocalFileSystemTest, FolderExistsFollowsLinksAndNothingElseIsAFolder) {
  FileSystem& files = LocalFileSystem();
  fs::create_directory(root_ / "书");
  std::ofstream(root_ / "file") << "x";
  fs::create_directory_symlink(root_ / "书", root_ / "link");
  fs::create_directory_symlink(root_ / "gone", root_ / "dangling");
  EXPECT_TRUE(files.FolderExists(Path("书")));
  EXPECT_TRUE(files.FolderExists(Path("link")));
  EXPECT_FALSE(files.FolderExists(Path("dangling")));
  EXPECT_FALSE(files.FolderExists(Path("file")));
  EXPECT_FALSE(files.FolderExists(Path("missing")));
}

// A rename cannot cross file systems: a file staged on one is not placed on
// another, and is gone; staged beside its place, it gets there.
TEST_F(LocalFileSystemTest, AStagedFileIsPlacedWithinItsFileSystemOnly) {
  const test::OtherFileSystemFolder other(root_);
  if (other.Path().empty()) GTEST_SKIP() << "no second file system on this machine";
  FileSystem& files = LocalFileSystem();
  const std::string book = Path("book");
  ASSERT_TRUE(files.CreateFolder(book));
  fs::create_directory_symlink(other.Path(), root_ / "book" / "2");

  const Result<std::string> far = files.StageFile(book, book + "//2//000001.Jpg", Bytes("far"));
  ASSERT_TRUE(far);
  const Status crossed = files.PlaceFile(*far, book + "//2//000001.Jpg");
  ASSERT_FALSE(crossed);
  EXPECT_NE(crossed.GetError().message.find("不能跨文件系统移动"), std::string::npos);

  const Result<std::string> near =
      files.StageFile(book + "//2", book + "//2//000002.Jpg", Bytes("near"));
  ASSERT_TRUE(near);
  ASSERT_TRUE(files.PlaceFile(*near, book + "//2//000002.Jpg"));
  EXPECT_EQ(ReadAll(other.Path() / "000002.Jpg"), "near");
  EXPECT_EQ(std::distance(fs::directory_iterator(other.Path()), {}), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "book"), {}), 1) << "only the link";
}

// One run at a time in a book folder, whether the other is in this process
// or another: the second is told which folder and why, and gets it once the
// first lets go.
TEST_F(LocalFileSystemTest, ABookFolderIsOneRunsAtATime) {
  FileSystem& files = LocalFileSystem();
  const std::string book = Path("书");
  ASSERT_TRUE(files.CreateFolder(book));
  {
    const Result<FolderLock> first = files.LockFolder(book);
    ASSERT_TRUE(first);
    const Result<FolderLock> second = files.LockFolder(book);
    ASSERT_FALSE(second);
    EXPECT_NE(
        second.GetError().message.find("另一次制作正在写入书籍文件夹“" + root_.string() + "/书”"),
        std::string::npos)
        << second.GetError().message;
    const std::string command = "flock -n " + (root_ / "书").string() + " true";
    EXPECT_NE(std::system(command.c_str()), 0) << "another process is kept out too";
    ASSERT_TRUE(files.CreateFolder(Path("other")));
    EXPECT_TRUE(files.LockFolder(Path("other"))) << "nor does it hold any other folder";
  }
  EXPECT_TRUE(files.LockFolder(book)) << "free once the first run has let go";
  EXPECT_TRUE(fs::is_empty(root_ / "书")) << "the lock writes nothing";

  const Result<FolderLock> missing = files.LockFolder(Path("missing"));
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.GetError().message.find("无法打开书籍文件夹"), std::string::npos);
}

// A run into a page sub-folder of a book being made, or into the book folder
// of one being made in its page sub-folder, would splice the two books: it
// is refused as a busy folder is. Folders side by side are free.
TEST_F(LocalFileSystemTest, ARunInsideOrAroundAnotherRunsBookIsRefused) {
  FileSystem& files = LocalFileSystem();
  for (const char* folder : {"big", "big/1", "big/2", "big/x", "big/1/2", "big/01"}) {
    fs::create_directories(root_ / folder);
  }
  const struct {
    const char* first;
    const char* second;
    bool refused;
  } cases[] = {
      {"big", "big/1", true},   {"big/1", "big", true},    {"big/1/2", "big", true},
      {"big", "big/1/2", true}, {"big/1", "big/2", false}, {"big", "big/x", false},
      {"big/x", "big", false},  {"big", "big/01", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    const Result<FolderLock> first = files.LockFolder(Path(c.first));
    ASSERT_TRUE(first);
    const Result<FolderLock> second = files.LockFolder(Path(c.second));
    EXPECT_EQ(!second, c.refused);
    if (!second) {
      EXPECT_NE(second.GetError().message.find("另一次制作正在写入书籍文件夹"), std::string::npos)
          << second.GetError().message;
    }
  }
  // Another process's run into the book folder is kept out too.
  const Result<FolderLock> inner = files.LockFolder(Path("big/1"));
  ASSERT_TRUE(inner);
  const std::string command = "flock -n " + (root_ / "big").string() + " true";
  EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace folio
