/*
 * Holds decoded pictures for a viewer and reads ahead the ones it names. LoadIntoCache sets the
 * wanted files, Dispatch hands one at a time to the fetcher, and FetchDone stores the result,
 * starts the next and tells the owner. An entry goes from csInQueue to csLoading and ends as
 * csInCache or csError; a stale, turned or interrupted one returns to the queue. Tickets tie a
 * result to the request that still waits for it, so late results are dropped. A full-size request
 * goes before the queue and never enters the entries.
 */
#include "database/imagecache.h"

#include "core/KelnoErrors.h"
#include "core/twshared/TwFileUtils.h"
#include "imaging/ImgUtils.h"

#include <algorithm>
#include <cmath>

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

// Entries are held by pointer, so the returned reference stays valid when the list grows, until
// the entry is deleted.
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

// An empty screen size leaves the minimum at 0, and the picture is then not scaled down here.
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
    // The cap of 1.0 keeps small pictures from being enlarged. A picture of 4000 by 3000 on a
    // screen of 2000 by 1125 has the factors 0.5 and 0.375; the smaller one wins and gives 1500 by
    // 1125.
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

namespace {

// The picture decoded for an entry, checked as the viewer needs it.
TPictureFetcher::TDecode CheckedLoader(TImageCacheLoader aLoader)
{
  // A loader that comes back with an empty picture and no error of its own is caught here, before
  // the picture can count as loaded.
  return [aLoader](TBitmap32 &aBitmap, const QString &aFileName, int32_t aRotation, QSize aSize) {
    aLoader(aBitmap, aFileName, aRotation, aSize);
    if (aBitmap.Width() <= 0 || aBitmap.Height() <= 0)
      InternalError(QStringLiteral("Illegal image size"));
  };
}

} // namespace

TImageCache::TImageCache(TImageCacheLoader aLoader)
    : fFetcher(std::make_unique<TPictureFetcher>(CheckedLoader(aLoader ? std::move(aLoader) : ImageCacheDefaultLoader),
                                                 [this](TPictureFetcher::TResult &r) { FetchDone(r); }))
{
}

TImageCache::~TImageCache()
{
  // Set first, so that a Dispatch from here on starts nothing.
  fCancelled = true;
  fFetcher.reset(); // gives up the decode under way; its result never comes
  if (OnCacheLoaded)
    OnCacheLoaded(this, fCacheItems.Count() > 0 ? &fCacheItems.Items(0) : nullptr);
  // The entries go last, as OnCacheLoaded is handed a pointer to the first of them.
  fCacheItems.Clear();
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

// Tells the fetcher to give up only when the entry is loading. The status is left to the caller,
// which deletes the entry, queues it again or fills it.
void TImageCache::Abandon(TCacheItem &aItem)
{
  if (aItem.Status == csLoading)
    fFetcher->Abandon(aItem.Ticket);
  aItem.Ticket = 0;
}

// Entries still wanted keep their bitmaps and status; only names not in the list are dropped and
// only new ones are added.
void TImageCache::LoadIntoCache(const std::vector<TCacheFiles> &aCacheFiles)
{
  const auto lWanted = [&aCacheFiles](const QString &aName) {
    for (const TCacheFiles &f : aCacheFiles)
      if (f.FileName == aName)
        return true;
    return false;
  };
  // Runs backwards because Delete moves the later entries down by one.
  for (int i = fCacheItems.Count() - 1; i >= 0; --i)
    if (!lWanted(fCacheItems.Items(i).FileName)) {
      Abandon(fCacheItems.Items(i));
      fCacheItems.Delete(i);
    }
  for (const TCacheFiles &f : aCacheFiles)
    if (!Find(f.FileName))
      fCacheItems.AddItem(f.FileName, f.Rotation);
  // The picture wanted now goes before a read-ahead under way.
  fWantedFirst = aCacheFiles.empty() ? QString() : aCacheFiles.front().FileName;
  // The loop above made sure the entry exists. If it is loading or loaded already, nothing is
  // interrupted.
  if (!aCacheFiles.empty() && Find(fWantedFirst)->Status == csInQueue)
    for (int i = 0; i < fCacheItems.Count(); ++i) {
      TCacheItem &lOther = fCacheItems.Items(i);
      if (lOther.Status == csLoading) {
        Abandon(lOther);
        lOther.Status = csInQueue;
      }
    }
  Dispatch();
}

// True means the answer is final, which includes a failed decode: then aErrorText is set and
// aBitmap stays untouched. False means the picture is unknown or not ready yet.
bool TImageCache::LoadFrom(const QString &aFullFileName, TBitmap32 &aBitmap, QString &aErrorText)
{
  aErrorText.clear();
  const TCacheItem *lItem = Find(aFullFileName);
  if (!lItem)
    return false;
  if (lItem->Status == csError) {
    aErrorText = lItem->Error;
    return true;
  }
  if (lItem->Status != csInCache)
    return false;
  aBitmap = lItem->Bitmap;
  return true;
}

bool TImageCache::SaveTo(const QString &aFullFileName, int32_t aRotation, const TBitmap32 &aBitmap)
{
  TCacheItem *lItem = Find(aFullFileName);
  if (!lItem)
    lItem = &fCacheItems.AddItem(aFullFileName, aRotation);
  // A decode under way would otherwise arrive later; with the ticket gone and the status changed,
  // FetchDone ignores it.
  Abandon(*lItem);
  lItem->Rotation = aRotation;
  lItem->Bitmap = aBitmap;
  lItem->Error.clear();
  lItem->Status = csInCache;
  lItem->Stamp = FileStamp(aFullFileName);
  return false;
}

// Compares the file's stamp with the one kept at loading. If they differ, the old picture or error
// is dropped and the file queued again, so a file that failed once gets another try after it
// changes.
bool TImageCache::Current(const QString &aFullFileName)
{
  TCacheItem *lItem = Find(aFullFileName);
  if (!lItem || (lItem->Status != csInCache && lItem->Status != csError))
    return false;
  if (lItem->Stamp == FileStamp(aFullFileName))
    return true;
  lItem->Bitmap = TBitmap32();
  lItem->Error.clear();
  lItem->Status = csInQueue;
  Dispatch();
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
    // Not decoded yet: load it turned, and give up a load already under way.
    Abandon(*lItem);
    // 36000 is a full turn: 27000 plus 18000 gives 45000, which wraps to 9000.
    lItem->Rotation = (lItem->Rotation + aRotation) % 36000;
    lItem->Status = csInQueue;
    Dispatch();
    return;
  }
  RotateBitmap32(lItem->Bitmap, aRotation);
}

// There is one such request at a time, and a new one replaces the last. Ticket 0 marks it as not
// started; if the fetcher is busy, it waits for a later Dispatch.
void TImageCache::LoadFullSize(const QString &aFullFileName, int32_t aRotation, QSize aSize)
{
  CancelFullSize();
  fFullSize = TFullSizeRequest{aFullFileName, aRotation, aSize, 0};
  Dispatch();
}

void TImageCache::CancelFullSize()
{
  if (fFullSize && fFullSize->Ticket)
    fFetcher->Abandon(fFullSize->Ticket);
  fFullSize.reset();
}

// Prefers the picture wanted first, then the first one queued. With nothing queued both arguments
// stay as they were, and Dispatch takes the empty name as nothing to do.
void TImageCache::GetNextCacheItem(QString &aFileName, int32_t &aRotation)
{
  TCacheItem *lItem = Find(fWantedFirst);
  if (!lItem || lItem->Status != csInQueue)
    lItem = FindInQueue();
  if (lItem) {
    lItem->Status = csLoading;
    aFileName = lItem->FileName;
    aRotation = lItem->Rotation;
  }
}

// Called after every change that may leave work waiting or the fetcher free; it does nothing while
// a decode runs.
void TImageCache::Dispatch()
{
  if (fCancelled || !fFetcher->Idle())
    return;
  if (fFullSize && !fFullSize->Ticket) {
    fFullSize->Ticket = fFetcher->Fetch(fFullSize->FileName, fFullSize->Rotation, fFullSize->Size);
    return;
  }
  QString lName;
  int32_t lRotation = 0;
  GetNextCacheItem(lName, lRotation);
  if (!lName.isEmpty())
    Find(lName)->Ticket = fFetcher->Fetch(lName, lRotation, fScreenSize);
}

void TImageCache::FetchDone(TPictureFetcher::TResult &aResult)
{
  if (fFullSize && fFullSize->Ticket == aResult.Ticket) {
    // Copied and reset before the callback, so that the owner can ask for another full-size
    // picture from inside it.
    const TFullSizeRequest lRequest = *fFullSize;
    fFullSize.reset();
    Dispatch();
    if (!aResult.Stopped && OnFullSizeLoaded)
      OnFullSizeLoaded(lRequest.FileName, lRequest.Rotation, aResult.Bitmap, aResult.Error);
    return;
  }
  TCacheItem *lItem = Find(aResult.FileName);
  // Only the load the entry waits for counts: the viewer may have stored or
  // turned its own picture meanwhile, or the entry may be a new one.
  const bool lAwaited = lItem && lItem->Status == csLoading && lItem->Ticket == aResult.Ticket;
  // A stopped decode has no usable result; the entry goes back to the queue for the Dispatch
  // below.
  if (lAwaited && aResult.Stopped)
    lItem->Status = csInQueue;
  else if (lAwaited)
    OnCompleted(aResult);
  // The next decode starts before the owner is told, so read-ahead goes on while it handles this
  // picture.
  Dispatch();
  // Failed loads are reported too, with the entry at csError.
  if (lAwaited && !aResult.Stopped && OnItemLoaded)
    if (TCacheItem *lReady = Find(aResult.FileName))
      OnItemLoaded(*lReady);
}

void TImageCache::OnCompleted(TPictureFetcher::TResult &aResult)
{
  TCacheItem *lItem = Find(aResult.FileName);
  if (!lItem || lItem->Status != csLoading)
    return;
  lItem->Ticket = 0;
  lItem->Stamp = aResult.Stamp;
  if (!aResult.Error.isEmpty()) {
    lItem->Bitmap = TBitmap32();
    lItem->Status = csError;
    lItem->Error = aResult.Error;
  } else {
    // Swapping hands the pixels over without copying them.
    lItem->Bitmap.SwapPixels(aResult.Bitmap);
    lItem->Status = csInCache;
  }
}

// Leaves a full-size request alone; CancelFullSize ends that.
void TImageCache::Clear()
{
  for (int i = 0; i < fCacheItems.Count(); ++i)
    Abandon(fCacheItems.Items(i));
  fCacheItems.Clear();
}

void TImageCache::Forget(const QStringList &aFullFileNames)
{
  for (const QString &lName : aFullFileNames)
    if (const int i = fCacheItems.IndexOf(lName); i >= 0) {
      Abandon(fCacheItems.Items(i));
      fCacheItems.Delete(i);
    }
  // Giving up a load may have freed the fetcher for an entry still queued.
  Dispatch();
}

bool TImageCache::Idle()
{
  // After a cancel, queued entries no longer count, as Dispatch will not start them.
  return fFetcher->Idle() && !fFullSize && (fCancelled || !FindInQueue());
}

void TImageCache::Cancel()
{
  fCancelled = true;
  fFetcher->AbandonAll();
}
