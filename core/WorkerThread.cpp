/*
 * Runs worker loops on low-priority threads and lets them sleep, wake and stop early. The stop
 * flag is reached through a thread-local pointer, so a deep step can call CheckWorkStopped without
 * being handed its worker. Sleeping rests on a counter instead: setting a stop flag wakes nobody,
 * so Notify must follow it.
 */
#include "core/WorkerThread.h"

#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

thread_local const std::atomic<bool> *tStopFlag = nullptr;
thread_local uint64_t tStopScopeId = 0;
std::atomic<uint64_t> gStopScopes{0};

void LowerThreadPriority()
{
  const pid_t lTid = pid_t(::syscall(SYS_gettid));
  // -1 is also a valid nice value, so only errno tells a failure.
  errno = 0;
  const int lNice = ::getpriority(PRIO_PROCESS, id_t(lTid));
  if (errno == 0)
    ::setpriority(PRIO_PROCESS, id_t(lTid), lNice + 1);
}

} // namespace

QString ExceptionText(std::exception_ptr aError)
{
  try {
    std::rethrow_exception(aError);
  } catch (const std::exception &e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("Unknown exception");
  }
}

QString WorkerErrorText(std::exception_ptr aError)
{
  return (QStringLiteral("Error: ") + ExceptionText(aError).trimmed()).trimmed();
}

// ---- stopping long steps

TWorkStopScope::TWorkStopScope(const std::atomic<bool> &aStop) : fOuter(tStopFlag), fOuterId(tStopScopeId)
{
  tStopFlag = &aStop;
  // Ids start at 1, which leaves 0 for no scope.
  tStopScopeId = ++gStopScopes;
}

TWorkStopScope::~TWorkStopScope()
{
  tStopFlag = fOuter;
  tStopScopeId = fOuterId;
}

uint64_t CurrentWorkStopScope()
{
  return tStopScopeId;
}

bool WorkStopRequested()
{
  return tStopFlag && tStopFlag->load(std::memory_order_relaxed);
}

void CheckWorkStopped()
{
  if (WorkStopRequested())
    throw EWorkStopped();
}

// ---- TWorkerWakeUp

uint64_t TWorkerWakeUp::Count() const
{
  std::lock_guard<std::mutex> lGuard(fLock);
  return fCount;
}

void TWorkerWakeUp::Notify()
{
  {
    std::lock_guard<std::mutex> lGuard(fLock);
    ++fCount;
  }
  fChanged.notify_all();
}

void TWorkerWakeUp::Wait(uint64_t aCount)
{
  std::unique_lock<std::mutex> lGuard(fLock);
  fChanged.wait(lGuard, [&] { return fCount != aCount; });
}

void TWorkerWakeUp::WaitWhile(const std::function<bool()> &aBlocked)
{
  for (;;) {
    // Read before the look: if this gives 5 and Notify makes it 6 during aBlocked, Wait(5) returns
    // at once.
    const uint64_t lCount = Count();
    if (!aBlocked())
      return;
    Wait(lCount);
  }
}

bool TWorkerWakeUp::NextAction(const std::function<bool()> &aTake, const std::function<bool()> &aStayIdle)
{
  for (;;) {
    const uint64_t lCount = Count();
    // Asked before aStayIdle, so an action that can still be taken goes first.
    if (aTake())
      return true;
    if (!aStayIdle())
      return false;
    Wait(lCount);
  }
}

// ---- TWorkerThread

void TWorkerThread::Start(std::function<void()> aBody)
{
  // An exception leaving aBody would end the program through std::terminate.
  fThread = std::thread([lBody = std::move(aBody)] {
    LowerThreadPriority();
    lBody();
  });
}

void TWorkerThread::Join()
{
  if (fThread.joinable())
    fThread.join();
}
