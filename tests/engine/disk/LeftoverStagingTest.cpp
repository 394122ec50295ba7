#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "engine/disk/FileSystem.h"
#include "engine/disk/StagingName.h"

namespace folio {
namespace {

namespace fs = std::filesystem;

TEST(StagingName, OnlyTheNamesStagingGivesTellTheirProcess) {
  const std::string own = StagingNameFor("book", "book/000001.Jpg").filename().string();
  EXPECT_EQ(StagingOwner(own), ::getpid()) << own;
  const struct {
    const char* name;
    std::optional<pid_t> owner;
  } cases[] = {
      {".000001.Jpg.part-123-4", 123},
      {".1234567.Png.part-9-1", 9},   // a book of more than 999,999 pages
      {".000001x.tiff.part-5-2", 5},  // a format typed with text before its dot
      {".000001.Jpg.part-abc", std::nullopt},
      {".000001.Jpg.part-123", std::nullopt},
      {".000001.Jpg.part-123-", std::nullopt},
      {".000001.Jpg.part-123-4x", std::nullopt},
      {".000001.Jpg.part-0123-4", std::nullopt},
      {".000001.Jpg.part--4", std::nullopt},
      {".000001.Jpg.part-99999999999-4", std::nullopt},
      {"000001.Jpg.part-123-4", std::nullopt},   // not hidden: the user's
      {".00001.Jpg.part-123-4", std::nullopt},   // five digits: no page of ours
      {".000001.txt.part-123-4", std::nullopt},  // no format a page is written in
      {".notes.part-123-4", std::nullopt},
      {".000001.Jpg", std::nullopt},
      {".红楼梦.cbz.part-77-1", 77},         // a one-file book
      {".红楼梦.cbz.part-77-1.aZ09xy", 77},  // libzip closing it
      {".红楼梦.cbz.part-77-1.aZ09x", std::nullopt},
      {".红楼梦.cbz.part-77-1.aZ0-xy", std::nullopt},
      {".000001.Jpg.part-77-1.aZ09xy", std::nullopt},
      {"..cbz.part-77-1", std::nullopt},
      {".红楼梦.pdf.part-78-2", 78},  // the other one-file book
      {"..pdf.part-78-2", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(StagingOwner(c.name), c.owner) << c.name;
}

class LeftoverStagingTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "folio-leftovers-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    book_ = pattern;
  }
  void TearDown() override { fs::remove_all(book_); }

  void Put(const std::string& name) const {
    fs::create_directories((book_ / name).parent_path());
    std::ofstream(book_ / name) << "bytes";
  }

  std::set<std::string> Left() const {
    std::set<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(book_)) {
      if (!entry.is_directory()) left.insert(fs::relative(entry.path(), book_).string());
    }
    return left;
  }

  fs::path book_;
};

// What a killed run left staged goes, in the book folder and in its page
// sub-folders, whoever staged it: the folder's lock keeps out every run that
// could still be staging there. Every file that only looks like a staged one
// stays.
TEST_F(LeftoverStagingTest, TheStagedFilesGoAndNothingElse) {
  const std::string own = std::to_string(::getpid());
  const std::set<std::string> leftovers = {
      ".000001.Jpg.part-123-1",
      "1/.000002.Jpg.part-123-2",
      "12/.002301.Png.part-456-3",
      ".000004.Jpg.part-" + own + "-2",  // this process has staged nothing yet
      ".书.cbz.part-77-7",
      ".书.cbz.part-77-8.Qw3rT9",
      ".书.pdf.part-77-9",
  };
  const std::set<std::string> kept = {
      "书.cbz",
      "书.pdf",
      ".000001.Jpg.part-abc",
      "000001.Jpg",
      "notes.txt",
      "1/000002.Jpg",
      "misc/.000001.Jpg.part-123-4",  // no page sub-folder
      "01/.000001.Jpg.part-123-5",    // nor is this
  };
  for (const std::string& name : leftovers) Put(name);
  for (const std::string& name : kept) Put(name);
  fs::create_directory(book_ / ".000005.Jpg.part-123-6");  // a folder, not a file

  LocalFileSystem().RemoveLeftovers(book_.string());

  EXPECT_EQ(Left(), kept);
  EXPECT_TRUE(fs::is_directory(book_ / ".000005.Jpg.part-123-6"));
}

}  // namespace
}  // namespace folio
