#include "imaging/Parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {
std::atomic<int> gThreads{0};
// One parallel loop at a time: when workers already keep the cores busy, a
// second loop runs on its own thread instead of multiplying the threads.
std::atomic<bool> gParallelBusy{false};
constexpr double kMinWorkPerThread = 2.0e6;
} // namespace

void SetImagingThreads(int aThreads) { gThreads = std::max(0, aThreads); }

int ImagingThreads() {
  int n = gThreads.load();
  return n > 0 ? n : std::max(1u, std::thread::hardware_concurrency());
}

void ParallelRows(int aCount, double aWork, const std::function<void(int, int)> &aBody) {
  if (aCount <= 0)
    return;
  int threads = std::min({ImagingThreads(), aCount, int(aWork / kMinWorkPerThread) + 1});
  if (threads <= 1 || gParallelBusy.exchange(true)) {
    aBody(0, aCount);
    return;
  }
  // The flag drops whatever happens, or every later loop would run on one thread.
  struct TBusy {
    ~TBusy() { gParallelBusy = false; }
  } busy;
  std::mutex failureLock;
  std::exception_ptr failure;
  auto run = [&](int aFirst, int aLast) noexcept {
    try {
      aBody(aFirst, aLast);
    } catch (...) {
      std::lock_guard<std::mutex> guard(failureLock);
      if (!failure)
        failure = std::current_exception();
    }
  };
  std::vector<std::thread> pool;
  pool.reserve(threads - 1);
  int chunk = (aCount + threads - 1) / threads;
  for (int t = 1; t < threads; ++t) {
    int first = t * chunk, last = std::min(aCount, first + chunk);
    if (first >= last)
      continue;
    try {
      pool.emplace_back(run, first, last);
    } catch (const std::system_error &) {
      run(first, last); // no thread to be had: this one does the chunk
    }
  }
  run(0, std::min(aCount, chunk));
  for (auto &thread : pool)
    thread.join();
  if (failure)
    std::rethrow_exception(failure);
}
