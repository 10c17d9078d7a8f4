/*
 * Keeps one process-wide account of the bytes that picture decodes have reserved; no picture
 * memory is allocated here. Constructing a reservation puts it in the small or the large lane,
 * queues it while MayTake refuses, then adds it to the lane's sum. Destruction subtracts it and
 * wakes the waiters. All shared figures change under the one mutex, apart from the per-thread sum.
 */
#include "imaging/DecodeMemory.h"

#include "core/WorkerThread.h"
#include "core/twshared/TwUserInterfaceThread.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>

namespace {

// The queue holds pointers to asks on the constructor's stack, so an ask must leave the queue
// before its constructor does, by return or by throw.
struct TAsk {
  uint64_t Bytes;
  bool Large;
};

struct TBudget {
  std::mutex Lock;
  std::condition_variable Released;
  uint64_t Total = TDecodeMemory::kDefaultBudget;
  uint64_t Small = 0, Large = 0; // what each lane holds
  uint64_t Peak = 0;
  std::list<const TAsk *> Waiting; // in the order they asked

  uint64_t SmallShare() const { return Total / 4; }
  bool LargeWaiting() const
  {
    return std::any_of(Waiting.begin(), Waiting.end(), [](const TAsk *a) { return a->Large; });
  }
  // None asked before aAsk in its lane.
  bool FirstInLane(const TAsk &aAsk) const
  {
    const auto lFirst =
        std::find_if(Waiting.begin(), Waiting.end(), [&aAsk](const TAsk *a) { return a->Large == aAsk.Large; });
    // An ask that is not queued yet counts as first only while its lane has nobody waiting.
    return lFirst == Waiting.end() || *lFirst == &aAsk;
  }
  bool Fits(const TAsk &aAsk) const
  {
    // With 512 MB in total the small share is 128 MB. When small ones hold 100 MB, another 40 MB
    // must borrow, so it needs an empty large queue and room in the total.
    if (!aAsk.Large)
      return Small + aAsk.Bytes <= SmallShare() || (!LargeWaiting() && Small + Large + aAsk.Bytes <= Total);
    // Small ones beyond their share first give back what they borrowed.
    return Small <= SmallShare() && (Large == 0 || Large + aAsk.Bytes <= Total - SmallShare());
  }
  bool MayTake(const TAsk &aAsk) const { return FirstInLane(aAsk) && Fits(aAsk); }
  void Take(const TAsk &aAsk)
  {
    (aAsk.Large ? Large : Small) += aAsk.Bytes;
    Peak = std::max(Peak, Small + Large);
  }
};

TBudget &SharedBudget()
{
  static TBudget lBudget;
  return lBudget;
}

thread_local uint64_t tHeld = 0;

// A stop flag cannot ring our condition, so a waiting worker looks at it
// this often.
constexpr auto kStopLook = std::chrono::milliseconds(20);

} // namespace

TDecodeMemory::TDecodeMemory(uint64_t aBytes) : fBytes(aBytes)
{
  TBudget &b = SharedBudget();
  std::unique_lock<std::mutex> lGuard(b.Lock);
  const TAsk lAsk{aBytes, aBytes > b.SmallShare()};
  // Kept for the destructor: SetBudget may move the boundary meanwhile, and the bytes must leave
  // the lane they entered.
  fLarge = lAsk.Large;
  if (!OnUserInterfaceThread() && !b.MayTake(lAsk)) {
    const auto lMe = b.Waiting.insert(b.Waiting.end(), &lAsk);
    while (!b.MayTake(lAsk)) {
      if (WorkStopRequested()) {
        b.Waiting.erase(lMe);
        // Leaving may make another ask first in its lane. Nothing was taken yet, which matters
        // because no destructor runs after this throw.
        b.Released.notify_all();
        throw EWorkStopped();
      }
      b.Released.wait_for(lGuard, kStopLook);
    }
    b.Waiting.erase(lMe);
  }
  b.Take(lAsk);
  tHeld += aBytes;
  // The next in line may fit beside this one, and small ones may borrow
  // again once no large one waits.
  b.Released.notify_all();
}

TDecodeMemory::~TDecodeMemory()
{
  TBudget &b = SharedBudget();
  {
    std::lock_guard<std::mutex> lGuard(b.Lock);
    (fLarge ? b.Large : b.Small) -= fBytes;
  }
  // The sum belongs to the thread, so a reservation must end on the thread that made it.
  tHeld -= fBytes;
  b.Released.notify_all();
}

uint64_t TDecodeMemory::LargeShare()
{
  std::lock_guard<std::mutex> lGuard(SharedBudget().Lock);
  return SharedBudget().Total - SharedBudget().SmallShare();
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
  return SharedBudget().Small + SharedBudget().Large;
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
  SharedBudget().Peak = SharedBudget().Small + SharedBudget().Large;
}

uint64_t TDecodeMemory::HeldByThisThread()
{
  return tHeld;
}
