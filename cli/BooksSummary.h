#pragma once

#include <optional>
#include <string>
#include <vector>

namespace folio::cli {

// How one of several novels went.
struct BookOutcome {
  std::string name;           // UTF-8
  std::optional<int> status;  // its exit status; none when a stop came before it was begun
};

// The line that ends a run of several novels: how many books were made of
// how many novels, and which were not, and why.
std::string BooksSummary(const std::vector<BookOutcome>& outcomes);

// The worst of the statuses, as the run's own.
int WorstStatus(const std::vector<BookOutcome>& outcomes);

}  // namespace folio::cli
