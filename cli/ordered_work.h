// Work on many items at once with its results taken in the items' order: a folder walk
// uses every core, and its output reads as if the files were done one after another.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace quellin::cli {

// Calls work(i) for every i below count on up to threads threads, and consume(result) on
// the calling thread in the order of i. Once consume returns false no more work starts.
// At most a few results per thread wait for their turn, so memory stays bounded.
template <typename Result>
void RunInOrder(std::size_t count, unsigned threads, const std::function<Result(std::size_t)>& work,
                const std::function<bool(Result&)>& consume) {
  if (threads <= 1 || count <= 1) {
    for (std::size_t i = 0; i < count; ++i) {
      Result result = work(i);
      if (!consume(result)) return;
    }
    return;
  }
  const std::size_t window = std::size_t{4} * threads;
  std::vector<std::optional<Result>> results(count);
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t next = 0;
  std::size_t consumed = 0;
  bool stop = false;
  const auto worker = [&] {
    std::unique_lock lock(mutex);
    while (true) {
      changed.wait(lock, [&] { return stop || next >= count || next < consumed + window; });
      if (stop || next >= count) return;
      const std::size_t i = next++;
      lock.unlock();
      Result result = work(i);
      lock.lock();
      results[i] = std::move(result);
      changed.notify_all();
    }
  };
  std::vector<std::jthread> pool;
  for (unsigned t = 0; t < std::min<std::size_t>(threads, count); ++t) pool.emplace_back(worker);
  for (std::size_t i = 0; i < count; ++i) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return results[i].has_value(); });
    Result result = std::move(*results[i]);
    results[i].reset();
    consumed = i + 1;
    changed.notify_all();
    lock.unlock();
    if (!consume(result)) {
      lock.lock();
      stop = true;
      changed.notify_all();
      break;
    }
  }
}

}  // namespace quellin::cli
