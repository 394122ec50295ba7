#include "cli/BooksSummary.h"

#include <algorithm>
#include <utility>

#include "cli/ExitStatus.h"

namespace folio::cli {

namespace {

// "；2 本被拒绝：《甲》《乙》" for the novels that ended so; nothing for none.
std::string Part(const std::vector<BookOutcome>& outcomes, std::optional<int> status,
                 const std::string& what) {
  std::string names;
  int count = 0;
  for (const BookOutcome& outcome : outcomes) {
    if (outcome.status != status) continue;
    names += "《" + outcome.name + "》";
    ++count;
  }
  return count == 0 ? "" : "；" + std::to_string(count) + " 本" + what + "：" + names;
}

}  // namespace

std::string BooksSummary(const std::vector<BookOutcome>& outcomes) {
  const auto made = std::count_if(outcomes.begin(), outcomes.end(),
                                  [](const BookOutcome& o) { return o.status == kAllWritten; });
  const std::string all = "共 " + std::to_string(outcomes.size()) + " 本小说，";
  if (made == std::ssize(outcomes)) return all + "都做成了书籍。";
  return all + "做成了 " + std::to_string(made) + " 本书籍" +
         Part(outcomes, kPagesFailed, "没能全部写出") + Part(outcomes, kRefused, "被拒绝") +
         Part(outcomes, kStopped, "制作中被中断") + Part(outcomes, std::nullopt, "因中断没有制作") +
         "。";
}

int WorstStatus(const std::vector<BookOutcome>& outcomes) {
  int worst = kAllWritten;
  // A novel never begun because of a stop is not made: the run was stopped.
  for (const BookOutcome& outcome : outcomes) {
    worst = std::max(worst, outcome.status.value_or(kStopped));
  }
  return worst;
}

}  // namespace folio::cli
