#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "cli/ProgressBar.h"

namespace folio::cli {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

class ProgressBarTest : public testing::Test {
 protected:
  // What the terminal shows last: the text after the last return, without
  // the erasing code.
  std::string Shown() const {
    const std::string all = out_.str();
    std::string line = all.substr(all.rfind('\r') + 1);
    return line.substr(0, line.find("\x1b[K"));
  }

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

TEST_F(ProgressBarTest, PagesShowTheirCountSpeedAndTimeLeft) {
  bar_.Show(PagesStep(0, 100));
  EXPECT_THAT(Shown(), HasSubstr("1/100 页  -- 页/秒  还剩 --:--"));
  now_ += 2s;
  bar_.Show(PagesStep(20, 100));  // 20 pages in 2 s, 79 to go
  EXPECT_EQ(Shown(), "[#####-------------------] 21/100 页  10.0 页/秒  还剩 0:08");
}

TEST_F(ProgressBarTest, RedrawsAtMostTenTimesASecondButNeverMissesAStageOrItsEnd) {
  bar_.Show(TextStep(0, 10));
  now_ += 50ms;
  bar_.Show(TextStep(4, 10));
  EXPECT_EQ(Shown(), "整理文本 10%") << "too soon after the last";
  bar_.Show(TextStep(9, 10));
  EXPECT_EQ(Shown(), "整理文本 100%") << "the stage's end";
  bar_.Show(PagesStep(0, 500));
  EXPECT_THAT(Shown(), HasSubstr(" 1/500 页")) << "a new stage";
  now_ += 99ms;
  bar_.Show(PagesStep(1, 500));
  EXPECT_THAT(Shown(), HasSubstr(" 1/500 页"));
  now_ += 1ms;
  bar_.Show(PagesStep(2, 500));
  EXPECT_THAT(Shown(), HasSubstr(" 3/500 页"));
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
