/*
 * Lets a worker thread run a function on the application's thread and sleep until it is done, or
 * until the call is refused. A call is listed under one lock and then posted to the event loop.
 * Taking it to run and refusing it both remove it from that list under the lock, so just one of
 * them happens. The caller then returns, or throws the error or the refusal.
 */
#include "core/twshared/TwUserInterfaceThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace {

// A call waiting for the user-interface thread: run there, or refused.
struct TWaitingCall {
  // Set where the object is made, in RunOnUserInterfaceThread, so it names the thread that will
  // wait.
  std::thread::id Caller = std::this_thread::get_id();
  bool Answered = false, Refused = false;
  std::exception_ptr Error;
};

struct TWaitingCalls {
  std::mutex Lock;
  std::condition_variable Answered;
  std::vector<std::shared_ptr<TWaitingCall>> Calls; // posted, neither run nor refused yet
};

// Never destroyed: a join may still refuse calls as the program's statics go.
TWaitingCalls &WaitingCalls()
{
  static auto *lCalls = new TWaitingCalls;
  return *lCalls;
}

// The user-interface thread takes the call to run it; false when it was refused.
bool TakeCall(const std::shared_ptr<TWaitingCall> &aCall)
{
  TWaitingCalls &w = WaitingCalls();
  std::lock_guard lLock(w.Lock);
  // Answered before it was run can only mean refused.
  if (aCall->Answered)
    return false;
  w.Calls.erase(std::remove(w.Calls.begin(), w.Calls.end(), aCall), w.Calls.end());
  return true;
}

} // namespace

bool OnUserInterfaceThread()
{
  const QCoreApplication *lApp = QCoreApplication::instance();
  return !lApp || QThread::currentThread() == lApp->thread();
}

void RunOnUserInterfaceThread(const std::function<void()> &aBody)
{
  // Posting from this thread and then waiting would block the very loop that has to run the call.
  if (OnUserInterfaceThread()) {
    aBody();
    return;
  }
  TWaitingCalls &w = WaitingCalls();
  auto lCall = std::make_shared<TWaitingCall>();
  {
    std::lock_guard lLock(w.Lock);
    w.Calls.push_back(lCall);
  }
  // A refused call's body is gone with its caller: the posted call only looks.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [lCall, &aBody] {
        if (!TakeCall(lCall))
          return;
        // An exception must not escape into the event loop; it travels to the caller in the call.
        std::exception_ptr lError;
        try {
          aBody();
        } catch (...) {
          lError = std::current_exception();
        }
        TWaitingCalls &c = WaitingCalls();
        {
          std::lock_guard lLock(c.Lock);
          lCall->Answered = true;
          lCall->Error = lError;
        }
        c.Answered.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock lLock(w.Lock);
  // All callers share one condition variable, so each checks its own flag on waking.
  w.Answered.wait(lLock, [&] { return lCall->Answered; });
  if (lCall->Refused)
    throw std::runtime_error("The user interface refused the call: the work was stopped.");
  if (lCall->Error)
    std::rethrow_exception(lCall->Error);
}

void RefuseUserInterfaceCalls(const std::vector<std::thread::id> &aCallers)
{
  TWaitingCalls &w = WaitingCalls();
  {
    std::lock_guard lLock(w.Lock);
    // Calls to keep move to the front in their order; the rest are marked and dropped. A call
    // already taken is no longer listed, so its body runs to its end.
    const auto lRefused = std::stable_partition(w.Calls.begin(), w.Calls.end(), [&](const auto &c) {
      return std::find(aCallers.begin(), aCallers.end(), c->Caller) == aCallers.end();
    });
    for (auto c = lRefused; c != w.Calls.end(); ++c)
      (*c)->Answered = (*c)->Refused = true;
    w.Calls.erase(lRefused, w.Calls.end());
  }
  w.Answered.notify_all();
}

void WaitRefusingUserInterfaceCalls(const std::function<std::vector<std::thread::id>()> &aRunning)
{
  // Refused again in each round, as a worker that is still running may post another call.
  for (std::vector<std::thread::id> lRunning = aRunning(); !lRunning.empty(); lRunning = aRunning()) {
    RefuseUserInterfaceCalls(lRunning);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}
