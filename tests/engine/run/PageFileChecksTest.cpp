#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/run/PageFileChecks.h"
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
      {"\x95\x5C.png", ""},  // 昞's second byte is a "\" only to a byte-wise search
      {"../x.png", "图片格式“../x.png”里有“/”"},
      {"/.png", "图片格式“/.png”里有“/”"},
      {"..\\x.png", "图片格式“..\\x.png”里有“\\”"},
      {".Emf", "没有能写出“.Emf”格式图片的编码器"},
  };
  for (const auto& c : cases) {
    BookSettings settings = DefaultBookSettings();
    settings.bookFolder = "book";
    settings.imageFormat = c.format;
    const Status checked = CheckPageFormat(settings);
    ASSERT_EQ(checked.HasValue(), c.refusal.empty()) << c.format;
    if (!checked) {
      EXPECT_THAT(checked.GetError().message, HasSubstr(c.refusal));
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
// page staged under it, not the folder's alone.
TEST(PageFileChecks, TheBookFolderFitsTheSystemsLimitsWithItsPages) {
  const std::string zhong = "\xD6\xD0";                                      // 中
  const std::string folders200 = Repeated(std::string(199, 'd') + "/", 20);  // 4000 bytes
  const struct {
    const char* what;
    std::string folder;
    std::string refusal;  // empty: taken
  } cases[] = {
      {"a part of NAME_MAX bytes", "a/" + std::string(NAME_MAX, 'b') + "/c", ""},
      {"a part of NAME_MAX + 1 bytes", "a/" + std::string(NAME_MAX + 1, 'b') + "/c",
       "这一段有 " + std::to_string(NAME_MAX + 1) + " 字节"},
      {"85 Chinese characters", Repeated(zhong, 85), ""},
      {"86 Chinese characters", Repeated(zhong, 86), "这一段有 258 字节"},
      {"a long path with room for the pages", folders200, ""},
      {"a path with room for itself alone", folders200 + std::string(60, 'e'), "太长"},
  };
  for (const auto& c : cases) {
    BookSettings settings = DefaultBookSettings();
    settings.bookFolder = c.folder;
    const Status checked = CheckBookFolderLimits(settings);
    ASSERT_EQ(checked.HasValue(), c.refusal.empty()) << c.what;
    if (!checked) {
      EXPECT_THAT(checked.GetError().message, HasSubstr(c.refusal)) << c.what;
    }
  }
}

}  // namespace
}  // namespace folio
