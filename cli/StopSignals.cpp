#include "cli/StopSignals.h"

#include "engine/run/StopSignals.h"

namespace folio::cli {

namespace {

std::atomic<bool> stopRequested{false};

}  // namespace

void StopOnSignals() {
  // For the whole program: after a stop no later novel is begun.
  static const StopSignals signals(stopRequested);
}

const std::atomic<bool>& StopRequested() { return stopRequested; }

}  // namespace folio::cli
