#pragma once
// The full-screen viewer's read-ahead cache: while one picture is shown, a
// loader thread decodes the ones the user is likely to step to next. The
// entries are touched on the user-interface thread only; the loader's
// results come back to it as queued calls.

#include "imaging/Bitmap32.h"
#include "imaging/PictureFetcher.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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
  uint64_t Ticket = 0; // the loader's request while csLoading
  TFileStamp Stamp;    // the file as the picture was read from it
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

// Nothing here waits: the viewer asks, and is told when a picture arrives.
// The loader decodes one picture at a time on its own thread, the entries in
// list order (the picture shown is the first), a whole picture asked for a
// zoom before them; an entry dropped or turned while it is being decoded is
// given up at the next row.
class TImageCache : public QObject {
public:
  // Starts the loader thread (ImageCacheDefaultLoader when none is given).
  explicit TImageCache(TImageCacheLoader aLoader = {});
  // Gives up the decode under way without waiting for it, frees the entries.
  ~TImageCache() override;

  // Makes the cache hold exactly these files; kept entries keep their state.
  // The first is wanted now: a decode of another entry under way makes room.
  void LoadIntoCache(const std::vector<TCacheFiles> &aCacheFiles);
  // True when the file's entry is ready: its bitmap copied into aBitmap or,
  // after a failed load, the message in aErrorText. False when the file is
  // not in the cache or still waiting for the loader (OnItemLoaded tells).
  bool LoadFrom(const QString &aFullFileName, TBitmap32 &aBitmap, QString &aErrorText);
  // Stores a picture the viewer loaded itself; a load of it still running is dropped.
  bool SaveTo(const QString &aFullFileName, int32_t aRotation, const TBitmap32 &aBitmap);
  // True when the file's entry is ready (decoded or failed) and was read
  // from the file as it stands now: its time and size. An entry read from a
  // file that was changed, replaced or deleted since goes back into the
  // queue, to be read again.
  bool Current(const QString &aFullFileName);
  // Turns a cached picture by a quarter-turn step (9000, 18000, 27000); one
  // not decoded yet is decoded turned.
  void Rotate(const QString &aFullFileName, int32_t aRotation);
  // The picture at up to aSize (empty: its full size), before the entries;
  // OnFullSizeLoaded brings it. A new request replaces one not answered yet.
  void LoadFullSize(const QString &aFullFileName, int32_t aRotation, QSize aSize);
  void CancelFullSize();

  TCacheItem *Find(const QString &aFullFileName);
  TCacheItem *FindInQueue();
  // Hands out the queued entry to load next and marks it loading: the file
  // LoadIntoCache named first, else the first in list order; outputs
  // untouched when none.
  void GetNextCacheItem(QString &aFileName, int32_t &aRotation);
  // The size the read-ahead decodes for (device pixels); empty: full size.
  void SetScreenSize(QSize aScreen) { fScreenSize = aScreen; }
  QSize ScreenSize() const { return fScreenSize; }
  void Clear();
  // The entries of these files go, and a decode of one under way is given
  // up: another file took the name (renamed there), or the file another.
  void Forget(const QStringList &aFullFileNames);
  // The loader has nothing to do: no request under way, none waiting.
  bool Idle();
  // Loads nothing more once this is called.
  void Cancel();

  const TCacheItems &CacheItems() const { return fCacheItems; }
  // Called when the loader thread has ended, with the first entry (or none).
  std::function<void(TImageCache *aSender, TCacheItem *aFirst)> OnCacheLoaded;
  // An entry became ready (csInCache or csError) from the loader.
  std::function<void(TCacheItem &aItem)> OnItemLoaded;
  // The whole picture asked for with LoadFullSize; an empty bitmap with the
  // message when it failed.
  std::function<void(const QString &aFullFileName, int32_t aRotation, const TBitmap32 &aBitmap, const QString &aError)>
      OnFullSizeLoaded;

private:
  struct TFullSizeRequest {
    QString FileName;
    int32_t Rotation = 0;
    QSize Size;
    uint64_t Ticket = 0; // 0: not handed to the loader yet
  };
  // The loader's result, on the user-interface thread.
  void OnCompleted(TPictureFetcher::TResult &aResult);
  void FetchDone(TPictureFetcher::TResult &aResult);
  // Hands the loader its next picture when it is idle.
  void Dispatch();
  void Abandon(TCacheItem &aItem);

  TCacheItems fCacheItems;
  QSize fScreenSize;
  QString fWantedFirst; // the picture the viewer wants now
  bool fCancelled = false;
  std::optional<TFullSizeRequest> fFullSize;
  std::unique_ptr<TPictureFetcher> fFetcher;
};
