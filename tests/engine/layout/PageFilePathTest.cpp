/*
 * Checks PageFilePath, which joins the book folder, an optional numbered sub-folder and a
 * zero-padded page name with "//". It also checks PageNumberOfName, which reads a page number back
 * only from a name in exactly that form.
 */
#include <gtest/gtest.h>

#include "engine/layout/PageFilePath.h"
#include "engine/settings/BookDefaults.h"

namespace folio {
namespace {

TEST(PageFilePath, NamesAndSubFolders) {
  struct Case {
    bool subfolders;
    std::int32_t perFolder;
    std::int32_t page;
    const char* path;
    const char* folder;
    // newFolder is set only for the page that opens its sub-folder. With 200 a folder, page 201 is
    // the first of folder (201 − 1) / 200 + 1 = 2, and pages 999999 and 1000000 both land in
    // folder 5000. Numbers are padded to six digits, and longer ones stand whole.
    const char* newFolder;
  } cases[] = {
      {false, 200, 1, "book//000001.Jpg", "book", ""},
      {false, 2, 3, "book//000003.Jpg", "book", ""},
      {true, 2, 1, "book//1//000001.Jpg", "book//1", "book//1"},
      {true, 2, 2, "book//1//000002.Jpg", "book//1", ""},
      {true, 2, 3, "book//2//000003.Jpg", "book//2", "book//2"},
      {true, 2, 4, "book//2//000004.Jpg", "book//2", ""},
      {true, 200, 200, "book//1//000200.Jpg", "book//1", ""},
      {true, 200, 201, "book//2//000201.Jpg", "book//2", "book//2"},
      {true, 200, 999999, "book//5000//999999.Jpg", "book//5000", ""},
      {true, 200, 1000000, "book//5000//1000000.Jpg", "book//5000", ""},
      {false, 200, 1234567, "book//1234567.Jpg", "book", ""},
  };
  BookSettings settings = DefaultBookSettings();
  settings.bookFolder = "book";
  for (const Case& c : cases) {
    settings.useSubfolders = c.subfolders;
    settings.imagesPerFolder = c.perFolder;
    const PageFile file = PageFilePath(settings, c.page);
    EXPECT_EQ(file.path, c.path) << c.page;
    EXPECT_EQ(file.folder, c.folder) << c.page;
    EXPECT_EQ(file.newFolder, c.newFolder) << c.page;
  }
}

TEST(PageFilePath, FolderAndFormatAreTakenAsTheyStand) {
  BookSettings settings = DefaultBookSettings();
  settings.bookFolder = "/home/\xCA\xE9\xBC\xAE/\xCA\xE9\xC3\xFB";  // 书籍/书名
  settings.useSubfolders = false;
  // The format is appended byte for byte: no dot is added and no case is changed, even when the
  // format is empty.
  for (const char* format : {".Jpg", ".jpeg", "jpg", ".Emf", ""}) {
    settings.imageFormat = format;
    EXPECT_EQ(PageFilePath(settings, 25).path, settings.bookFolder + "//000025" + format);
  }
}

// A page name is only one a run of that format writes: the case of the
// extension as typed, the number padded as PageFilePath pads it.
TEST(PageFilePath, OnlyTheNamesARunWritesArePageNames) {
  const struct {
    const char* name;
    std::optional<std::int32_t> page;
  } cases[] = {
      {"000001.Jpg", 1},
      {"999999.Jpg", 999999},
      {"1234567.Jpg", 1234567},
      {"000123.jpg", std::nullopt},  // another file beside 000123.Jpg on this system
      {"000001.Png", std::nullopt},
      {"12345.Jpg", std::nullopt},
      {"0000001.Jpg", std::nullopt},
      {"000000.Jpg", std::nullopt},
      {"00001a.Jpg", std::nullopt},
      {"+00001.Jpg", std::nullopt},
      {".Jpg", std::nullopt},
      {"000001.Jpg.txt", std::nullopt},
      {"99999999999.Jpg", std::nullopt},
  };
  // The extension must match in case, and a number up to 999999 must be padded to exactly six
  // digits. Page 0, signs, stray letters and 99999999999, which is past the int32 range, are
  // refused.
  for (const auto& c : cases) EXPECT_EQ(PageNumberOfName(c.name, ".Jpg"), c.page) << c.name;
  EXPECT_EQ(PageFileName(".Jpg", 7), "000007.Jpg");
}

}  // namespace
}  // namespace folio
