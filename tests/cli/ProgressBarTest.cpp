#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "cli/ProgressBar.h"

namespace folio::cli {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

// What the terminal shows last: the text after the last return, without
// the erasing code.
std::string Last(const std::ostringstream& out) {
  const std::string all = out.str();
  std::string line = all.substr(all.rfind('\r') + 1);
  return line.substr(0, line.find("\x1b[K"));
}

class ProgressBarTest : public testing::Test {
 protected:
  std::string Shown() const { return Last(out_); }

  std::ostringstream out_;
  ProgressBar::Clock::time_point now_{};
  ProgressBar bar_{out_, [this] { return now_; }};
};

TEST_F(ProgressBarTest, PreparingTextShowsItsPercentage) {
  bar_.Show(TextStep(0, 200));
  now_ += 150ms;
  bar_.Show(TextStep(49, 200));
  EXPECT_EQ(Shown(), "整理文本 25%");
}

// The steps count 99 full pages; the book has 100, the last page after them.
TEST_F(ProgressBarTest, PagesShowTheirCountSpeedAndTimeLeft) {
  bar_.Show(PagesStep(0, 99));
  EXPECT_THAT(Shown(), HasSubstr("1/100 页  -- 页/秒  还剩 --:--"));
  now_ += 2s;
  bar_.Show(PagesStep(20, 99));  // 20 pages in 2 s, 79 to go
  EXPECT_EQ(Shown(), "[#####-------------------] 21/100 页  10.0 页/秒  还剩 0:08");
}

TEST_F(ProgressBarTest, TheLastPageCompletesTheCount) {
  struct Case {
    const char* what;
    std::int32_t fullPages;
    std::int32_t pagesMade;
    const char* shown;
  } cases[] = {
      {"three full pages and the last", 3, 4, "[########################] 4/4 页"},
      {"a book of one page", 0, 1, "[########################] 1/1 页  -- 页/秒  还剩 0:00"},
      {"stopped after two of ten full pages", 10, 2, "[####--------------------] 2/11 页"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    ProgressBar::Clock::time_point now{};
    ProgressBar bar(out, [&now] { return now; });
    bar.Show(TextStep(0, 1));
    for (std::int32_t i = 0; i < std::min(c.fullPages, c.pagesMade); ++i) {
      now += 1s;
      bar.Show(PagesStep(i, c.fullPages));
    }
    if (c.pagesMade > c.fullPages && c.fullPages > 0) {
      bar.Show(PagesDoneStep(c.fullPages));
      EXPECT_THAT(Last(out), HasSubstr(std::to_string(c.fullPages) + "/" +
                                       std::to_string(c.fullPages + 1) + " 页"))
          << c.what << ": the last page still to come";
    }
    bar.ShowPagesMade(c.pagesMade);
    EXPECT_THAT(Last(out), testing::StartsWith(c.shown)) << c.what;
  }
}

TEST_F(ProgressBarTest, RedrawsAtMostTenTimesASecondButNeverMissesAStageOrItsEnd) {
  bar_.Show(TextStep(0, 10));
  now_ += 50ms;
  bar_.Show(TextStep(4, 10));
  EXPECT_EQ(Shown(), "整理文本 10%") << "too soon after the last";
  bar_.Show(TextStep(9, 10));
  EXPECT_EQ(Shown(), "整理文本 100%") << "the stage's end";
  bar_.Show(PagesStep(0, 499));
  EXPECT_THAT(Shown(), HasSubstr(" 1/500 页")) << "a new stage";
  now_ += 99ms;
  bar_.Show(PagesStep(1, 499));
  EXPECT_THAT(Shown(), HasSubstr(" 1/500 页"));
  now_ += 1ms;
  bar_.Show(PagesStep(2, 499));
  EXPECT_THAT(Shown(), HasSubstr(" 3/500 页"));
}

// The time left is all the novels': 10 s made the half before this novel and
// half of its quarter, so 0.375 of the text is left at 0.625 per 10 s.
TEST_F(ProgressBarTest, ANovelAmongSeveralShowsItsPlaceAndTheTimeLeftOfAll) {
  bar_.StartNovel({2, 3, "红楼梦", 0.5, 0.25});
  bar_.Show(TextStep(0, 10));
  EXPECT_EQ(Shown(), "第 2/3 本《红楼梦》 整理文本 10%");
  bar_.Show(PagesStep(0, 99));
  EXPECT_EQ(Shown(),
            "第 2/3 本《红楼梦》 [------------------------] 1/100 页  -- 页/秒  全部还剩 --:--");
  now_ += 10s;
  bar_.Show(PagesStep(49, 99));
  EXPECT_EQ(Shown(),
            "第 2/3 本《红楼梦》 [############------------] 50/100 页  4.9 页/秒  全部还剩 0:06");
  bar_.Finish();

  // The next novel's pages count anew; the time still runs from the first.
  bar_.StartNovel({3, 3, "一个名字很长很长很长的小说", 0.75, 0.25});
  bar_.Show(TextStep(0, 10));
  EXPECT_EQ(Shown(), "第 3/3 本《一个名字很长很长很长的小…》 整理文本 10%");
  now_ += 2s;
  bar_.Show(PagesStep(0, 9));  // 0.775 made in 12 s
  EXPECT_THAT(Shown(), EndsWith(" 1/10 页  -- 页/秒  全部还剩 0:03"));
}

TEST_F(ProgressBarTest, FinishLeavesAnEmptyLine) {
  bar_.Show(PagesDoneStep(3));
  bar_.Finish();
  EXPECT_THAT(out_.str(), EndsWith("\r\x1b[K"));
  EXPECT_EQ(Shown(), "");
}

TEST(ProgressBar, FinishWithoutAnyStepPrintsNothing) {
  std::ostringstream out;
  ProgressBar bar(out);
  bar.Finish();
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace folio::cli
