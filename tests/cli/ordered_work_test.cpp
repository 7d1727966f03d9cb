// Work shared out among threads, its results taken in the items' order.
#include "ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>

namespace quellin::cli {
namespace {

struct SharingCase {
  std::size_t count;
  WorkSharing sharing;
};

class OrderedWorkTest : public ::testing::TestWithParam<SharingCase> {};

TEST_P(OrderedWorkTest, EveryItemIsDoneOnceAndTakenInOrder) {
  const SharingCase& param = GetParam();
  std::vector<std::atomic<int>> times_done(param.count);
  std::mutex mutex;
  std::set<unsigned> workers;
  std::vector<std::size_t> taken;
  RunInOrder<std::size_t>(
      param.count, param.sharing,
      [&](std::size_t i, unsigned worker) {
        ++times_done[i];
        const std::lock_guard lock(mutex);
        workers.insert(worker);
        return i;
      },
      [&](std::size_t& i) {
        taken.push_back(i);
        return true;
      });
  ASSERT_EQ(taken.size(), param.count);
  for (std::size_t i = 0; i < param.count; ++i) {
    EXPECT_EQ(taken[i], i);
    EXPECT_EQ(times_done[i], 1) << "item " << i;
  }
  for (const unsigned worker : workers) EXPECT_LT(worker, std::max(param.sharing.threads, 1u));
}

INSTANTIATE_TEST_SUITE_P(
    Sharings, OrderedWorkTest,
    ::testing::Values(SharingCase{0, {8, 16}}, SharingCase{1, {8, 16}},
                      SharingCase{kItemsPerThread * 2 - 1, {8, 1}},  // too few for a thread
                      SharingCase{1000, {1, 16}}, SharingCase{1000, {8, 1}},
                      SharingCase{1001, {8, 16}}, SharingCase{5000, {15, 7}}));

TEST(OrderedWorkStopTest, NoMoreWorkStartsOnceTheResultsAreRefused) {
  constexpr std::size_t kCount = 200000;
  std::atomic<std::size_t> done = 0;
  std::size_t taken = 0;
  RunInOrder<int>(
      kCount, {8, 4},
      [&](std::size_t, unsigned) {
        ++done;
        return 0;
      },
      [&](int&) { return ++taken < 10; });
  EXPECT_EQ(taken, 10u);
  // The threads stop within the few chunks that may wait for their turn.
  EXPECT_LT(done.load(), std::size_t{1000});
}

}  // namespace
}  // namespace quellin::cli
