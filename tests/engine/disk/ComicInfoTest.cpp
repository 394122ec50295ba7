#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/disk/ComicInfo.h"
#include "support/ChildProcess.h"

namespace folio {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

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
    const std::string xml = ComicInfoXml({c.title, "", 3, {}});
    EXPECT_THAT(xml, HasSubstr("<Title>" + c.shown + "</Title>")) << c.shown;
    EXPECT_EQ(Validate(xml), "valid") << c.shown;
  }
}

// Every field a book can give, alone and together, keeps the schema's order
// and types: a writer only when told, bookmarks only for chapters.
TEST(ComicInfo, EveryFieldTheOptionsGiveIsValid) {
  if (!fs::exists(kXmllint)) GTEST_SKIP() << "no xmllint (libxml2-utils)";
  if (!fs::exists(FOLIO_COMIC_INFO_SCHEMA))
    GTEST_SKIP() << "no ComicInfo schema beside the repository";
  const std::vector<ComicBookmark> chapters = {{0, "第一回 甄士隐梦幻识通灵"},
                                               {7, "第二回 \"贾夫人\" <仙逝> & 扬州城"}};
  const struct {
    const char* what;
    ComicInfoFields fields;
    std::vector<std::string> shown;
    std::vector<std::string> absent;
  } cases[] = {
      {"no author",
       {"book", "", 12, {}},
       {"<Title>book</Title>", "<PageCount>12</PageCount>", "<LanguageISO>zh</LanguageISO>"},
       {"<Writer>", "<Pages>"}},
      {"an author",
       {"book", "曹雪芹 & 高鹗\x01", 12, {}},
       {"<Writer>曹雪芹 &amp; 高鹗</Writer>"},
       {"<Pages>"}},
      {"chapters",
       {"book", "曹雪芹", 30, chapters},
       {"<Pages>\n    <Page Image=\"0\" Bookmark=\"第一回 甄士隐梦幻识通灵\"/>\n"
        "    <Page Image=\"7\" Bookmark=\"第二回 &quot;贾夫人&quot; &lt;仙逝&gt; &amp; "
        "扬州城\"/>\n  </Pages>\n"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string xml = ComicInfoXml(c.fields);
    for (const std::string& shown : c.shown) EXPECT_THAT(xml, HasSubstr(shown));
    for (const std::string& absent : c.absent) EXPECT_THAT(xml, Not(HasSubstr(absent)));
    EXPECT_EQ(Validate(xml), "valid");
  }
}

// A vertical book reads right to left, in the schema's words for manga;
// other books say nothing of it.
TEST(ComicInfo, AVerticalBookSaysItReadsRightToLeft) {
  const std::string vertical = ComicInfoXml({"红楼梦", "", 3, {{0, "第一回"}}, true});
  EXPECT_THAT(vertical, HasSubstr("<Manga>YesAndRightToLeft</Manga>"));
  EXPECT_THAT(ComicInfoXml({"a", "", 3, {}}), ::testing::Not(HasSubstr("Manga")));
  if (!fs::exists(kXmllint) || !fs::exists(FOLIO_COMIC_INFO_SCHEMA)) {
    GTEST_SKIP() << "no xmllint or no ComicInfo schema";
  }
  EXPECT_EQ(Validate(vertical), "valid");
}

}  // namespace
}  // namespace folio
