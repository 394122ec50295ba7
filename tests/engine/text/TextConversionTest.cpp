/*
 * Checks the simplified/traditional conversion step of book building. A book built with a
 * conversion must equal the book built from text converted beforehand, including clusters for
 * characters that code page 936 lacks. Content rules match the text before conversion.
 * CheckConversion refuses unknown names and lists the ones that exist. TextConverter::Load reports
 * configurations that fail to load by naming the missing file and the package that provides it.
 * One loaded converter is shared by every caller and by every thread.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/encoding/Cp936Codec.h"
#include "engine/settings/BookDefaults.h"
#include "engine/text/BookText.h"
#include "engine/text/Clusters.h"
#include "engine/text/Conversions.h"
#include "engine/text/LineBytes.h"
#include "engine/text/TextConverter.h"
#include "engine/text/TextLineSource.h"

namespace folio {
namespace {

using ::testing::HasSubstr;

// Settings whose only difference is the conversion, so any gap between two books comes from the
// conversion alone.
BookSettings WideParagraphs() {
  BookSettings settings = DefaultBookSettings();
  settings.imageWidth = 600;
  settings.showPageNumbers = false;
  settings.keepParagraphs = true;
  return settings;
}

// Pairs the book text with its clusters so that a single EXPECT_EQ compares both. PrintTo shows
// the text as UTF-8 when a test fails.
struct Book {
  std::string text;
  std::vector<std::string> clusters;
  bool operator==(const Book&) const = default;
  friend void PrintTo(const Book& book, std::ostream* out) {
    *out << LineBytesToUtf8(book.text) << " " << testing::PrintToString(book.clusters);
  }
};

// The ClusterList lives on this frame and is handed to BuildBookText through a pointer. It is
// copied into a vector by index for comparison.
Book BookOf(const std::string& lineBytes, const BookSettings& settings) {
  ClusterList clusters;
  BookTextBuilding building;
  building.clusters = &clusters;
  Book book{BuildBookText(TextLineSource(lineBytes), settings, building), {}};
  for (std::size_t i = 0; i < clusters.Size(); ++i) book.clusters.emplace_back(clusters[i]);
  return book;
}

// A converted book is the book of the text converted beforehand: the same
// cells, and the same clusters where code page 936 lacks a character the
// conversion yields. Lines are line bytes, so that a stray byte of the
// text can be shown to come through.
TEST(TextConversion, TheBookIsThatOfTheConvertedText) {
  // Written and converted are line bytes. The last two cases put a stray 0xFF byte and a NUL byte
  // between the characters, and expect both to come through unchanged.
  struct Case {
    const char* conversion;
    std::string written;
    std::string converted;
  } cases[] = {
      {"t2s", Utf8ToLineBytes("紅樓夢"), Utf8ToLineBytes("红楼梦")},
      {"s2t", Utf8ToLineBytes("红楼梦"), Utf8ToLineBytes("紅樓夢")},
      // 後 and 后 are one simplified character: phrases tell them apart.
      {"t2s", Utf8ToLineBytes("皇后之後，頭髮"), Utf8ToLineBytes("皇后之后，头发")},
      {"s2t", Utf8ToLineBytes("皇后之后，头发"), Utf8ToLineBytes("皇后之後，頭髮")},
      {"s2t", Utf8ToLineBytes("后来面条"), Utf8ToLineBytes("後來麪條")},
      {"t2s", Utf8ToLineBytes("乾坤乾燥"), Utf8ToLineBytes("乾坤干燥")},
      // Simplified forms that code page 936 lacks (Extension C and E).
      {"t2s", Utf8ToLineBytes("鈇鐽"), Utf8ToLineBytes("𫓧𫟼")},
      {"s2t", Utf8ToLineBytes("红😀楼 abc"), Utf8ToLineBytes("紅😀樓 abc")},
      {"t2s", "abc 123", "abc 123"},
      {"s2t", Utf8ToCp936("红楼") + "\xFF" + Utf8ToCp936("梦"),
       Utf8ToCp936("紅樓") + "\xFF" + Utf8ToCp936("夢")},
      {"s2t", Utf8ToCp936("红") + std::string(1, '\0') + Utf8ToCp936("楼"),
       Utf8ToCp936("紅") + std::string(1, '\0') + Utf8ToCp936("樓")},
  };
  for (const Case& c : cases) {
    BookSettings converting = WideParagraphs();
    converting.conversion = c.conversion;
    // Each text is written as two lines, so the check spans a line break and not just one line.
    const std::string text = c.written + "\n" + c.written;
    EXPECT_EQ(BookOf(text, converting), BookOf(c.converted + "\n" + c.converted, WideParagraphs()))
        << c.conversion << " " << LineBytesToUtf8(c.written);
  }
  BookSettings converting = WideParagraphs();
  converting.conversion = "t2s";
  // 鈇 converts to 𫓧, which code page 936 lacks, so 𫓧 becomes the book's only cluster.
  EXPECT_EQ(BookOf(Utf8ToLineBytes("鈇"), converting).clusters, std::vector<std::string>{"𫓧"});
}

// The rules match the text as the user wrote it, not as it is converted.
TEST(TextConversion, RulesMatchTheTextAsWritten) {
  BookSettings settings = WideParagraphs();
  settings.conversion = "t2s";
  // The line 之後 matches this rule and comes out empty. 此後 is still converted to 此后, and 之后 is kept
  // as written.
  settings.rules = {{std::string(kRuleKindContains), Utf8ToCp936("之後")}};
  const std::string written = Utf8ToLineBytes("此後\n之後\n之后\n");
  EXPECT_EQ(BookOf(written, settings), BookOf(Utf8ToLineBytes("此后\n\n之后\n"), WideParagraphs()));
}

TEST(TextConversion, AnUnknownNameIsRefusedWithTheNamesThereAre) {
  PictureSettings picture;
  // Names differing only in case, with a file extension, with a leading space or unknown
  // altogether are all refused: a name must match exactly. The message quotes the name and
  // includes ConversionList.
  for (const char* name : {"t2x", "T2S", "t2s.json", "jp2t", " t2s"}) {
    picture.conversion = name;
    const std::optional<SettingsError> refused = CheckConversion(picture);
    ASSERT_TRUE(refused) << name;
    EXPECT_EQ(refused->field, BookField::kConversion);
    EXPECT_THAT(refused->message, HasSubstr(std::string("“") + name + "”"));
    EXPECT_THAT(refused->message, HasSubstr(ConversionList()));
  }
  for (const Conversion& offered : Conversions()) {
    picture.conversion = offered.name;
    EXPECT_FALSE(CheckConversion(picture)) << offered.name;
  }
  // An empty name means no conversion, and it is accepted.
  picture.conversion.clear();
  EXPECT_FALSE(CheckConversion(picture));
}

// Names a temporary folder after the process id so that test processes running at once do not
// share it. The destructor removes it with everything inside.
class ScratchFolder {
 public:
  ScratchFolder()
      : path_(std::filesystem::temp_directory_path() /
              ("folio-opencc-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Files OpenCC needs that are missing or damaged are named, with the
// package that brings them; nothing is converted half-way.
TEST(TextConversion, AConfigurationThatCannotLoadIsRefusedNamingTheFile) {
  const ScratchFolder folder;
  const std::string config = (folder.Path() / "t2s.json").string();
  struct Case {
    const char* name;
    // With no JSON, no file is written, so the load finds nothing at the path.
    std::optional<std::string> json;  // none: no file
    std::string told;
  } cases[] = {
      {"missing", std::nullopt, "找不到 OpenCC 的配置文件 " + config},
      {"damaged", "{\"name\": \"t2s\", \"segmentation\": ", "OpenCC 没能载入它的配置或词典（"},
      {"without its dictionary",
       R"({"name": "t2s", "segmentation": {"type": "mmseg", "dict": {"type": "ocd2",
           "file": "Missing.ocd2"}}, "conversion_chain": []})",
       "Missing.ocd2"},
  };
  // A name containing ../ is refused as an unknown conversion, so no path outside the folder is
  // ever opened.
  const auto outside = TextConverter::Load("../t2s", folder.Path().string());
  ASSERT_FALSE(outside);
  EXPECT_THAT(outside.GetError().message, HasSubstr("没有叫“../t2s”的繁简转换"));
  for (const Case& c : cases) {
    // Removing the file first gives each case only its own file. Removal when no file exists just
    // returns false.
    std::filesystem::remove(config);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Load reads it.
    if (c.json) std::ofstream(config) << *c.json;
    const auto loaded = TextConverter::Load("t2s", folder.Path().string());
    ASSERT_FALSE(loaded) << c.name;
    EXPECT_THAT(loaded.GetError().message, HasSubstr(c.told)) << c.name;
    EXPECT_THAT(loaded.GetError().message, HasSubstr("libopencc-data")) << c.name;
  }
}

// A configuration is loaded once a process, and the one converter serves
// several threads at once.
TEST(TextConversion, OneConverterIsSharedAcrossThreads) {
  const auto first = TextConverter::Load("s2t");
  const auto second = TextConverter::Load("s2t");
  ASSERT_TRUE(first && second);
  // Both loads hand back the same converter object, so the configuration is not loaded a second
  // time.
  EXPECT_EQ(first->get(), second->get());
  const std::string line = Utf8ToLineBytes("满纸荒唐言，一把辛酸泪。都云作者痴，谁解其中味？");
  const std::string expected = Utf8ToLineBytes("滿紙荒唐言，一把辛酸淚。都雲作者癡，誰解其中味？");
  std::vector<std::thread> threads;
  // Each thread keeps its own buffer and counts mismatches in its own slot. No two threads write
  // the same integer.
  std::vector<int> wrong(4, 0);
  for (std::size_t t = 0; t < wrong.size(); ++t) {
    threads.emplace_back([&, t] {
      std::string buffer;
      for (int i = 0; i < 200; ++i) wrong[t] += (*first)->ConvertLine(line, buffer) != expected;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace folio
