#pragma once
// Blocking calls from worker threads onto the user-interface thread (the
// "Sync_" steps of a gallery run). A worker hands over a function and waits
// until the user-interface thread has run it. The hand-over goes through one
// mutex and an eventfd only, so every happens-before is plain to thread
// checkers. The user-interface thread runs the calls from its event loop
// (also the local loops of dialogs and of a waiting run) and from Drain.

#include <QObject>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>

class QSocketNotifier;

class TSyncCalls : public QObject {
public:
  // On the user-interface thread.
  explicit TSyncCalls(QObject *aParent = nullptr);
  ~TSyncCalls() override;
  TSyncCalls(const TSyncCalls &) = delete;
  TSyncCalls &operator=(const TSyncCalls &) = delete;

  // Runs aCall on the user-interface thread and waits for it; an exception
  // of aCall is raised again in the caller. On that thread itself: at once.
  void Call(const std::function<void()> &aCall);
  // User-interface thread: runs the waiting calls in order of arrival, then
  // AfterCalls. A call that opens a local event loop (a question) is not
  // interrupted by the next one: nested drains only take the wake-up.
  void Drain();
  // Runs after each drained call, outside any nesting.
  std::function<void()> AfterCall;

private:
  struct TRequest {
    const std::function<void()> *Call = nullptr;
    std::exception_ptr Error;
    bool Done = false;
  };
  void ClearWakeUp();

  std::mutex fLock;
  std::condition_variable fDone;
  std::deque<TRequest *> fPending;
  int fEventFd = -1;
  QSocketNotifier *fNotifier = nullptr;
  bool fDraining = false;
};
