/*
 * Decodes pictures on one worker thread per fetcher and hands each result back on the fetcher's
 * own thread. A request goes into a single waiting place, the worker takes it from there and
 * decodes it without holding the lock, and the answer returns as a queued call that ends in the
 * owner's callback. Fetcher and worker meet in a shared core whose mutex guards the waiting job,
 * the current ticket and the receiver. A fetcher that is destroyed does not wait for its worker:
 * the core moves to a process-wide list and is joined later, by the next fetcher made or when the
 * application quits.
 */
#include "imaging/PictureFetcher.h"

#include "core/WorkerThread.h"
#include "core/twshared/TwUserInterfaceThread.h"
#include "imaging/ImgUtils.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace {

struct TFetchJob {
  uint64_t Ticket = 0;
  QString FileName;
  int32_t Rotation = 0;
  QSize Size;
};

} // namespace

// What the window and its worker share; the worker keeps it alive, so it
// never reaches a window that is gone.
struct TPictureFetcherCore {
  std::mutex Lock; // everything below but the decode
  std::condition_variable Changed;
  TPictureFetcher *Receiver = nullptr; // null once the window's fetcher is gone
  TPictureFetcher::TDecode Decode;
  // Room for one job: a newer request takes the place of one still waiting.
  std::optional<TFetchJob> Next;
  uint64_t Current = 0; // the ticket being decoded, 0 when idle
  bool Ended = false;   // the worker has left its loop
  // Read by the decode between rows: set to give up the current picture.
  std::atomic<bool> Abandon{false};
  TWorkerThread Thread; // last: joined first

  // Posts a report to the window's thread; under Lock.
  void Post(TPictureFetcher::TResult aResult)
  {
    if (!Receiver)
      return;
    TPictureFetcher *r = Receiver;
    // Queued even when posted from the fetcher's own thread, so the callback never runs inside
    // Fetch or Abandon, nor under Lock. Receiver is cleared under the same Lock, so r is alive
    // here; Qt drops the call if r is destroyed before it is delivered.
    QMetaObject::invokeMethod(
        r, [r, aResult]() mutable { r->Answered(aResult); }, Qt::QueuedConnection);
  }
  void Run();
  TPictureFetcher::TResult DecodeOne(const TFetchJob &aJob);
};

namespace {

// The workers whose window has gone, until they are joined.
struct TEndedWorkers {
  std::mutex Lock;
  std::vector<std::shared_ptr<TPictureFetcherCore>> Cores;
  ~TEndedWorkers() { TPictureFetcher::JoinEndedWorkers(); }
};

TEndedWorkers &EndedWorkers()
{
  static TEndedWorkers lWorkers;
  return lWorkers;
}

// Joins the workers that have ended; never waits.
void ReapEndedWorkers()
{
  std::vector<std::shared_ptr<TPictureFetcherCore>> lEnded;
  {
    std::lock_guard<std::mutex> lGuard(EndedWorkers().Lock);
    auto &c = EndedWorkers().Cores;
    // Moves the running workers to the front and the ended ones to the tail, which is then taken
    // off the list.
    const auto lDone = std::stable_partition(c.begin(), c.end(), [](const auto &aCore) {
      std::lock_guard<std::mutex> lCore(aCore->Lock);
      return !aCore->Ended;
    });
    // These copies keep each core alive until its thread is joined, which happens after the list's
    // lock is released.
    lEnded.assign(lDone, c.end());
    c.erase(lDone, c.end());
  }
  for (auto &c : lEnded)
    c->Thread.Join();
}

} // namespace

void TPictureFetcherCore::Run()
{
  std::unique_lock<std::mutex> lGuard(Lock);
  for (;;) {
    // A missing receiver is tested first, so a worker whose fetcher has gone leaves without
    // starting another job.
    Changed.wait(lGuard, [this] { return !Receiver || Next; });
    if (!Receiver)
      break;
    const TFetchJob lJob = *Next;
    Next.reset();
    Current = lJob.Ticket;
    // Cleared in the same locked stretch that sets Current, so a stop meant for the previous
    // picture cannot carry over to this one.
    Abandon = false;
    lGuard.unlock();
    TPictureFetcher::TResult lResult;
    {
      // Each picture is stopped on its own.
      const TWorkStopScope lStop(Abandon);
      lResult = DecodeOne(lJob);
    }
    lGuard.lock();
    // From here Abandon no longer finds the ticket, so the answer posted next is its only one.
    Current = 0;
    Post(std::move(lResult));
  }
  Ended = true;
}

TPictureFetcher::TResult TPictureFetcherCore::DecodeOne(const TFetchJob &aJob)
{
  TPictureFetcher::TResult r;
  r.Ticket = aJob.Ticket;
  r.FileName = aJob.FileName;
  r.Rotation = aJob.Rotation;
  // Taken before the decode, so that a file changed meanwhile does not get a later stamp than the
  // bytes read first.
  r.Stamp = FileStamp(aJob.FileName);
  try {
    Decode(r.Bitmap, aJob.FileName, aJob.Rotation, aJob.Size);
  } catch (const EWorkStopped &) {
    r.Stopped = true;
  } catch (...) {
    // Nothing may escape: an exception leaving the thread's function would end the process.
    r.Error = ExceptionText(std::current_exception());
  }
  // A decode that was given up may have ended otherwise meanwhile.
  if (Abandon) {
    r.Stopped = true;
    r.Error.clear();
  }
  // Drops rows already decoded, so that a stopped result never carries half a picture.
  if (r.Stopped)
    r.Bitmap = TBitmap32();
  return r;
}

TPictureFetcher::TPictureFetcher(TDecode aDecode, TDone aDone)
    : fCore(std::make_shared<TPictureFetcherCore>()), fDone(std::move(aDone))
{
  ReapEndedWorkers();
  static bool sQuitHooked = false;
  // Hooked once per process; without an application object yet, a later fetcher tries again.
  if (!sQuitHooked && QCoreApplication::instance()) {
    sQuitHooked = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { JoinEndedWorkers(); });
  }
  fCore->Receiver = this;
  fCore->Decode = std::move(aDecode);
  // The thread gets a plain pointer. The core stays alive through the fetcher's share and then the
  // list's, until the join.
  TPictureFetcherCore *c = fCore.get();
  fCore->Thread.Start([c] { c->Run(); });
}

// Clearing the receiver ends the worker's loop, and Abandon cuts short a decode under way; jobs
// still open get no answer. The core's lock is released before the list's is taken, because the
// other functions take them in the order list, then core.
TPictureFetcher::~TPictureFetcher()
{
  {
    std::lock_guard<std::mutex> lGuard(fCore->Lock);
    fCore->Receiver = nullptr;
    fCore->Next.reset();
    fCore->Abandon = true;
  }
  fCore->Changed.notify_all();
  std::lock_guard<std::mutex> lGuard(EndedWorkers().Lock);
  EndedWorkers().Cores.push_back(std::move(fCore));
}

// The size is ignored, so the one given to Fetch has no effect with this decode.
void TPictureFetcher::DecodeWhole(TBitmap32 &aBitmap, const QString &aFileName, int32_t aRotation, QSize)
{
  LoadImage32(aBitmap, aFileName, aRotation, 0, 0);
}

uint64_t TPictureFetcher::Fetch(const QString &aFileName, int32_t aRotation, QSize aSize)
{
  // Shared by all fetchers and starting at 1, which leaves 0 free to mean no ticket.
  static uint64_t sTickets = 0;
  const uint64_t lTicket = ++sTickets;
  {
    std::lock_guard<std::mutex> lGuard(fCore->Lock);
    // The job pushed out is answered as stopped, so its ticket does not stay open. With 1 decoding
    // and 2 waiting, a new request 3 stops 2, while 1 runs on.
    if (fCore->Next) {
      TResult lReplaced;
      lReplaced.Ticket = fCore->Next->Ticket;
      lReplaced.FileName = fCore->Next->FileName;
      lReplaced.Rotation = fCore->Next->Rotation;
      lReplaced.Stopped = true;
      fCore->Post(std::move(lReplaced));
    }
    fCore->Next = TFetchJob{lTicket, aFileName, aRotation, aSize};
  }
  // Changed without Lock, so Fetch belongs on the fetcher's own thread, where Answered counts down
  // again.
  ++fOutstanding;
  fCore->Changed.notify_all();
  return lTicket;
}

// A job being decoded is only flagged, and the worker answers it; a waiting one is answered here.
// A ticket already answered matches neither and is ignored.
void TPictureFetcher::Abandon(uint64_t aTicket)
{
  std::lock_guard<std::mutex> lGuard(fCore->Lock);
  if (fCore->Current == aTicket)
    fCore->Abandon = true;
  else if (fCore->Next && fCore->Next->Ticket == aTicket) {
    TResult lStopped;
    lStopped.Ticket = aTicket;
    lStopped.FileName = fCore->Next->FileName;
    lStopped.Rotation = fCore->Next->Rotation;
    lStopped.Stopped = true;
    fCore->Next.reset();
    fCore->Post(std::move(lStopped));
  }
}

void TPictureFetcher::AbandonAll()
{
  uint64_t lCurrent = 0, lNext = 0;
  {
    std::lock_guard<std::mutex> lGuard(fCore->Lock);
    lCurrent = fCore->Current;
    lNext = fCore->Next ? fCore->Next->Ticket : 0;
  }
  // Abandon takes the lock itself, so it is called after the lock above is released. The waiting
  // job goes first, or the worker could start it once the current one stops.
  for (const uint64_t t : {lNext, lCurrent})
    if (t)
      Abandon(t);
}

void TPictureFetcher::Answered(TResult &aResult)
{
  --fOutstanding;
  if (fDone)
    fDone(aResult);
}

void TPictureFetcher::JoinEndedWorkers()
{
  // Lists the threads still in their loop; those that have left it are joined by the call below.
  WaitRefusingUserInterfaceCalls([] {
    std::vector<std::thread::id> lRunning;
    std::lock_guard<std::mutex> lGuard(EndedWorkers().Lock);
    for (const auto &c : EndedWorkers().Cores) {
      std::lock_guard<std::mutex> lCore(c->Lock);
      if (!c->Ended)
        lRunning.push_back(c->Thread.Id());
    }
    return lRunning;
  });
  ReapEndedWorkers();
}
