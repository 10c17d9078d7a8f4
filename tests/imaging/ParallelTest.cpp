// Reading rows on several threads while the caller consumes them in order,
// and loops on the kept worker threads (after a fork too).

#include "imaging/Parallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Every row read once, before it is consumed; consumed once, in order, on
// the calling thread; reads on more than one thread.
TEST(ParallelReadInOrder, ConsumesEveryRowInOrderAfterItsRead)
{
  for (const int count : {1, 7, 8, 9, 1000}) {
    std::vector<std::atomic<int>> reads(static_cast<size_t>(count));
    std::vector<int> consumed;
    std::mutex lock;
    std::set<std::thread::id> readers;
    const auto caller = std::this_thread::get_id();
    bool consumedElsewhere = false, consumedUnread = false;
    ParallelReadInOrder(
        count, 1e9,
        [&](int i) {
          std::this_thread::sleep_for(std::chrono::microseconds(50));
          ++reads[size_t(i)];
          std::lock_guard<std::mutex> guard(lock);
          readers.insert(std::this_thread::get_id());
        },
        [&](int i) {
          consumedElsewhere |= std::this_thread::get_id() != caller;
          consumedUnread |= reads[size_t(i)] != 1;
          consumed.push_back(i);
        });
    ASSERT_EQ(int(consumed.size()), count);
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(consumed[size_t(i)], i);
      EXPECT_EQ(reads[size_t(i)], 1) << i;
    }
    EXPECT_FALSE(consumedElsewhere);
    EXPECT_FALSE(consumedUnread);
    if (count >= 100) {
      EXPECT_GT(readers.size(), 1u);
    }
  }
}

TEST(ParallelReadInOrder, FailuresAreRaisedOnceEveryReadHasEnded)
{
  // A read that throws: nothing from it on is consumed, and it is raised
  // once the other reads have ended.
  std::atomic<int> reads{0}, readsLater{0};
  int consumedRows = 0;
  EXPECT_THROW(ParallelReadInOrder(
                   200, 1e9,
                   [&](int i) {
                     if (i == 50)
                       throw std::runtime_error("unreadable");
                     ++reads;
                     readsLater += i > 60;
                   },
                   [&](int i) {
                     EXPECT_LT(i, 50);
                     ++consumedRows;
                   }),
               std::runtime_error);
  EXPECT_LE(consumedRows, 50);
  EXPECT_GE(reads, 180);
  EXPECT_EQ(readsLater, 139);
  // A consumer that throws stops consuming; the reads under way end first.
  int consumed = 0;
  EXPECT_THROW(ParallelReadInOrder(
                   200, 1e9, [](int) {},
                   [&](int i) {
                     if (i == 10)
                       throw std::logic_error("full");
                     ++consumed;
                   }),
               std::logic_error);
  EXPECT_EQ(consumed, 10);
  // The next loop runs in parallel again.
  std::mutex lock;
  std::set<std::thread::id> ids;
  ParallelRows(8, 1e9, [&](int, int) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::lock_guard<std::mutex> guard(lock);
    ids.insert(std::this_thread::get_id());
  });
  EXPECT_GT(ids.size(), 1u);
}

// The kept workers stay in the parent: a forked child's loops make their own.
TEST(ParallelRows, ALoopInAForkedChildEnds)
{
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "ThreadSanitizer cannot start threads in a forked child";
#endif
  // The parent's workers exist, and each has run a row at the same time as
  // all the others: none is still starting when the process forks. A thread
  // starting holds locks of the sanitizers' allocator, which a forked child
  // would wait on for ever.
  const int threads = std::min(ImagingThreads(), 8);
  std::atomic<int> running{0};
  ParallelRows(threads, 1e9, [&](int, int) {
    ++running;
    while (running < threads)
      std::this_thread::yield();
  });
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::atomic<int> rows{0};
    ParallelRows(100, 1e9, [&](int aFirst, int aLast) { rows += aLast - aFirst; });
    ParallelReadInOrder(
        50, 1e9, [&](int) { ++rows; }, [](int) {});
    _exit(rows == 150 ? 0 : 1);
  }
  int status = 0;
  for (int waited = 0; waited < 1000 && waitpid(child, &status, WNOHANG) == 0; ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (waitpid(child, &status, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "the child's loop did not end";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
