#pragma once
// The full-screen viewer's read-ahead cache: while one picture is shown, a
// loader thread decodes the ones the user is likely to step to next. The
// entries are touched on the user-interface thread only; the loader reaches
// them through blocking calls onto that thread.

#include "imaging/Bitmap32.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

enum TCacheStatus : int32_t { csInQueue = 0, csLoading = 1, csInCache = 2, csCancelled = 3, csError = 4 };

// One picture the viewer wants kept.
struct TCacheFiles {
  QString FileName;
  int32_t Rotation = 0;
};

class TCacheItem {
public:
  void Assign(const TCacheItem &aSource);
  void Clear();

  TBitmap32 Bitmap; // already turned by Rotation
  QString FileName; // the key, compared exactly
  int32_t Rotation = 0;
  TCacheStatus Status = csInQueue;
  QString Error;
};

// The owning list of entries in insertion order.
class TCacheItems {
public:
  int Count() const { return int(fItems.size()); }
  TCacheItem &Items(int aIndex) { return *fItems.at(size_t(aIndex)); }
  const TCacheItem &Items(int aIndex) const { return *fItems.at(size_t(aIndex)); }
  TCacheItem &AddItem(const QString &aFileName, int32_t aRotation);
  void Delete(int aIndex);
  void Clear();
  int IndexOf(const QString &aFileName) const;

private:
  std::vector<std::unique_ptr<TCacheItem>> fItems;
};

// Decodes one picture, turned, at least as large as it is shown fitted into
// aScreen (device pixels) but no larger than the decoder's reduction needs;
// at full size when aScreen is empty. Raises on failure.
using TImageCacheLoader =
    std::function<void(TBitmap32 &aBitmap, const QString &aFileName, int32_t aRotation, QSize aScreen)>;

// The loader the cache uses by default: pictures through LoadImage32 (JPEG
// files reduced while decoding), web pages through LoadHTMLImage32.
void ImageCacheDefaultLoader(TBitmap32 &aBitmap, const QString &aFileName, int32_t aRotation, QSize aScreen);

class TImageCacheLoadThread;

class TImageCache : public QObject {
public:
  // Starts the loader thread (ImageCacheDefaultLoader when none is given).
  explicit TImageCache(TImageCacheLoader aLoader = {});
  // Cancels, stops the loader (serving its pending calls meanwhile), frees the entries.
  ~TImageCache() override;

  // Makes the cache hold exactly these files; kept entries keep their state.
  void LoadIntoCache(const std::vector<TCacheFiles> &aCacheFiles);
  // False when the file is not in the cache (or was dropped while waiting).
  // Otherwise waits for its load and returns True with either the bitmap
  // copied into aBitmap or, after a failed load, the message in aErrorText.
  bool LoadFrom(const QString &aFullFileName, TBitmap32 &aBitmap, QString &aErrorText);
  // Stores a picture the viewer loaded itself; a load of it still running is dropped.
  bool SaveTo(const QString &aFullFileName, int32_t aRotation, const TBitmap32 &aBitmap);
  // Turns a cached picture by a quarter-turn step (9000, 18000, 27000).
  void Rotate(const QString &aFullFileName, int32_t aRotation);

  TCacheItem *Find(const QString &aFullFileName);
  TCacheItem *FindInQueue();
  // Hands out the first queued entry and marks it loading; outputs untouched when none.
  void GetNextCacheItem(QString &aFileName, int32_t &aRotation);
  // The size the read-ahead decodes for (device pixels); empty: full size.
  void SetScreenSize(QSize aScreen) { fScreenSize = aScreen; }
  QSize ScreenSize() const { return fScreenSize; }
  void Clear();
  // No LoadFrom waits any more once this is called.
  void Cancel();

  const TCacheItems &CacheItems() const { return fCacheItems; }
  // Called when the loader thread has ended, with the first entry (or none).
  std::function<void(TImageCache *aSender, TCacheItem *aFirst)> OnCacheLoaded;

private:
  friend class TImageCacheLoadThread;
  // The loader's result, on the user-interface thread.
  void OnCompleted(const QString &aFileName, TBitmap32 &aBitmap, const QString &aError);
  void WakeLoader();

  TCacheItems fCacheItems;
  QSize fScreenSize;
  bool fCancelled = false;
  bool fWaitingforCache = false;
  // Set while the object lives; a wait that outlives it sees the flag cleared.
  std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
  std::unique_ptr<TImageCacheLoadThread> fThreadLoadImage;
};
