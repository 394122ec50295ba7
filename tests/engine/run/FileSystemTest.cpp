#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/run/FileSystem.h"
#include "support/OtherFileSystem.h"

namespace folio {
namespace {

namespace fs = std::filesystem;

// The files this process has open.
int OpenFiles() {
  return int(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// Whether the file system of `folder` makes unnamed files, which pages are
// then staged as.
bool MakesUnnamedFiles(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// From here on every unnamed file this process asks for is refused as a file
// system without them refuses it. It cannot be undone: for a death test's
// own process only.
bool RefuseUnnamedFiles() {
#if defined(__x86_64__)
  constexpr std::uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
  constexpr std::uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
  return false;
#endif
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),  // the flags
      BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_TMPFILE & ~O_DIRECTORY, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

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

  // The names in a folder, sorted, one space between.
  static std::string Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const std::string& name : names) listing += (listing.empty() ? "" : " ") + name;
    return listing;
  }

  fs::path root_;
};

TEST_F(LocalFileSystemTest, ChineseNamesBecomeUtf8FileNames) {
  const std::string book = Path("\xCA\xE9\xC3\xFB");  // 书名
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
      {"a folder in a missing one", files.CreateFolder(Path("missing//\xCA\xE9")),  // 书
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
  const Result<Staged> placed = files.StageFile(book, book + "//1//000001.Jpg", Bytes("one"));
  const Result<Staged> dropped = files.StageFile(book, book + "//1//000002.Jpg", Bytes("two"));
  const Result<Staged> misplaced = files.StageFile(book, book + "//9//000003.Jpg", Bytes("3"));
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

  const Result<Staged> noFolder = files.StageFile(Path("none"), book + "//1.Jpg", Bytes("x"));
  ASSERT_FALSE(noFolder);
  EXPECT_NE(noFolder.GetError().message.find("book/1.Jpg"), std::string::npos);
}

// A run into a book folder made before replaces its pages, each in one
// step; what it staged holds a file open until placed or dropped, and no
// longer.
TEST_F(LocalFileSystemTest, StagedPagesReplaceEarlierOnesAndHoldNoFileOnceTakenCare) {
  FileSystem& files = LocalFileSystem();
  const std::string book = Path("book");
  ASSERT_TRUE(files.CreateFolder(book));
  ASSERT_TRUE(files.WriteFile(book + "//000001.Jpg", Bytes("an old first page")));
  ASSERT_TRUE(files.WriteFile(book + "//000002.Jpg", Bytes("an old second page")));
  const int openBefore = OpenFiles();

  const Result<Staged> first = files.StageFile(book, book + "//000001.Jpg", Bytes("first"));
  const Result<Staged> second = files.StageFile(book, book + "//000002.Jpg", Bytes("second"));
  const Result<Staged> third = files.StageFile(book, book + "//000003.Jpg", Bytes("third"));
  ASSERT_TRUE(first && second && third);
  EXPECT_LE(OpenFiles(), openBefore + 3);
  if (MakesUnnamedFiles(root_)) {
    EXPECT_EQ(Listing(root_ / "book"), "000001.Jpg 000002.Jpg") << "staged without a name";
  }
  EXPECT_EQ(ReadAll(root_ / "book" / "000001.Jpg"), "an old first page");

  ASSERT_TRUE(files.PlaceFile(*first, book + "//000001.Jpg"));
  files.DropFile(*second);
  ASSERT_TRUE(files.PlaceFile(*third, book + "//000003.Jpg"));
  EXPECT_EQ(ReadAll(root_ / "book" / "000001.Jpg"), "first");
  EXPECT_EQ(ReadAll(root_ / "book" / "000002.Jpg"), "an old second page");
  EXPECT_EQ(ReadAll(root_ / "book" / "000003.Jpg"), "third");
  EXPECT_EQ(Listing(root_ / "book"), "000001.Jpg 000002.Jpg 000003.Jpg");
  EXPECT_EQ(OpenFiles(), openBefore);
}

// On a file system that makes no unnamed files, pages wait under a hidden
// name and are renamed into place, as they always did.
TEST_F(LocalFileSystemTest, WithoutUnnamedFilesPagesWaitUnderAHiddenName) {
  const std::string book = Path("book");
  ASSERT_TRUE(LocalFileSystem().CreateFolder(book));
  ASSERT_TRUE(LocalFileSystem().WriteFile(book + "//000001.Jpg", Bytes("old")));
  const fs::path folder = root_ / "book";
  EXPECT_EXIT(
      {
        if (!RefuseUnnamedFiles() || MakesUnnamedFiles(folder)) {
          std::cerr << "no way to refuse unnamed files here\n";
          std::exit(1);
        }
        FileSystem& files = LocalFileSystem();
        const Result<Staged> page = files.StageFile(book, book + "//000001.Jpg", Bytes("new"));
        const Result<Staged> dropped = files.StageFile(book, book + "//000002.Jpg", Bytes("2"));
        std::cerr << "staged: " << Listing(folder) << "\n";
        if (!page || !dropped || !files.PlaceFile(*page, book + "//000001.Jpg")) std::exit(1);
        files.DropFile(*dropped);
        std::cerr << "placed: " << Listing(folder) << " " << ReadAll(folder / "000001.Jpg") << "\n";
        std::exit(0);
      },
      testing::ExitedWithCode(0),
      "staged: \\.000001\\.Jpg\\.part-[0-9]+-[0-9]+ \\.000002\\.Jpg\\.part-[0-9]+-[0-9]+ "
      "000001\\.Jpg\n"
      "placed: 000001\\.Jpg new\n");
}

TEST_F(LocalFileSystemTest, FolderExistsFollowsLinksAndNothingElseIsAFolder) {
  FileSystem& files = LocalFileSystem();
  fs::create_directory(root_ / "书");
  std::ofstream(root_ / "file") << "x";
  fs::create_directory_symlink(root_ / "书", root_ / "link");
  fs::create_directory_symlink(root_ / "gone", root_ / "dangling");
  EXPECT_TRUE(files.FolderExists(Path("\xCA\xE9")));  // 书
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

  const Result<Staged> far = files.StageFile(book, book + "//2//000001.Jpg", Bytes("far"));
  ASSERT_TRUE(far);
  const Status crossed = files.PlaceFile(*far, book + "//2//000001.Jpg");
  ASSERT_FALSE(crossed);
  EXPECT_NE(crossed.GetError().message.find("不能跨文件系统移动"), std::string::npos);

  const Result<Staged> near =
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
  const std::string book = Path("\xCA\xE9");  // 书
  ASSERT_TRUE(files.CreateFolder(book));
  {
    const Result<FolderLock> first = files.LockFolder(book);
    ASSERT_TRUE(first);
    const Result<FolderLock> second = files.LockFolder(book);
    ASSERT_FALSE(second);
    EXPECT_NE(second.GetError().message.find("另一次制作正在书籍文件夹“" + root_.string() + "/书”"),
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

}  // namespace
}  // namespace folio
