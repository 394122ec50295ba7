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
// either function stops the work and is rethrown here.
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

  // Whoever finishes a result also consumes what is ready in order, unless
  // another thread is already doing so; that thread will see it too, since
  // it looks again under the lock after each result it hands on.
  auto consumeReady = [&](std::unique_lock<std::mutex>& lock) {
    consuming = true;
    while (!failure && nextToConsume < count && waiting[nextToConsume % window]) {
      Result ready = std::move(*waiting[nextToConsume % window]);
      waiting[nextToConsume % window].reset();
      const std::int32_t index = nextToConsume;
      lock.unlock();
      try {
        consume(index, ready);
      } catch (...) {
        lock.lock();
        failure = std::current_exception();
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
        failure = std::current_exception();
        turnFreed.notify_all();
        break;
      }
      lock.lock();
      waiting[index % window].emplace(std::move(*made));
      if (!consuming) consumeReady(lock);
      if (failure) {
        turnFreed.notify_all();
        break;
      }
    }
  };

  {
    std::vector<std::jthread> helpers;
    for (int t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
  }
  if (failure) std::rethrow_exception(failure);
  return nextToConsume;
}

}  // namespace folio
