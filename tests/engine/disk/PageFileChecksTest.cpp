#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "engine/disk/PageFileChecks.h"
#include "engine/settings/BookDefaults.h"

namespace folio {
namespace {

using ::testing::HasSubstr;

TEST(PageFileChecks, AFormatIsAnExtensionAndNeverAFolder) {
  const struct {
    std::string format;
    std::string refusal;  // empty: taken
  } cases[] = {
      {".Jpg", ""},
      {"昞.png", ""},
      {"../x.png", "图片格式“../x.png”里有“/”"},
      {"/.png", "图片格式“/.png”里有“/”"},
      {"..\\x.png", "图片格式“..\\x.png”里有“\\”"},
      {".Emf", "没有能写出“.Emf”格式图片的编码器"},
  };
  for (const auto& c : cases) {
    BookSettings settings = DefaultBookSettings();
    settings.bookFolder = "book";
    settings.imageFormat = c.format;
    const std::optional<SettingsError> refused = CheckPageFormat(settings);
    ASSERT_EQ(!refused, c.refusal.empty()) << c.format;
    if (refused) {
      EXPECT_THAT(refused->message, HasSubstr(c.refusal));
      EXPECT_EQ(refused->field, BookField::kImageFormat) << c.format;
    }
  }
}

std::string Repeated(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

// Limits count the bytes the disk gets: a Chinese character is two bytes in
// the engine and three on the disk. The longest path is the folder's with a
// page staged under it, not the folder's alone, and for a CBZ the archive's
// hidden name while it is written. A format long enough to make the page's
// own name too long is the format's fault.
TEST(PageFileChecks, TheBookFolderFitsTheSystemsLimitsWithItsPages) {
  const std::string zhong = "中";
  const std::string folders200 = Repeated(std::string(199, 'd') + "/", 20);  // 4000 bytes
  const struct {
    const char* what;
    std::string folder;
    std::string format;
    std::string refusal;  // empty: taken
    BookField field;
    bool cbz = false;
  } cases[] = {
      {"a part of NAME_MAX bytes", "a/" + std::string(NAME_MAX, 'b') + "/c", ".Jpg", "",
       BookField::kBookFolder},
      {"a part of NAME_MAX + 1 bytes", "a/" + std::string(NAME_MAX + 1, 'b') + "/c", ".Jpg",
       "这一段有 " + std::to_string(NAME_MAX + 1) + " 字节", BookField::kBookFolder},
      {"85 Chinese characters", Repeated(zhong, 85), ".Jpg", "", BookField::kBookFolder},
      {"86 Chinese characters", Repeated(zhong, 86), ".Jpg", "这一段有 258 字节",
       BookField::kBookFolder},
      {"a long path with room for the pages", folders200, ".Jpg", "", BookField::kBookFolder},
      {"a path with room for itself alone", folders200 + std::string(60, 'e'), ".Jpg", "太长",
       BookField::kBookFolder},
      {"a format too long for a page's name", "book", std::string(220, 'x') + ".Jpg",
       "图片文件名会超过", BookField::kImageFormat},
      // ".NAME.cbz.part-PID-N", every number at its longest: 32 bytes more.
      {"a book name the CBZ's hidden name just fits", "a/" + std::string(223, 'b'), ".Jpg", "",
       BookField::kBookFolder, true},
      {"a book name one byte too long for the CBZ's hidden name", "a/" + std::string(224, 'b'),
       ".Jpg", "写出时的临时文件名最多有 256 字节", BookField::kBookFolder, true},
      {"the same name for a folder book", "a/" + std::string(224, 'b'), ".Jpg", "",
       BookField::kBookFolder},
      {"a path with room for the CBZ's name but not its hidden one",
       folders200 + std::string(35, 'e'), ".Jpg", "写出时的临时文件名最多有",
       BookField::kBookFolder, true},
  };
  for (const auto& c : cases) {
    BookSettings settings = DefaultBookSettings();
    settings.bookFolder = c.folder;
    settings.imageFormat = c.format;
    settings.cbz = c.cbz;
    const std::optional<SettingsError> refused = CheckBookFolderLimits(settings);
    ASSERT_EQ(!refused, c.refusal.empty()) << c.what;
    if (refused) {
      EXPECT_THAT(refused->message, HasSubstr(c.refusal)) << c.what;
      EXPECT_EQ(refused->field, c.field) << c.what;
    }
  }
}

}  // namespace
}  // namespace folio
