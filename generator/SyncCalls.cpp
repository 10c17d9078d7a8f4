/*
 * Hands a function from another thread to the thread the object lives in. Call queues a pointer to
 * a request on its own stack, writes to the eventfd and sleeps; the notifier then has Drain take
 * the requests one by one, run them and mark each Done under the shared lock.
 */
#include "generator/SyncCalls.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <stdexcept>
#include <sys/eventfd.h>
#include <unistd.h>

TSyncCalls::TSyncCalls(QObject *aParent) : QObject(aParent)
{
  fEventFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (fEventFd < 0)
    throw std::runtime_error("Unable to create the worker wake-up channel.");
  fNotifier = new QSocketNotifier(qintptr(fEventFd), QSocketNotifier::Read, this);
  connect(fNotifier, &QSocketNotifier::activated, this, [this] { Drain(); });
}

TSyncCalls::~TSyncCalls()
{
  delete fNotifier;
  ::close(fEventFd);
}

void TSyncCalls::Call(const std::function<void()> &aCall)
{
  if (QThread::currentThread() == thread()) {
    aCall();
    return;
  }
  TRequest lRequest;
  lRequest.Call = &aCall;
  std::unique_lock<std::mutex> lGuard(fLock);
  fPending.push_back(&lRequest);
  const uint64_t lOne = 1;
  // A full counter still wakes the reader; nothing to do on failure.
  [[maybe_unused]] const ssize_t lWritten = ::write(fEventFd, &lOne, sizeof lOne);
  fDone.wait(lGuard, [&lRequest] { return lRequest.Done; });
  if (lRequest.Error)
    std::rethrow_exception(lRequest.Error);
}

void TSyncCalls::ClearWakeUp()
{
  uint64_t lCount = 0;
  [[maybe_unused]] const ssize_t lRead = ::read(fEventFd, &lCount, sizeof lCount);
}

void TSyncCalls::Drain()
{
  // Emptied before the queue is looked at, so a request queued later leaves a wake-up of its own.
  ClearWakeUp();
  if (fDraining)
    return;
  fDraining = true;
  for (;;) {
    TRequest *lRequest = nullptr;
    {
      std::lock_guard<std::mutex> lGuard(fLock);
      if (fPending.empty())
        break;
      lRequest = fPending.front();
      fPending.pop_front();
    }
    std::exception_ptr lError;
    try {
      (*lRequest->Call)();
    } catch (...) {
      lError = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> lGuard(fLock);
      lRequest->Error = lError;
      // Once the lock is released the waiting caller may return and its request is gone, so this
      // must be the last use of it.
      lRequest->Done = true;
    }
    fDone.notify_all();
    if (AfterCall) {
      try {
        AfterCall();
      } catch (...) {
        // Otherwise every later Drain would return at once.
        fDraining = false;
        throw;
      }
    }
  }
  fDraining = false;
}
