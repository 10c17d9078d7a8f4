#include "imaging/DecodeMemory.h"

#include "core/WorkerThread.h"
#include "core/twshared/TwUserInterfaceThread.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>

namespace {

struct TBudget {
  std::mutex Lock;
  std::condition_variable Released;
  uint64_t Total = TDecodeMemory::kDefaultBudget;
  uint64_t InUse = 0;
  uint64_t Peak = 0;
  std::list<const void *> Waiting; // first come, first served

  bool Fits(uint64_t aBytes) const { return InUse == 0 || InUse + aBytes <= Total; }
  void Take(uint64_t aBytes)
  {
    InUse += aBytes;
    Peak = std::max(Peak, InUse);
  }
};

TBudget &SharedBudget()
{
  static TBudget lBudget;
  return lBudget;
}

// A stop flag cannot ring our condition, so a waiting worker looks at it
// this often.
constexpr auto kStopLook = std::chrono::milliseconds(20);

} // namespace

TDecodeMemory::TDecodeMemory(uint64_t aBytes) : fBytes(aBytes)
{
  TBudget &b = SharedBudget();
  std::unique_lock<std::mutex> lGuard(b.Lock);
  if (OnUserInterfaceThread() || (b.Waiting.empty() && b.Fits(aBytes))) {
    b.Take(aBytes);
    return;
  }
  const auto lMe = b.Waiting.insert(b.Waiting.end(), this);
  while (b.Waiting.front() != this || !b.Fits(aBytes)) {
    if (WorkStopRequested()) {
      b.Waiting.erase(lMe);
      b.Released.notify_all();
      throw EWorkStopped();
    }
    b.Released.wait_for(lGuard, kStopLook);
  }
  b.Waiting.erase(lMe);
  b.Take(aBytes);
  // The next in line may fit beside this one.
  b.Released.notify_all();
}

TDecodeMemory::~TDecodeMemory()
{
  TBudget &b = SharedBudget();
  {
    std::lock_guard<std::mutex> lGuard(b.Lock);
    b.InUse -= fBytes;
  }
  b.Released.notify_all();
}

void TDecodeMemory::SetBudget(uint64_t aBytes)
{
  {
    std::lock_guard<std::mutex> lGuard(SharedBudget().Lock);
    SharedBudget().Total = aBytes;
  }
  SharedBudget().Released.notify_all();
}

uint64_t TDecodeMemory::InUse()
{
  std::lock_guard<std::mutex> lGuard(SharedBudget().Lock);
  return SharedBudget().InUse;
}

int TDecodeMemory::Waiting()
{
  std::lock_guard<std::mutex> lGuard(SharedBudget().Lock);
  return int(SharedBudget().Waiting.size());
}

uint64_t TDecodeMemory::Peak()
{
  std::lock_guard<std::mutex> lGuard(SharedBudget().Lock);
  return SharedBudget().Peak;
}

void TDecodeMemory::ResetPeak()
{
  std::lock_guard<std::mutex> lGuard(SharedBudget().Lock);
  SharedBudget().Peak = SharedBudget().InUse;
}
