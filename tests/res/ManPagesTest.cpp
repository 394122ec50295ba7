/*
 * Renders each installed man page with man and reads its name line with lexgrog. The first test
 * expects no warnings, the Chinese section headings, and no unreplaced version placeholder. The
 * second expects the page's own name in the name line whatis uses.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace folio {
namespace {

using test::ChildProcess;
using ::testing::HasSubstr;

std::vector<std::string> Pages() {
  std::vector<std::string> pages;
  // FOLIO_MAN_PAGES is comma-separated, so "a,b" gives {"a", "b"} and an empty list gives no
  // pages.
  std::istringstream names(FOLIO_MAN_PAGES);
  for (std::string name; std::getline(names, name, ',');) pages.push_back(name);
  return pages;
}

std::string PagePath(const std::string& name) {
  // For "folio-make", this gives FOLIO_MAN_DIR/folio-make.1.gz.
  return std::string(FOLIO_MAN_DIR) + "/" + name + ".1.gz";
}

class ManPagesTest : public ::testing::TestWithParam<std::string> {
 protected:
  // Both tools are needed; the setenv calls change the test's own environment, which the child
  // inherits through execv.
  void SetUp() override {
    if (std::string(FOLIO_TEST_MAN).empty() || std::string(FOLIO_TEST_LEXGROG).empty()) {
      GTEST_SKIP() << "man-db is not installed";
    }
    // Chinese pages on a terminal of the usual width, which groff must fill
    // by breaking between characters.
    ::setenv("MANWIDTH", "80", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
  }
};

TEST_P(ManPagesTest, RendersWithoutWarnings) {
  const ChildProcess::Ended shown =
      ChildProcess({FOLIO_TEST_MAN, "--warnings", "-l", PagePath(GetParam())}, ".",
                   ChildProcess::Streams{})
          .Wait();
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.err, "");
  EXPECT_THAT(shown.out, HasSubstr("名称"));
  EXPECT_THAT(shown.out, HasSubstr("另见"));
  // The page must have had its version filled in when it was built.
  EXPECT_THAT(shown.out, ::testing::Not(HasSubstr("@PROJECT_VERSION@")));
}

// whatis and apropos find the page by its name line.
TEST_P(ManPagesTest, NamesItselfForWhatis) {
  const ChildProcess::Ended read =
      ChildProcess({FOLIO_TEST_LEXGROG, PagePath(GetParam())}, ".", ChildProcess::Streams{}).Wait();
  EXPECT_EQ(read.status, 0) << read.out << read.err;
  // Expects lexgrog's output line for the page to hold the page's own name in quotes, followed by
  // " - ".
  EXPECT_THAT(read.out, HasSubstr(": \"" + GetParam() + " - "));
}

INSTANTIATE_TEST_SUITE_P(Pages, ManPagesTest, ::testing::ValuesIn(Pages()));

}  // namespace
}  // namespace folio
