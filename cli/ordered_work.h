// Work on many items at once with its results taken in the items' order: a folder walk
// uses every core, and its output reads as if the files were done one after another.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace quellin::cli {

// Below this many items for each thread, a thread costs more to start than it saves.
inline constexpr std::size_t kItemsPerThread = 32;

// How a batch is shared out: up to threads threads take chunk items at a time.
struct WorkSharing {
  unsigned threads = 1;
  std::size_t chunk = 1;
};

// Calls work(i, worker) for every i below count and consume(result) on the calling thread in
// the order of i; worker is the number of the thread that does item i, below
// sharing.threads, 0 for the calling thread, which works too while the next result is not
// ready. Once consume returns false no more work starts. At most a few chunks per thread
// wait for their turn, so memory stays bounded by the chunk's size. The threads take chunks
// from a shared counter and hand each one over with a flag of its own: no lock is held on
// the way, and a thread sleeps only when the next result is not ready or too many wait.
template <typename Result>
void RunInOrder(std::size_t count, WorkSharing sharing,
                const std::function<Result(std::size_t, unsigned)>& work,
                const std::function<bool(Result&)>& consume) {
  const std::size_t chunk = std::max<std::size_t>(sharing.chunk, 1);
  const std::size_t used =
      std::clamp<std::size_t>(count / kItemsPerThread, 1, std::max(sharing.threads, 1u));
  if (used == 1) {
    for (std::size_t i = 0; i < count; ++i) {
      Result result = work(i, 0);
      if (!consume(result)) return;
    }
    return;
  }
  const std::size_t chunks = (count + chunk - 1) / chunk;
  const std::size_t window = std::size_t{4} * used;  // in chunks
  std::vector<std::optional<Result>> results(count);
  std::vector<std::atomic<bool>> done(chunks);
  std::atomic<std::size_t> next{0};      // the first chunk nobody took
  std::atomic<std::size_t> consumed{0};  // the chunks taken in turn
  std::atomic<bool> stop{false};
  const auto run_chunk = [&](std::size_t c, unsigned worker) {
    for (std::size_t i = c * chunk; i < std::min(count, (c + 1) * chunk); ++i) {
      results[i] = work(i, worker);
    }
    done[c].store(true, std::memory_order_release);
    done[c].notify_one();
  };
  const auto worker = [&](unsigned number) {
    for (std::size_t c; (c = next.fetch_add(1)) < chunks;) {
      for (std::size_t seen = consumed.load(); c >= seen + window; seen = consumed.load()) {
        if (stop.load()) return;
        consumed.wait(seen);
      }
      if (stop.load()) return;
      run_chunk(c, number);
    }
  };
  std::vector<std::jthread> pool;
  for (unsigned number = 1; number < used; ++number) pool.emplace_back(worker, number);
  for (std::size_t c = 0; c < chunks; ++c) {
    while (!done[c].load(std::memory_order_acquire)) {
      std::size_t claim = next.load();
      if (claim < chunks && claim < c + window) {
        if (next.compare_exchange_weak(claim, claim + 1)) run_chunk(claim, 0);
      } else {
        done[c].wait(false, std::memory_order_acquire);
      }
    }
    bool go_on = true;
    for (std::size_t i = c * chunk; go_on && i < std::min(count, (c + 1) * chunk); ++i) {
      go_on = consume(*results[i]);
      results[i].reset();
    }
    if (!go_on) stop.store(true);
    consumed.store(c + 1);
    consumed.notify_all();
    if (!go_on) return;
  }
}

}  // namespace quellin::cli
