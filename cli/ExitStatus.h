#pragma once

#include <csignal>
#include <iostream>
#include <string>

namespace folio::cli {

// folio-make's exit statuses. The larger, the worse a run went, so that a
// run of several novels ends with the worst of theirs.
constexpr int kAllWritten = 0;
constexpr int kPagesFailed = 1;
constexpr int kRefused = 2;
constexpr int kStopped = 128 + SIGINT;  // as a shell reports a run ended by Ctrl-C

// Says on standard error, after `told` ("folio-make: "), why a run is
// refused; gives its status.
inline int Refuse(const std::string& told, const std::string& message) {
  std::cerr << told << message << "\n";
  return kRefused;
}

}  // namespace folio::cli
