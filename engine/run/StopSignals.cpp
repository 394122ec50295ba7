#include "engine/run/StopSignals.h"

#include <array>
#include <cassert>
#include <csignal>

namespace folio {

namespace {

constexpr std::array kStopSignals = {SIGINT, SIGTERM, SIGHUP};

// What the handler may touch: lock-free atomics only.
std::atomic<std::atomic<bool>*> stopTarget{nullptr};
std::atomic<int> caughtSignal{0};
static_assert(std::atomic<std::atomic<bool>*>::is_always_lock_free, "read in a signal handler");
static_assert(std::atomic<int>::is_always_lock_free, "set in a signal handler");
static_assert(std::atomic<bool>::is_always_lock_free, "set in a signal handler");

std::array<struct sigaction, kStopSignals.size()> earlierActions{};

extern "C" void OnStopSignal(int signal) {
  caughtSignal.store(signal);
  if (std::atomic<bool>* stop = stopTarget.load()) stop->store(true);
}

}  // namespace

StopSignals::StopSignals(std::atomic<bool>& stop) {
  [[maybe_unused]] std::atomic<bool>* const before = stopTarget.exchange(&stop);
  assert(before == nullptr && "one StopSignals at a time");
  caughtSignal.store(0);
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  // The first signal resets the disposition, so that a second one ends a
  // program whose run will not stop.
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    sigaction(kStopSignals[i], &action, &earlierActions[i]);
  }
}

StopSignals::~StopSignals() {
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    sigaction(kStopSignals[i], &earlierActions[i], nullptr);
  }
  stopTarget.store(nullptr);
}

int StopSignals::Caught() const { return caughtSignal.load(); }

}  // namespace folio
