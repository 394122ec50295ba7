#include <gtest/gtest.h>

#include <string>

#include "engine/disk/DisplayPath.h"

namespace folio {
namespace {

TEST(DisplayPathTest, PathsShowInUtf8WithOneSlashBetweenTheirParts) {
  struct Case {
    std::string path;  // code page 936, as the engine composes it
    std::string shown;
  };
  const Case cases[] = {
      {"blk//2", "blk/2"},
      {"/tmp/\xCA\xE9//2//000004.Bmp", "/tmp/书/2/000004.Bmp"},
      {"\xCA\xE9\xC3\xFB/", "书名/"},
      {"//srv///a", "/srv/a"},
      {"novel.txt", "novel.txt"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayPath(c.path), c.shown) << c.shown;
}

}  // namespace
}  // namespace folio
