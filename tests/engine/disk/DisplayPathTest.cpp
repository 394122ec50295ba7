/*
 * Checks that DisplayPath turns each run of slashes into one and keeps a leading or trailing
 * slash, while paths without slashes and the empty path come back unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/disk/DisplayPath.h"

namespace folio {
namespace {

TEST(DisplayPathTest, PathsShowWithOneSlashBetweenTheirParts) {
  struct Case {
    std::string path;  // as the engine composes it
    std::string shown;
  };
  const Case cases[] = {
      {"blk//2", "blk/2"},        {"/tmp/书//2//000004.Bmp", "/tmp/书/2/000004.Bmp"},
      {"书名/", "书名/"},         {"//srv///a", "/srv/a"},
      {"novel.txt", "novel.txt"}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayPath(c.path), c.shown) << c.shown;
}

}  // namespace
}  // namespace folio
