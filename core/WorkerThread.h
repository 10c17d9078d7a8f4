#pragma once
// What the worker pools share: a thread one step below normal priority that
// is joined before the worker's other members die, the text of a failure,
// the wake-up an idle worker waits on, and the stop its long steps heed. Each
// pool keeps its own queue and reports, since their orders and messages differ.

#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

// The message of an exception; "Unknown exception" for one that is not a
// std::exception.
QString ExceptionText(std::exception_ptr aError);
// "Error: " and the message, trimmed: what ended a worker.
QString WorkerErrorText(std::exception_ptr aError);

// A long step (a decode) gives up with this once its worker is told to stop:
// no failure, nothing to report.
class EWorkStopped : public std::runtime_error {
public:
  EWorkStopped() : std::runtime_error("The work was stopped.") {}
};

// While one lives, long steps on its thread ask aStop between rows whether
// to give up (WorkStopRequested), so that quitting, leaving a folder or
// closing a window never waits for a picture still being decoded. A worker
// names its stop flag around its whole loop; nests, the innermost counts.
class TWorkStopScope {
public:
  explicit TWorkStopScope(const std::atomic<bool> &aStop);
  ~TWorkStopScope();
  TWorkStopScope(const TWorkStopScope &) = delete;
  TWorkStopScope &operator=(const TWorkStopScope &) = delete;

private:
  const std::atomic<bool> *fOuter;
  uint64_t fOuterId;
};
// The stop flag of this thread's worker is set; false where no worker runs.
bool WorkStopRequested();
// Tells the innermost TWorkStopScope of this thread from every other one made
// anywhere (0: none), so that steps can be told apart by the work they are of.
uint64_t CurrentWorkStopScope();
// Raises EWorkStopped when WorkStopRequested.
void CheckWorkStopped();

// Whatever a waiting worker may wait for (a new action, a stop, a resume)
// calls Notify. A worker reads Count() before it looks and waits with it,
// so a change between its look and its wait is never lost.
class TWorkerWakeUp {
public:
  uint64_t Count() const;
  void Notify();
  // Returns once Notify has been called since aCount was read.
  void Wait(uint64_t aCount);
  // Waits while aBlocked() holds.
  void WaitWhile(const std::function<bool()> &aBlocked);
  // Takes the next action (aTake true); while there is none, aStayIdle says
  // whether to wait for one. False when the worker is to end.
  bool NextAction(const std::function<bool()> &aTake, const std::function<bool()> &aStayIdle);

private:
  mutable std::mutex fLock;
  std::condition_variable fChanged;
  uint64_t fCount = 0;
};

// A worker's thread. The worker declares it as its last member, so it is
// joined before the members the thread uses are destroyed.
class TWorkerThread {
public:
  TWorkerThread() = default;
  ~TWorkerThread() { Join(); }
  TWorkerThread(const TWorkerThread &) = delete;
  TWorkerThread &operator=(const TWorkerThread &) = delete;

  // Runs aBody on a new thread one step below normal priority, so the
  // windows stay responsive.
  void Start(std::function<void()> aBody);
  void Join();
  bool Joinable() const { return fThread.joinable(); }
  std::thread::id Id() const { return fThread.get_id(); }

private:
  std::thread fThread;
};
