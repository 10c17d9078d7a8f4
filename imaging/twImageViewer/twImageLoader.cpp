#include "imaging/twImageViewer/twImageLoader.h"

#include "core/KelnoErrors.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwUserInterfaceThread.h"
#include "database/ThumbnailBmp.h"
#include "imaging/ImgUtils.h"
#include "imaging/twImageViewer/twImageViewerBase.h"
#include "imaging/twImageViewer/twThumbnailReduce.h"

#include <QCoreApplication>
#include <QPalette>
#include <QThread>
#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kThumbnailMinSize = 350;
// Reports posted and not yet served that make workers wait before their
// next picture: when the user-interface thread falls behind, what they
// carry would pile up in memory.
constexpr int kMaxUnservedReports = 16;

// Every worker ever started, until it has been joined.
struct TThreadRegistry {
  std::mutex Lock;
  std::vector<std::shared_ptr<TThreadLoad>> Threads;
  ~TThreadRegistry() { TImageLoader::JoinAllThreads(); }
};

TThreadRegistry &Registry()
{
  static TThreadRegistry lRegistry;
  return lRegistry;
}

} // namespace

// What the loader and its workers share; workers keep it alive, so they
// never reach a loader that is gone.
struct TImageLoaderCore {
  std::mutex Lock; // the list lock: everything below
  TLoadActions Actions;
  std::vector<TThreadLoad *> Threads; // the running pool (the registry owns them)
  TImageLoader *Receiver = nullptr;   // null once the loader is gone
  int UnservedReports = 0;
  TBitmap32 FolderBitmap; // the viewer's, as the pool started
  uint32_t IconBackground = 0xFFF0F0F0;
  TThumbnailFit Fit; // the viewer's, as the pool started or it last changed
  TImageLoader::TLoadBody Body;
  // Rung by new actions, finished movies and stops.
  TWorkerWakeUp Wake;

  bool AllThreadsWaiting() const
  {
    return std::all_of(Threads.begin(), Threads.end(),
                       [](const TThreadLoad *t) { return t->LoadAction.LoadType == ltWaiting; });
  }
  void StopThreads()
  {
    for (auto t = Threads.rbegin(); t != Threads.rend(); ++t)
      (*t)->fTerminated = true;
    Threads.clear();
    Actions.WorkersStopped();
    Wake.Notify();
  }
  // Posts a report to the user-interface thread.
  void Post(std::function<void()> aCall)
  {
    if (Receiver)
      QMetaObject::invokeMethod(Receiver, std::move(aCall), Qt::QueuedConnection);
  }
  // Every worker is idle: the pool ends and says so after its reports.
  void FinishPool(uint64_t aGeneration)
  {
    StopThreads();
    Post([r = Receiver, aGeneration] { r->OnFinishedActions(aGeneration); });
  }
};

// ---- TImageLoader

TImageLoader::TImageLoader(TtwImageViewerBase &aViewer)
    : ProcessorCount(QThread::idealThreadCount()), ftwImageViewer(aViewer), fCore(std::make_shared<TImageLoaderCore>())
{
  fCore->Receiver = this;
  static bool sQuitHooked = false;
  if (!sQuitHooked && QCoreApplication::instance()) {
    sQuitHooked = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { JoinAllThreads(); });
  }
}

TImageLoader::~TImageLoader()
{
  std::lock_guard<std::mutex> lGuard(fCore->Lock);
  fCore->Receiver = nullptr;
  fCore->StopThreads();
  fCore->Actions.Clear();
}

void TImageLoader::Add(int32_t aID, bool aIsFolder, const QString &aFilename, int32_t aWidth, int32_t aHeight,
                       int32_t aRotation, TLoadActionType aLoadType, const QString &aCacheFile, bool aFirst)
{
  std::lock_guard<std::mutex> lGuard(fCore->Lock);
  fCore->Actions.Add(aID, aIsFolder, aFilename, aWidth, aHeight, aRotation, aLoadType, aCacheFile, aFirst);
  fCore->Wake.Notify();
}

void TImageLoader::ClearLoadActions()
{
  std::lock_guard<std::mutex> lGuard(fCore->Lock);
  fCore->Actions.Clear();
}

int TImageLoader::QueuedCount() const
{
  std::lock_guard<std::mutex> lGuard(fCore->Lock);
  return fCore->Actions.Count();
}

void TImageLoader::Execute()
{
  ReapEndedThreads();
  std::unique_lock<std::mutex> lGuard(fCore->Lock);
  // Workers of an earlier pool would report the new actions as old ones.
  fCore->StopThreads();
  ++fGeneration;
  fCreatedThreads = 0;
  const int n = fCore->Actions.Count();
  if (n == 0) {
    lGuard.unlock();
    ftwImageViewer.LoadingCompleted();
    return;
  }
  fCore->FolderBitmap = ftwImageViewer.FolderBitmap();
  fCore->IconBackground = ftwImageViewer.palette().color(QPalette::Button).rgba();
  fCore->Fit = ftwImageViewer.ThumbnailFit();
  fThreadCount = ProcessorCount;
  // Half the workers at most load costly pictures, so that ordinary ones
  // added meanwhile (read back for cells in view) find one free.
  fCore->Actions.SetCostlyLanes(fThreadCount / 2);
  const int lCount = std::max(1, std::min(n, fThreadCount));
  for (int i = 1; i <= lCount; ++i) {
    auto lThread = std::make_shared<TThreadLoad>(fCore, i, fGeneration);
    {
      std::lock_guard<std::mutex> lRegistry(Registry().Lock);
      Registry().Threads.push_back(lThread);
    }
    fCore->Threads.push_back(lThread.get());
    lThread->Start();
    ++fCreatedThreads;
  }
}

bool TImageLoader::Active() const
{
  std::lock_guard<std::mutex> lGuard(fCore->Lock);
  return !fCore->Threads.empty();
}

void TImageLoader::FitChanged()
{
  const TThumbnailFit lFit = ftwImageViewer.ThumbnailFit();
  std::lock_guard<std::mutex> lGuard(fCore->Lock);
  fCore->Fit = lFit;
}

int TImageLoader::LiveThreadCount() const
{
  std::lock_guard<std::mutex> lGuard(fCore->Lock);
  return int(fCore->Threads.size());
}

void TImageLoader::TerminateAllThreads()
{
  {
    std::lock_guard<std::mutex> lGuard(fCore->Lock);
    fCore->StopThreads();
  }
  ++fGeneration;
  ftwImageViewer.LoadingCompleted();
}

void TImageLoader::SetLoadBody(TLoadBody aBody)
{
  std::lock_guard<std::mutex> lGuard(fCore->Lock);
  fCore->Body = std::move(aBody);
}

void TImageLoader::OnFinishedActions(uint64_t aGeneration)
{
  if (aGeneration != fGeneration)
    return;
  ++fGeneration;
  RunGuarded([this] { ftwImageViewer.LoadingCompleted(); });
}

void TImageLoader::Deliver(uint64_t aGeneration, const std::function<void(TtwImageViewerBase &)> &aReport)
{
  if (aGeneration == fGeneration)
    RunGuarded([&] { aReport(ftwImageViewer); });
}

void TImageLoader::ReapEndedThreads()
{
  std::vector<std::shared_ptr<TThreadLoad>> lEnded;
  {
    std::lock_guard<std::mutex> lGuard(Registry().Lock);
    auto &lThreads = Registry().Threads;
    const auto lDone = std::stable_partition(lThreads.begin(), lThreads.end(), [](const auto &t) { return !t->fDone; });
    lEnded.assign(lDone, lThreads.end());
    lThreads.erase(lDone, lThreads.end());
  }
  for (auto &t : lEnded)
    t->fThread.Join();
}

void TImageLoader::JoinAllThreads()
{
  WaitRefusingUserInterfaceCalls([] {
    std::vector<std::shared_ptr<TThreadLoad>> lThreads;
    {
      std::lock_guard<std::mutex> lGuard(Registry().Lock);
      lThreads = Registry().Threads;
    }
    std::vector<std::thread::id> lRunning;
    for (auto &t : lThreads) {
      {
        // The whole pool stops, so its loader no longer lists workers freed here.
        std::lock_guard<std::mutex> lCore(t->fCore->Lock);
        t->fCore->StopThreads();
      }
      std::lock_guard<std::mutex> lGuard(Registry().Lock);
      if (!t->fDone)
        lRunning.push_back(t->fThread.Id());
    }
    return lRunning;
  });
  ReapEndedThreads();
}

// ---- TThreadLoad

TThreadLoad::TThreadLoad(std::shared_ptr<TImageLoaderCore> aCore, int32_t aThreadID, uint64_t aGeneration)
    : ID(aThreadID), fCore(std::move(aCore)), fGeneration(aGeneration)
{
}

TThreadLoad::~TThreadLoad() = default;

void TThreadLoad::Start()
{
  fThread.Start([this] { Execute(); });
}

bool TThreadLoad::Terminated() const
{
  std::lock_guard<std::mutex> lGuard(fCore->Lock);
  return fTerminated;
}

void TThreadLoad::Execute()
{
  // A stopped worker gives up the picture it is decoding.
  const TWorkStopScope lStop(fTerminated);
  try {
    Loop();
  } catch (...) {
    if (!Terminated()) {
      LoadAction.LastError = WorkerErrorText(std::current_exception());
      Sync_Exception();
    }
  }
  OnThreadDone();
  std::lock_guard<std::mutex> lGuard(Registry().Lock);
  fDone = true;
}

void TThreadLoad::Loop()
{
  Sync_GetNextLoadItem();
  while (!Terminated()) {
    if (Sync_Measured()) {
      if (LoadAction.LoadType == ltFullImage || LoadAction.LoadType == ltThumbnail)
        LoadImage();
      if (Terminated())
        return;
      Sync_ActionCompleted();
      fCore->Wake.WaitWhile([this] {
        std::lock_guard<std::mutex> lGuard(fCore->Lock);
        return !fTerminated && fCore->UnservedReports >= kMaxUnservedReports;
      });
    }
    const bool lTaken = fCore->Wake.NextAction(
        [this] {
          Sync_GetNextLoadItem();
          return LoadAction.LoadType != ltWaiting;
        },
        [this] { return !Terminated(); });
    if (!lTaken)
      return;
  }
}

void TThreadLoad::Sync_GetNextLoadItem()
{
  std::lock_guard<std::mutex> lGuard(fCore->Lock);
  if (fTerminated)
    return;
  fCore->Actions.GetNextAction(LoadAction);
  if (LoadAction.LoadType == ltWaiting && fCore->AllThreadsWaiting())
    fCore->FinishPool(fGeneration);
}

bool TThreadLoad::Sync_Measured()
{
  if (LoadAction.Width < 1 || LoadAction.Height < 1)
    GetImageSize(LoadAction.Filename, LoadAction.Rotation, LoadAction.Height, LoadAction.Width);
  std::lock_guard<std::mutex> lGuard(fCore->Lock);
  return !fTerminated && fCore->Actions.Measured(LoadAction);
}

void TThreadLoad::Sync_ActionCompleted()
{
  std::lock_guard<std::mutex> lGuard(fCore->Lock);
  if (fTerminated)
    return;
  fCore->Actions.ActionCompleted(LoadAction);
  // A finished movie lets the next one go.
  fCore->Wake.Notify();
}

void TThreadLoad::LoadImage()
{
  TImageLoader::TLoadBody lBody;
  {
    std::lock_guard<std::mutex> lGuard(fCore->Lock);
    lBody = fCore->Body;
  }
  if (LoadCachedThumbnail()) {
    Sync_OnImageLoaded(true);
    return;
  }
  try {
    TBitmapLock lLock(fBitmap32);
    if (lBody) {
      lBody(*this);
    } else if (LoadAction.IsFolder) {
      std::lock_guard<std::mutex> lGuard(fCore->Lock);
      fBitmap32.Assign(fCore->FolderBitmap);
    } else if (IsHTMLImageFile(LoadAction.Filename)) {
      LoadHTMLImage32(fBitmap32, LoadAction.Filename, LoadAction.Rotation);
    } else {
      LoadImage32(fBitmap32, LoadAction.Filename, LoadAction.Rotation, kThumbnailMinSize, kThumbnailMinSize);
    }
    if (fBitmap32.Width() < 1 || fBitmap32.Height() < 1)
      throw std::runtime_error("Illegal image size " + std::to_string(fBitmap32.Width()) + "x"
                               + std::to_string(fBitmap32.Height()));
    if (LoadAction.LoadType == ltThumbnail)
      ReduceToLoaderThumbnail(fBitmap32);
  } catch (const EWorkStopped &) {
    return; // nothing to show or to keep
  } catch (...) {
    LoadAction.LastError = QStringLiteral("Error loading image: ") + ExceptionText(std::current_exception());
    FileIcon();
  }
  Sync_OnImageLoaded(LoadAction.LoadType == ltThumbnail);
}

bool TThreadLoad::LoadCachedThumbnail()
{
  if (LoadAction.CacheFile.isEmpty() || LoadAction.LoadType != ltThumbnail)
    return false;
  QImage lImage = LoadThumbnailBmp(LoadAction.CacheFile);
  if (lImage.isNull()) {
    // Gone or damaged since the lookup: the picture itself is loaded, and
    // its thumbnail stored again by the owner.
    LoadAction.CacheFile.clear();
    return false;
  }
  TBitmapLock lLock(fBitmap32);
  fBitmap32.TakeImage(std::move(lImage));
  return true;
}

void TThreadLoad::FileIcon()
{
  uint32_t lBackground;
  {
    std::lock_guard<std::mutex> lGuard(fCore->Lock);
    lBackground = fCore->IconBackground;
  }
  TBitmapLock lLock(fBitmap32);
  QImage lIcon;
  GetFileIcon32(LoadAction.Filename, lIcon, lBackground);
  fBitmap32.TakeImage(std::move(lIcon));
}

void TThreadLoad::Sync_OnImageLoaded(bool aThumbnail)
{
  TThumbnailFit lFit;
  {
    std::lock_guard<std::mutex> lGuard(fCore->Lock);
    lFit = fCore->Fit;
  }
  // Scaled here for drawing: the grid's paint then only copies pixels.
  auto lPaint = std::make_shared<QImage>();
  if (aThumbnail && lFit.Known() && !fBitmap32.Empty())
    *lPaint = ThumbnailPaintImage(std::as_const(fBitmap32).Image(),
                                  lFit.DrawnSize(fBitmap32.Width(), fBitmap32.Height()), false, lFit.Scale);
  auto lBitmap = std::make_shared<TBitmap32>(std::move(fBitmap32));
  fBitmap32 = TBitmap32();
  const TLoadAction a = LoadAction;
  std::lock_guard<std::mutex> lGuard(fCore->Lock);
  if (fTerminated)
    return;
  TImageLoader *r = fCore->Receiver;
  if (!r)
    return;
  ++fCore->UnservedReports;
  fCore->Post([r, c = fCore, g = fGeneration, a, lBitmap, lPaint, aThumbnail] {
    {
      std::lock_guard<std::mutex> lGuard(c->Lock);
      --c->UnservedReports;
    }
    c->Wake.Notify();
    r->Deliver(g, [&](TtwImageViewerBase &v) {
      if (aThumbnail && !a.CacheFile.isEmpty())
        v.CachedThumbnailAvailable(a.ID, *lBitmap, a.Width, a.Height);
      else if (aThumbnail)
        v.ThumbnailAvailable(a.ID, a.LastError, *lBitmap, a.Width, a.Height);
      else
        v.FullImageAvailable(a.ID, *lBitmap);
      if (!lPaint->isNull())
        v.ThumbnailPaintImageAvailable(a.ID, *lPaint);
    });
  });
}

void TThreadLoad::Sync_Exception()
{
  const QString lWhat = LoadAction.LoadType == ltFullImage ? QStringLiteral("Unable to load image  for ")
                                                           : QStringLiteral("Unable to create thumbnail  for ");
  const QString lMessage =
      lWhat + QLatin1Char('"') + LoadAction.Filename + QStringLiteral("\". ") + LoadAction.LastError;
  try {
    FileIcon();
  } catch (...) {
  }
  if (fBitmap32.Empty())
    fBitmap32.SetSize(1, 1);
  LoadAction.LastError = lMessage;
  LoadAction.CacheFile.clear(); // a failure, whatever was read
  Sync_OnImageLoaded(true);
}

void TThreadLoad::OnThreadDone()
{
  std::lock_guard<std::mutex> lGuard(fCore->Lock);
  if (fTerminated)
    return;
  // Ended by an error of its own: the others go on without it, and without
  // waiting for what it was loading.
  fTerminated = true;
  fCore->Actions.ActionCompleted(LoadAction);
  auto &lThreads = fCore->Threads;
  lThreads.erase(std::remove(lThreads.begin(), lThreads.end(), this), lThreads.end());
  if (fCore->AllThreadsWaiting())
    fCore->FinishPool(fGeneration);
}
