#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace folio {

// Runs produce(i) for i = 0 .. count - 1 on `threads` threads (the caller's
// among them) and hands each result to consume(i, result) strictly in the
// order of i, one call at a time, so that what consume does comes out as a
// single-threaded loop would do it. At most `inFlight` results wait for
// their turn, so memory stays flat however large count is. An exception from
// produce(i) ends the work as a stop would at i: no further item is begun,
// items 0 .. i - 1 are still consumed, and then it is rethrown here; one from
// consume, or a thread the system will not start, ends it at once. Results
// made but not consumed are destroyed.
//
// Once *stop is set (from any thread, or a signal handler), no further item
// is begun; those begun are still produced and consumed, so what was
// consumed is always items 0 .. n - 1. Gives n, which is count unless
// stopped.
template <class Result, class Produce, class Consume>
std::int32_t RunInOrder(std::int32_t count, int threads, int inFlight, Produce produce,
                        Consume consume, const std::atomic<bool>* stop = nullptr) {
  const auto stopped = [stop] { return stop && stop->load(); };
  if (threads <= 1) {
    for (std::int32_t i = 0; i < count; ++i) {
      if (stopped()) return i;
      Result result = produce(i);
      consume(i, result);
    }
    return count;
  }
  const int window = std::max(inFlight, threads);
  std::vector<std::optional<Result>> waiting(window);
  std::mutex mutex;
  std::condition_variable turnFreed;
  std::int32_t nextToProduce = 0;
  std::int32_t nextToConsume = 0;
  bool consuming = false;
  std::exception_ptr failure;
  std::int32_t failedAt = count;  // the first item that failed, or whose turn never came

  // Keeps the failure of the earliest item, as one thread would meet it.
  auto fail = [&](std::int32_t index) {
    if (index < failedAt) {
      failedAt = index;
      failure = std::current_exception();
    }
    turnFreed.notify_all();
  };

  // Whoever finishes a result also consumes what is ready in order, unless
  // another thread is already doing so; that thread will see it too, since
  // it looks again under the lock after each result it hands on.
  auto consumeReady = [&](std::unique_lock<std::mutex>& lock) {
    consuming = true;
    while (nextToConsume < failedAt && waiting[nextToConsume % window]) {
      Result ready = std::move(*waiting[nextToConsume % window]);
      waiting[nextToConsume % window].reset();
      const std::int32_t index = nextToConsume;
      lock.unlock();
      try {
        consume(index, ready);
      } catch (...) {
        lock.lock();
        fail(index);
        break;
      }
      lock.lock();
      ++nextToConsume;
      turnFreed.notify_all();
    }
    consuming = false;
  };

  auto work = [&] {
    std::unique_lock lock(mutex);
    while (true) {
      turnFreed.wait(lock, [&] {
        return failure || nextToProduce >= count || nextToProduce < nextToConsume + window;
      });
      if (failure || nextToProduce >= count || stopped()) break;
      const std::int32_t index = nextToProduce++;
      lock.unlock();
      std::optional<Result> made;
      try {
        made.emplace(produce(index));
      } catch (...) {
        lock.lock();
        fail(index);
        break;
      }
      lock.lock();
      waiting[index % window].emplace(std::move(*made));
      if (!consuming) consumeReady(lock);
      if (failure) break;
    }
  };

  {
    std::vector<std::jthread> helpers;
    try {
      for (int t = 1; t < threads; ++t) helpers.emplace_back(work);
    } catch (...) {
      const std::lock_guard lock(mutex);
      fail(nextToProduce);
    }
    work();
  }
  if (failure) std::rethrow_exception(failure);
  return nextToConsume;
}

}  // namespace folio
