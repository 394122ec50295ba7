#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/disk/ComicInfo.h"
#include "support/ChildProcess.h"

namespace folio {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr const char* kXmllint = "/usr/bin/xmllint";

// xmllint (libxml2's) holds each file against the format's published schema:
// a reader of its own, not the writer's idea of XML.
std::string Validate(const std::string& xml) {
  const fs::path file = fs::temp_directory_path() / ("ComicInfo-" + std::to_string(::getpid()));
  std::ofstream(file, std::ios::binary) << xml;
  const test::ChildProcess::Ended checked =
      test::ChildProcess({kXmllint, "--noout", "--schema", FOLIO_COMIC_INFO_SCHEMA, file.string()},
                         ".", {})
          .Wait();
  fs::remove(file);
  return checked.status == 0 ? "valid" : checked.err;
}

// Any title a folder can have makes a ComicInfo.xml the schema takes, its
// text as typed less the characters XML cannot hold.
TEST(ComicInfo, EveryTitleMakesValidXml) {
  if (!fs::exists(kXmllint)) GTEST_SKIP() << "no xmllint (libxml2-utils)";
  if (!fs::exists(FOLIO_COMIC_INFO_SCHEMA))
    GTEST_SKIP() << "no ComicInfo schema beside the repository";
  const struct {
    std::string title;
    std::string shown;  // UTF-8, in the XML
  } cases[] = {
      {"红楼梦", "红楼梦"},
      {"\xBA\xEC", "\uFFFD\uFFFD"},
      {"a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c&apos;"},
      {"a\x01"
       "b\x1F"
       "c\x7F",
       "abc"},
      {"\t\n\r", ""},
  };
  for (const auto& c : cases) {
    const std::string xml = ComicInfoXml(c.title, 3);
    EXPECT_THAT(xml, HasSubstr("<Title>" + c.shown + "</Title>")) << c.shown;
    EXPECT_EQ(Validate(xml), "valid") << c.shown;
  }
}

// A vertical book reads right to left, in the schema's words for manga;
// other books say nothing of it.
TEST(ComicInfo, AVerticalBookSaysItReadsRightToLeft) {
  const std::string vertical = ComicInfoXml("红楼梦", 3, true);
  EXPECT_THAT(vertical, HasSubstr("<Manga>YesAndRightToLeft</Manga>"));
  EXPECT_THAT(ComicInfoXml("a", 3), ::testing::Not(HasSubstr("Manga")));
  if (!fs::exists(kXmllint) || !fs::exists(FOLIO_COMIC_INFO_SCHEMA)) {
    GTEST_SKIP() << "no xmllint or no ComicInfo schema";
  }
  EXPECT_EQ(Validate(vertical), "valid");
}

}  // namespace
}  // namespace folio
