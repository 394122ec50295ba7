#include <gtest/gtest.h>

#include "cli/BooksSummary.h"
#include "cli/ExitStatus.h"

namespace folio::cli {
namespace {

// The run's status is the worst of its novels', and a novel a stop kept
// from being begun was not made: the run was stopped, whatever the novels
// before it did (a stop that came as the last archive was closed included).
TEST(BooksSummary, TheRunEndsWithTheWorstStatusAndANovelNotBegunIsAStop) {
  const struct {
    std::vector<BookOutcome> outcomes;
    int status;
  } cases[] = {
      {{{"甲", kAllWritten}, {"乙", kAllWritten}}, kAllWritten},
      {{{"甲", kRefused}, {"乙", kPagesFailed}}, kRefused},
      {{{"甲", kAllWritten}, {"乙", std::nullopt}}, kStopped},
      {{{"甲", kRefused}, {"乙", kStopped}, {"丙", std::nullopt}}, kStopped},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WorstStatus(c.outcomes), c.status) << BooksSummary(c.outcomes);
  }
  EXPECT_EQ(BooksSummary({{"甲", kAllWritten}, {"乙", std::nullopt}}),
            "共 2 本小说，做成了 1 本书籍；1 本因中断没有制作：《乙》。");
}

}  // namespace
}  // namespace folio::cli
