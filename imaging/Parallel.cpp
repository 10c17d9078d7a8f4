#include "imaging/Parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
std::atomic<int> gThreads{0};
// One parallel loop at a time: when workers already keep the cores busy, a
// second loop runs on its own thread instead of multiplying the threads.
std::atomic<bool> gParallelBusy{false};
constexpr double kMinWorkPerThread = 2.0e6;
} // namespace

void SetImagingThreads(int aThreads)
{
  gThreads = std::max(0, aThreads);
}

int ImagingThreads()
{
  int n = gThreads.load();
  // The core count is read from the system on every call: once is enough
  // for loops that run per paint.
  static const int kCores = int(std::max(1u, std::thread::hardware_concurrency()));
  return n > 0 ? n : kCores;
}

namespace {

// Worker threads kept between loops: starting seven threads costs more than
// many a loop's work. A round is a count of tasks; the thread that starts it
// takes tasks too. One round at a time (gParallelBusy). Never destroyed:
// idle workers end with the process.
class TWorkerPool {
public:
  // False in a child process forked from the one that made the workers:
  // they did not come along.
  bool Usable() const { return fPid == getpid(); }

  void Start(int aThreads, int aCount, const std::function<void(int)> &aTask)
  {
    std::lock_guard<std::mutex> guard(fLock);
    while (int(fThreads.size()) < aThreads - 1) {
      try {
        fThreads.emplace_back([this, index = int(fThreads.size())] { Work(index); });
      } catch (const std::system_error &) {
        break; // no thread to be had: those there are do the tasks
      }
    }
    fTask = &aTask;
    fAllowed = aThreads;
    fNext = fFinished = 0;
    fCount = aCount;
    ++fRound;
    fWake.notify_all();
  }

  // Runs one task of the round on this thread; false when none is left.
  bool RunOne()
  {
    std::unique_lock<std::mutex> lock(fLock);
    return TakeAndRun(lock);
  }

  // Helps until no task is left, then waits for those still running.
  void Finish()
  {
    std::unique_lock<std::mutex> lock(fLock);
    while (TakeAndRun(lock)) {
    }
    fDone.wait(lock, [this] { return fFinished == fCount; });
    fTask = nullptr;
  }

private:
  bool TakeAndRun(std::unique_lock<std::mutex> &aLock)
  {
    if (fNext >= fCount)
      return false;
    const int task = fNext++;
    const std::function<void(int)> *run = fTask;
    aLock.unlock();
    (*run)(task); // the tasks catch their own exceptions
    aLock.lock();
    if (++fFinished == fCount)
      fDone.notify_all();
    return true;
  }

  void Work(int aIndex)
  {
    std::unique_lock<std::mutex> lock(fLock);
    uint64_t seen = 0;
    for (;;) {
      fWake.wait(lock, [&] { return fRound != seen; });
      seen = fRound;
      // A round that asked for fewer threads than there are leaves the rest idle.
      while (aIndex + 1 < fAllowed && TakeAndRun(lock)) {
      }
    }
  }

  const pid_t fPid = getpid();
  std::mutex fLock;
  std::condition_variable fWake, fDone;
  std::vector<std::thread> fThreads;
  const std::function<void(int)> *fTask = nullptr;
  int fAllowed = 0, fNext = 0, fCount = 0, fFinished = 0;
  uint64_t fRound = 0;
};

TWorkerPool &Pool()
{
  static TWorkerPool *pool = new TWorkerPool;
  return *pool;
}

// Runs aTask(0 .. aCount - 1) on up to aThreads threads, the caller's
// included; aWhileRunning, if any, runs on the caller's thread meanwhile,
// and may run one of the tasks left with the function it is given (false
// when none is left). The first exception of a task is
// raised again once all have finished.
void RunTasks(int aThreads, int aCount, const std::function<void(int)> &aTask,
              const std::function<void(const std::function<bool()> &)> &aWhileRunning = nullptr)
{
  std::mutex failureLock;
  std::exception_ptr failure;
  const std::function<void(int)> task = [&](int aIndex) noexcept {
    try {
      aTask(aIndex);
    } catch (...) {
      std::lock_guard<std::mutex> guard(failureLock);
      if (!failure)
        failure = std::current_exception();
    }
  };
  // The round must end before its task goes out of scope, whatever the
  // caller's part does.
  std::exception_ptr callerFailure;
  const auto whileRunning = [&](const std::function<bool()> &aRunOne) {
    try {
      if (aWhileRunning)
        aWhileRunning(aRunOne);
    } catch (...) {
      callerFailure = std::current_exception();
    }
  };
  TWorkerPool &pool = Pool();
  if (pool.Usable()) {
    pool.Start(aThreads, aCount, task);
    whileRunning([&pool] { return pool.RunOne(); });
    pool.Finish();
  } else {
    // A forked child: threads of its own for this loop alone.
    std::atomic<int> next{0};
    const std::function<bool()> runOne = [&] {
      const int i = next++;
      if (i >= aCount)
        return false;
      task(i);
      return true;
    };
    const auto work = [&] {
      while (runOne()) {
      }
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < aThreads; ++t) {
      try {
        threads.emplace_back(work);
      } catch (const std::system_error &) {
        break;
      }
    }
    whileRunning(runOne);
    work();
    for (auto &thread : threads)
      thread.join();
  }
  if (callerFailure)
    std::rethrow_exception(callerFailure);
  if (failure)
    std::rethrow_exception(failure);
}

// Takes the one parallel loop at a time; false when another one runs.
class TParallelTurn {
public:
  TParallelTurn() : fMine(!gParallelBusy.exchange(true)) {}
  ~TParallelTurn()
  {
    if (fMine)
      gParallelBusy = false;
  }
  bool Mine() const { return fMine; }

private:
  bool fMine;
};

} // namespace

void ParallelRows(int aCount, double aWork, const std::function<void(int, int)> &aBody)
{
  if (aCount <= 0)
    return;
  const int threads = std::min({ImagingThreads(), aCount, int(aWork / kMinWorkPerThread) + 1});
  if (threads <= 1) {
    aBody(0, aCount);
    return;
  }
  TParallelTurn turn;
  if (!turn.Mine()) {
    aBody(0, aCount);
    return;
  }
  const int chunk = (aCount + threads - 1) / threads;
  RunTasks(threads, (aCount + chunk - 1) / chunk,
           [&](int aChunk) { aBody(aChunk * chunk, std::min(aCount, (aChunk + 1) * chunk)); });
}

void ParallelReadInOrder(int aCount, double aWork, const std::function<void(int)> &aRead,
                         const std::function<void(int)> &aConsume)
{
  if (aCount <= 0)
    return;
  const int threads = std::min({ImagingThreads(), aCount, int(aWork / kMinWorkPerThread) + 1});
  TParallelTurn turn;
  if (threads <= 1 || !turn.Mine()) {
    for (int i = 0; i < aCount; ++i)
      aRead(i);
    for (int i = 0; i < aCount; ++i)
      aConsume(i);
    return;
  }
  // Small batches: the first rows are ready soon, and the caller's turn to
  // read one never keeps the others waiting long.
  constexpr int kBatch = 8;
  const int batches = (aCount + kBatch - 1) / kBatch;
  enum : int { kPending, kRead, kFailed };
  std::unique_ptr<std::atomic<int>[]> state(new std::atomic<int>[size_t(batches)]);
  for (int b = 0; b < batches; ++b)
    state[b] = kPending;
  const auto rows = [&](int aBatch, const std::function<void(int)> &aStep) {
    for (int i = aBatch * kBatch, last = std::min(aCount, i + kBatch); i < last; ++i)
      aStep(i);
  };
  RunTasks(
      threads, batches,
      [&](int aBatch) {
        // Marked even when a row throws, or the caller would wait for it
        // for ever; the exception is raised once all tasks have ended.
        struct TMark {
          std::atomic<int> &State;
          int Value = kFailed;
          ~TMark() { State.store(Value, std::memory_order_release); }
        } mark{state[aBatch]};
        rows(aBatch, aRead);
        mark.Value = kRead;
      },
      [&](const std::function<bool()> &aRunOne) {
        for (int b = 0; b < batches; ++b) {
          int batchState;
          while ((batchState = state[b].load(std::memory_order_acquire)) == kPending)
            if (!aRunOne())
              std::this_thread::yield();
          if (batchState == kFailed)
            return; // no row half read is consumed
          rows(b, aConsume);
        }
      });
}
