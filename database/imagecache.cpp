#include "database/imagecache.h"

#include "core/KelnoErrors.h"
#include "core/WorkerThread.h"
#include "core/twshared/TwFileUtils.h"
#include "imaging/ImgUtils.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>

// ---- entries

void TCacheItem::Assign(const TCacheItem &aSource)
{
  Bitmap = aSource.Bitmap;
  FileName = aSource.FileName;
  Rotation = aSource.Rotation;
  Status = aSource.Status;
}

void TCacheItem::Clear()
{
  Bitmap = TBitmap32();
  FileName.clear();
  Rotation = 0;
  Status = csInQueue;
}

TCacheItem &TCacheItems::AddItem(const QString &aFileName, int32_t aRotation)
{
  auto lItem = std::make_unique<TCacheItem>();
  lItem->FileName = aFileName;
  lItem->Rotation = aRotation;
  fItems.push_back(std::move(lItem));
  return *fItems.back();
}

void TCacheItems::Delete(int aIndex)
{
  fItems.at(size_t(aIndex))->Status = csCancelled;
  fItems.erase(fItems.begin() + aIndex);
}

void TCacheItems::Clear()
{
  while (!fItems.empty())
    fItems.pop_back();
}

int TCacheItems::IndexOf(const QString &aFileName) const
{
  for (size_t i = 0; i < fItems.size(); ++i)
    if (fItems[i]->FileName == aFileName)
      return int(i);
  return -1;
}

// ---- the loader thread

class TImageCacheLoadThread : public QThread {
public:
  TImageCacheLoadThread(TImageCache *aOwner, TImageCacheLoader aLoader) : fOwner(aOwner), fLoader(std::move(aLoader)) {}

  void Stop()
  {
    {
      std::lock_guard lLock(fMutex);
      fStop = true;
    }
    fWake.notify_all();
  }
  void Wake() { fWake.notify_all(); }

protected:
  void run() override
  {
    // Closing the viewer gives up the picture being decoded.
    const TWorkStopScope lStop(fStop);
    while (!Stopped()) {
      fFileName.clear();
      fRotation = 0;
      if (!Sync([this] {
            fOwner->GetNextCacheItem(fFileName, fRotation);
            fScreen = fOwner->ScreenSize();
          }))
        return;
      if (fFileName.isEmpty()) {
        std::unique_lock lLock(fMutex);
        fWake.wait_for(lLock, std::chrono::milliseconds(100), [this] { return fStop.load(); });
      } else {
        LoadImage();
      }
    }
  }

private:
  bool Stopped() const { return fStop; }

  // Runs aBody on the owner's thread and waits; false once told to stop, as
  // the owner may then be going away.
  template <typename F> bool Sync(F aBody)
  {
    if (Stopped())
      return false;
    QMetaObject::invokeMethod(fOwner, aBody, Qt::BlockingQueuedConnection);
    return true;
  }

  void LoadImage()
  {
    TBitmap32 lBitmap;
    QString lError;
    try {
      fLoader(lBitmap, fFileName, fRotation, fScreen);
      if (lBitmap.Width() <= 0 || lBitmap.Height() <= 0)
        InternalError(QStringLiteral("Illegal image size"));
    } catch (const std::exception &e) {
      lError = QString::fromUtf8(e.what());
    } catch (...) {
      // Nothing may leave the thread.
      lError = QStringLiteral("Unknown error");
    }
    Sync([&] { fOwner->OnCompleted(fFileName, lBitmap, lError); });
  }

  TImageCache *fOwner;
  TImageCacheLoader fLoader;
  QString fFileName; // the picture being loaded, empty when idle
  int32_t fRotation = 0;
  QSize fScreen;
  std::mutex fMutex;
  std::condition_variable fWake;
  std::atomic<bool> fStop{false}; // set under fMutex, so a waiting loader never misses it
};

void ImageCacheDefaultLoader(TBitmap32 &aBitmap, const QString &aFileName, int32_t aRotation, QSize aScreen)
{
  if (IsHTMLImageFile(aFileName)) {
    LoadHTMLImage32(aBitmap, aFileName, aRotation); // hands itself to the user-interface thread
    return;
  }
  // The picture fitted into the screen is the least the decode must give.
  int lHeight = 0, lWidth = 0, lMinHeight = 0, lMinWidth = 0;
  if (!aScreen.isEmpty())
    GetImageSize(aFileName, aRotation, lHeight, lWidth);
  if (lHeight > 0 && lWidth > 0) {
    const double lScale = std::min({1.0, double(aScreen.width()) / lWidth, double(aScreen.height()) / lHeight});
    lMinWidth = std::max(1, int(std::ceil(lWidth * lScale)));
    lMinHeight = std::max(1, int(std::ceil(lHeight * lScale)));
  }
  LoadImage32(aBitmap, aFileName, aRotation, lMinHeight, lMinWidth);
  // The decoder reduces by halves only: the rest brings it down to the
  // screen, so that stepping copies and paints no more than that.
  if (lMinWidth > 0 && aBitmap.Width() > lMinWidth && aBitmap.Height() > lMinHeight) {
    QImage lFitted = aBitmap.Image().scaled(lMinWidth, lMinHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    aBitmap.TakeImage(std::move(lFitted));
  }
}

// ---- the cache

TImageCache::TImageCache(TImageCacheLoader aLoader)
{
  fThreadLoadImage =
      std::make_unique<TImageCacheLoadThread>(this, aLoader ? std::move(aLoader) : ImageCacheDefaultLoader);
  fThreadLoadImage->start();
}

TImageCache::~TImageCache()
{
  *fAlive = false;
  Cancel();
  fThreadLoadImage->Stop();
  // The loader may be inside a blocking call onto this thread: serve it.
  while (!fThreadLoadImage->wait(10)) {
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall); // web pages
  }
  fThreadLoadImage.reset();
  if (OnCacheLoaded)
    OnCacheLoaded(this, fCacheItems.Count() > 0 ? &fCacheItems.Items(0) : nullptr);
  fCacheItems.Clear();
}

void TImageCache::WakeLoader()
{
  if (fThreadLoadImage)
    fThreadLoadImage->Wake();
}

TCacheItem *TImageCache::Find(const QString &aFullFileName)
{
  const int i = fCacheItems.IndexOf(aFullFileName);
  return i < 0 ? nullptr : &fCacheItems.Items(i);
}

TCacheItem *TImageCache::FindInQueue()
{
  for (int i = 0; i < fCacheItems.Count(); ++i)
    if (fCacheItems.Items(i).Status == csInQueue)
      return &fCacheItems.Items(i);
  return nullptr;
}

void TImageCache::LoadIntoCache(const std::vector<TCacheFiles> &aCacheFiles)
{
  const auto lWanted = [&aCacheFiles](const QString &aName) {
    for (const TCacheFiles &f : aCacheFiles)
      if (f.FileName == aName)
        return true;
    return false;
  };
  for (int i = fCacheItems.Count() - 1; i >= 0; --i)
    if (!lWanted(fCacheItems.Items(i).FileName))
      fCacheItems.Delete(i);
  for (const TCacheFiles &f : aCacheFiles)
    if (!Find(f.FileName))
      fCacheItems.AddItem(f.FileName, f.Rotation);
  WakeLoader();
}

bool TImageCache::LoadFrom(const QString &aFullFileName, TBitmap32 &aBitmap, QString &aErrorText)
{
  aErrorText.clear();
  TCacheItem *lItem = Find(aFullFileName);
  if (!lItem)
    return false;
  const std::shared_ptr<bool> lAlive = fAlive;
  fWaitingforCache = true;
  while (!fCancelled && (lItem->Status == csInQueue || lItem->Status == csLoading)) {
    // Sleeps until an event arrives: the loader's calls are events too.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!*lAlive)
      return false; // the cache went away during the events
    lItem = Find(aFullFileName);
    if (!lItem) {
      fWaitingforCache = false;
      return false;
    }
  }
  fWaitingforCache = false;
  if (lItem->Status == csError)
    aErrorText = lItem->Error;
  else
    aBitmap = lItem->Bitmap;
  return true;
}

bool TImageCache::SaveTo(const QString &aFullFileName, int32_t aRotation, const TBitmap32 &aBitmap)
{
  TCacheItem *lItem = Find(aFullFileName);
  if (!lItem)
    lItem = &fCacheItems.AddItem(aFullFileName, aRotation);
  lItem->Rotation = aRotation;
  lItem->Bitmap = aBitmap;
  lItem->Error.clear();
  lItem->Status = csInCache;
  return false;
}

void TImageCache::Rotate(const QString &aFullFileName, int32_t aRotation)
{
  if (aRotation == 0)
    return;
  TCacheItem *lItem = Find(aFullFileName);
  if (!lItem)
    return;
  if (aRotation != 9000 && aRotation != 18000 && aRotation != 27000)
    InternalError(QStringLiteral("Illegal rotation angle %1 in RotateLoadedImage.Rotate ").arg(aRotation));
  if (lItem->Status == csInQueue || lItem->Status == csLoading) {
    // Not decoded yet: load it turned, and drop a load already under way.
    lItem->Rotation = (lItem->Rotation + aRotation) % 36000;
    lItem->Status = csInQueue;
    WakeLoader();
    return;
  }
  RotateBitmap32(lItem->Bitmap, aRotation);
}

void TImageCache::GetNextCacheItem(QString &aFileName, int32_t &aRotation)
{
  if (TCacheItem *lItem = FindInQueue()) {
    lItem->Status = csLoading;
    aFileName = lItem->FileName;
    aRotation = lItem->Rotation;
  }
}

void TImageCache::OnCompleted(const QString &aFileName, TBitmap32 &aBitmap, const QString &aError)
{
  TCacheItem *lItem = Find(aFileName);
  // Only the load the entry waits for counts: the viewer may have stored or
  // turned its own picture meanwhile, or the entry may be a new one.
  if (!lItem || lItem->Status != csLoading)
    return;
  if (!aError.isEmpty()) {
    lItem->Bitmap = TBitmap32();
    lItem->Status = csError;
    lItem->Error = aError;
  } else {
    lItem->Bitmap.SwapPixels(aBitmap);
    lItem->Status = csInCache;
  }
}

void TImageCache::Clear()
{
  fCacheItems.Clear();
}

void TImageCache::Cancel()
{
  // A LoadFrom can only be waiting below us on this very thread, inside its
  // own event processing: it notices the cancel when the events return, so
  // waiting for it here would never end.
  fCancelled = true;
}
