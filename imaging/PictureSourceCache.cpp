/*
 * Holds each announced picture until its counted loads are served. Expect counts the loads and
 * merges their needs, the first Load decodes with fLock released while others of the same key wait
 * on fDecoded, and Take hands the result out and counts down. The table is touched only under
 * fLock.
 */
#include "imaging/PictureSourceCache.h"

#include <algorithm>

TSourceNeed TSourceNeed::Merged(const TSourceNeed &aOther) const
{
  // An empty need is 0 x 0, full size, which nothing can exceed. Otherwise the larger of each side
  // wins: 100 x 200 with 150 x 120 gives 150 x 200.
  if (FullSize() || aOther.FullSize())
    return {};
  return {std::max(MinHeight, aOther.MinHeight), std::max(MinWidth, aOther.MinWidth)};
}

bool TSourceNeed::Covers(const TSourceNeed &aOther) const
{
  if (FullSize())
    return true;
  return !aOther.FullSize() && MinHeight >= aOther.MinHeight && MinWidth >= aOther.MinWidth;
}

bool TSourceNeed::operator==(const TSourceNeed &aOther) const
{
  return FullSize() ? aOther.FullSize() : MinHeight == aOther.MinHeight && MinWidth == aOther.MinWidth;
}

void TPictureSourceCache::Expect(const QString &aKey, const TSourceNeed &aNeed)
{
  std::lock_guard<std::mutex> lGuard(fLock);
  const auto lFound = fEntries.find(aKey);
  if (lFound == fEntries.end()) {
    fEntries.insert(aKey, TEntry{aNeed, 1, false, QImage()});
    return;
  }
  if (lFound->Picture.isNull())
    lFound->Need = lFound->Need.Merged(aNeed);
  ++lFound->Uses;
}

void TPictureSourceCache::Forget(const QString &aKey)
{
  std::lock_guard<std::mutex> lGuard(fLock);
  const auto lFound = fEntries.find(aKey);
  if (lFound == fEntries.end())
    return;
  if (lFound->Decoding)
    lFound->Uses = 0; // its decoder hands it out once and drops it
  else
    fEntries.erase(lFound);
}

// One announced load is served: a shared picture while others remain, the
// picture itself for the last.
void TPictureSourceCache::Take(const QString &aKey, TEntry &aEntry, TBitmap32 &aBitmap)
{
  // With three uses left, two loads get a shared picture and the third the original. aEntry lives
  // in the table, so it is removed last.
  if (--aEntry.Uses > 0) {
    aBitmap.TakeImage(QImage(aEntry.Picture));
    return;
  }
  aBitmap.TakeImage(std::move(aEntry.Picture));
  fEntries.remove(aKey);
}

TSourceNeed TPictureSourceCache::Load(const QString &aKey, const TSourceNeed &aNeed, TBitmap32 &aBitmap,
                                      const TLoader &aLoad)
{
  std::unique_lock<std::mutex> lGuard(fLock);
  auto lFound = fEntries.find(aKey);
  // The wait releases the lock, so the entry may have moved or gone: it is looked up again after
  // each wake.
  for (; lFound != fEntries.end() && lFound->Decoding; lFound = fEntries.find(aKey))
    fDecoded.wait(lGuard);
  if (lFound == fEntries.end()) {
    lGuard.unlock();
    aLoad(aNeed, aBitmap);
    return aNeed;
  }
  if (!lFound->Picture.isNull()) {
    const TSourceNeed lDecoded = lFound->Need;
    if (lDecoded.Covers(aNeed)) {
      Take(aKey, *lFound, aBitmap);
      return lDecoded;
    }
    if (--lFound->Uses <= 0)
      fEntries.erase(lFound);
    lGuard.unlock();
    aLoad(aNeed, aBitmap);
    return aNeed;
  }
  // The first load decodes for every announced step.
  lFound->Need = lFound->Need.Merged(aNeed);
  lFound->Decoding = true;
  const TSourceNeed lNeed = lFound->Need;
  lGuard.unlock();
  TBitmap32 lLoaded;
  // Held back until Decoding is cleared; otherwise the waiting loads would never wake.
  std::exception_ptr lError;
  try {
    aLoad(lNeed, lLoaded);
  } catch (...) {
    lError = std::current_exception();
  }
  lGuard.lock();
  // Inserts may have moved the entry meanwhile, but Forget leaves a decoding one in place.
  lFound = fEntries.find(aKey);
  lFound->Decoding = false;
  fDecoded.notify_all();
  if (lError) {
    if (--lFound->Uses <= 0)
      fEntries.erase(lFound);
    std::rethrow_exception(lError);
  }
  lFound->Picture = std::move(lLoaded.Image());
  Take(aKey, *lFound, aBitmap);
  return lNeed;
}

int TPictureSourceCache::Count() const
{
  std::lock_guard<std::mutex> lGuard(fLock);
  return int(fEntries.size());
}
