/*
 * Checks the error texts, priority, joining and wake-up of worker threads. The pool used here
 * keeps its queue and stop flag under a lock and signals each change, while the worker alternates
 * between taking a value and waiting for the next signal.
 */
#include "core/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <deque>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

int OwnNice()
{
  errno = 0;
  // Linux keeps the nice value per thread, so the thread id is asked for rather than the process
  // id.
  return ::getpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)));
}

// A queue worked off the way the pools do: take under a lock, wait idle.
struct TTestPool {
  std::mutex Lock;
  std::deque<int> Queue;
  // Written by the worker without the lock, so it may be read only after the thread is joined.
  std::vector<int> Done;
  bool Stop = false;
  TWorkerWakeUp Wake;

  void Add(int aValue)
  {
    {
      std::lock_guard<std::mutex> lGuard(Lock);
      Queue.push_back(aValue);
    }
    Wake.Notify();
  }
  void Cancel()
  {
    {
      std::lock_guard<std::mutex> lGuard(Lock);
      Stop = true;
    }
    // Wakes a worker that is already waiting; setting Stop alone would leave it asleep.
    Wake.Notify();
  }
  void Work()
  {
    int lValue = 0;
    // Reports whether a value was taken. Testing and popping happen under one lock, and lValue is
    // filled before true is returned.
    const auto lTake = [&] {
      std::lock_guard<std::mutex> lGuard(Lock);
      if (Queue.empty())
        return false;
      lValue = Queue.front();
      Queue.pop_front();
      return true;
    };
    const auto lStayIdle = [&] {
      std::lock_guard<std::mutex> lGuard(Lock);
      return !Stop;
    };
    while (Wake.NextAction(lTake, lStayIdle))
      Done.push_back(lValue);
  }
};

} // namespace

TEST(WorkerThread, ErrorTexts)
{
  struct TCase {
    std::exception_ptr Error;
    const char *Text, *WorkerText;
  };
  const TCase kCases[] = {
      {std::make_exception_ptr(std::runtime_error("  disk full \r\n")), "  disk full \r\n", "Error: disk full"},
      {std::make_exception_ptr(std::runtime_error("")), "", "Error:"},
      {std::make_exception_ptr(42), "Unknown exception", "Error: Unknown exception"},
  };
  for (const TCase &c : kCases) {
    EXPECT_EQ(ExceptionText(c.Error), QString::fromUtf8(c.Text));
    EXPECT_EQ(WorkerErrorText(c.Error), QString::fromUtf8(c.WorkerText));
  }
}

TEST(WorkerThread, RunsOneStepBelowItsStarterAndJoinsOnDestruction)
{
  const int lStarter = OwnNice();
  // Outside the range of nice values, so a worker that never ran is noticed.
  std::atomic<int> lWorker{-100};
  {
    // The block's end destroys the thread object, which joins it; only then is lWorker final.
    TWorkerThread lThread;
    lThread.Start([&] { lWorker = OwnNice(); });
  }
  // At the lowest priority already the step is refused and the nice stays.
  EXPECT_EQ(lWorker, lStarter >= 19 ? lStarter : lStarter + 1);
}

TEST(WorkerThread, AChangeBetweenLookAndWaitIsNotLost)
{
  TWorkerWakeUp lWake;
  // The count is read before the change, as a worker does before looking at its queue. Wait
  // returns once the count differs from it.
  const uint64_t lSeen = lWake.Count();
  lWake.Notify();
  lWake.Wait(lSeen); // returns at once; a lost wake-up would hang here
  EXPECT_NE(lWake.Count(), lSeen);
}

TEST(WorkerThread, IdleWorkerTakesLaterActionsInOrderAndEndsOnCancel)
{
  TTestPool lPool;
  TWorkerThread lThread;
  lThread.Start([&] { lPool.Work(); });
  for (int i = 1; i <= 200; ++i)
    lPool.Add(i);
  // The queue is worked off before a stop is looked at.
  lPool.Cancel();
  // Join must come before reading Done, and Cancel before Join, or the idle worker would never
  // end.
  lThread.Join();
  ASSERT_EQ(lPool.Done.size(), 200u);
  for (int i = 0; i < 200; ++i)
    EXPECT_EQ(lPool.Done[size_t(i)], i + 1);
}
