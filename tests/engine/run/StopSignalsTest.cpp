#include <gtest/gtest.h>

#include <csignal>

#include "engine/run/StopSignals.h"

namespace folio {
namespace {

void (*HandlerOf(int signal))(int) {
  struct sigaction now {};
  sigaction(signal, nullptr, &now);
  return now.sa_handler;
}

// Each of the signals a session sends sets the run's flag, once, and its
// earlier disposition is back when the run is over.
TEST(StopSignalsTest, EachSignalSetsTheFlagAndTheEarlierHandlerComesBack) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    std::signal(signal, SIG_IGN);
    std::atomic<bool> stop{false};
    {
      const StopSignals signals(stop);
      EXPECT_EQ(signals.Caught(), 0);
      std::raise(signal);
      EXPECT_TRUE(stop.load());
      EXPECT_EQ(signals.Caught(), signal);
      // A second one would have its usual effect.
      EXPECT_EQ(HandlerOf(signal), SIG_DFL);
    }
    EXPECT_EQ(HandlerOf(signal), SIG_IGN);
    std::signal(signal, SIG_DFL);
  }
}

TEST(StopSignalsTest, ASignalAfterTheRunLeavesItsFlagAlone) {
  std::signal(SIGHUP, SIG_IGN);
  std::atomic<bool> stop{false};
  { const StopSignals signals(stop); }
  std::raise(SIGHUP);
  EXPECT_FALSE(stop.load());
  std::signal(SIGHUP, SIG_DFL);
}

}  // namespace
}  // namespace folio
