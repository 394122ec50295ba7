#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/run/InOrderWork.h"

namespace folio {
namespace {

// Work of uneven length, so that later items often finish first.
void Jitter(std::int32_t i) {
  std::this_thread::sleep_for(std::chrono::microseconds((i * 7919) % 300));
}

TEST(InOrderWork, HandsOnEveryResultInOrderWithinTheBound) {
  for (const int threads : {1, 2, 8}) {
    SCOPED_TRACE(threads);
    constexpr int kInFlight = 4 * 2;
    std::atomic<int> produced{0};
    std::atomic<int> busy{0};
    std::atomic<int> mostBusy{0};
    std::vector<std::int32_t> consumed;
    int mostWaiting = 0;
    RunInOrder<std::int32_t>(
        200, threads, kInFlight,
        [&](std::int32_t i) {
          const int now = ++busy;
          for (int most = mostBusy; now > most && !mostBusy.compare_exchange_weak(most, now);) {
          }
          Jitter(i);
          --busy;
          ++produced;
          return i * i;
        },
        [&](std::int32_t i, std::int32_t square) {
          EXPECT_EQ(square, i * i);
          consumed.push_back(i);
          mostWaiting = std::max(mostWaiting, produced - int(consumed.size()));
        });
    ASSERT_EQ(consumed.size(), 200u);
    for (std::int32_t i = 0; i < 200; ++i) EXPECT_EQ(consumed[i], i);
    EXPECT_LE(mostWaiting, std::max(kInFlight, threads));
    // Each item sleeps a while: on several threads they overlap.
    EXPECT_EQ(mostBusy > 1, threads > 1) << "most items at work at once: " << mostBusy;
  }
}

TEST(InOrderWork, AFailureStopsTheWorkAndReachesTheCaller) {
  for (const bool inProduce : {true, false}) {
    std::atomic<int> consumed{0};
    auto run = [&] {
      RunInOrder<int>(
          1000, 4, 8,
          [&](std::int32_t i) {
            if (inProduce && i == 50) throw std::runtime_error("produce");
            return i;
          },
          [&](std::int32_t i, int) {
            if (!inProduce && i == 50) throw std::runtime_error("consume");
            ++consumed;
          });
    };
    EXPECT_THROW(run(), std::runtime_error);
    EXPECT_EQ(consumed, 50) << "every item before the failed one, and no other";
  }
}

// A failed item ends the work as a stop there would: every item before it
// is still handed on, in order, and none after it.
TEST(InOrderWork, AFailedItemEndsTheWorkAfterTheItemsBeforeIt) {
  for (const int threads : {1, 2, 8}) {
    SCOPED_TRACE(threads);
    std::vector<std::int32_t> consumed;
    auto run = [&] {
      RunInOrder<std::int32_t>(
          1000, threads, 16,
          [&](std::int32_t i) {
            Jitter(i);
            if (i == 50) throw std::runtime_error("produce");
            return i;
          },
          [&](std::int32_t i, std::int32_t) { consumed.push_back(i); });
    };
    EXPECT_THROW(run(), std::runtime_error);
    ASSERT_EQ(consumed.size(), 50u);
    for (std::int32_t i = 0; i < 50; ++i) EXPECT_EQ(consumed[i], i);
  }
}

// Stopped from inside (as a signal would, at any moment): what was begun is
// finished, and what was consumed is a whole beginning of the items.
TEST(InOrderWork, AStopFinishesWhatWasBegunAndNothingElse) {
  for (const int threads : {1, 2, 8}) {
    SCOPED_TRACE(threads);
    std::atomic<bool> stop{false};
    std::atomic<int> produced{0};
    std::vector<std::int32_t> consumed;
    const std::int32_t done = RunInOrder<std::int32_t>(
        1000, threads, 16,
        [&](std::int32_t i) {
          Jitter(i);
          if (i == 40) stop = true;
          ++produced;
          return i;
        },
        [&](std::int32_t i, std::int32_t) { consumed.push_back(i); }, &stop);
    EXPECT_GT(done, 40);
    EXPECT_LT(done, 40 + 16 + threads);
    EXPECT_EQ(produced, done) << "every item begun was handed on";
    ASSERT_EQ(std::int32_t(consumed.size()), done);
    for (std::int32_t i = 0; i < done; ++i) EXPECT_EQ(consumed[i], i);
  }
}

}  // namespace
}  // namespace folio
