/*
 * Exercises the local file system the engine writes books through. Folders and files made under
 * code page 936 paths land on disk under UTF-8 names, and rewriting a file replaces it whole.
 * Failures come back as a Status whose message names the path and the reason. Each test works in
 * its own folder under the system temp directory, made fresh in SetUp and removed in TearDown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/FileSystem.h"

namespace folio {
namespace {

namespace fs = std::filesystem;

class LocalFileSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    // The seed and the test's name keep the roots of separate tests and runs apart, and remove_all
    // first clears anything an earlier run left there.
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

TEST_F(LocalFileSystemTest, ChineseNamesBecomeUtf8FileNames) {
  const std::string book = Path("\xCA\xE9\xC3\xFB");  // 书名
  ASSERT_TRUE(LocalFileSystem().CreateFolder(book));
  EXPECT_TRUE(fs::is_directory(root_ / "书名"));
  EXPECT_TRUE(LocalFileSystem().CreateFolder(book)) << "an existing folder is fine";
  // The engine joins path parts with two slashes, and the file still lands in the folder just
  // made.
  ASSERT_TRUE(LocalFileSystem().WriteFile(book + "//000001.Jpg", Bytes("page")));
  EXPECT_EQ(ReadAll(root_ / "书名" / "000001.Jpg"), "page");
}

TEST_F(LocalFileSystemTest, WriteReplacesAnOldFileAndLeavesNoTemporaryFile) {
  const std::string file = Path("page.png");
  ASSERT_TRUE(LocalFileSystem().WriteFile(file, Bytes("a longer old text")));
  ASSERT_TRUE(LocalFileSystem().WriteFile(file, Bytes("new")));
  EXPECT_EQ(ReadAll(file), "new");
  // Only the one file is left in the root, so neither write leaves a temporary copy behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);
}

TEST_F(LocalFileSystemTest, FailuresNameThePathAndTheReason) {
  const Status folder = LocalFileSystem().CreateFolder(Path("missing/\xCA\xE9"));  // 书
  ASSERT_FALSE(folder);
  EXPECT_NE(folder.GetError().message.find("missing/书"), std::string::npos);
  EXPECT_NE(folder.GetError().message.find("No such file"), std::string::npos);

  const Status file = LocalFileSystem().WriteFile(Path("missing/1.Jpg"), Bytes("x"));
  ASSERT_FALSE(file);
  EXPECT_NE(file.GetError().message.find("1.Jpg"), std::string::npos);

  ASSERT_TRUE(LocalFileSystem().WriteFile(Path("file"), Bytes("x")));
  EXPECT_FALSE(LocalFileSystem().CreateFolder(Path("file"))) << "a file is not a folder";
}

}  // namespace
}  // namespace folio
