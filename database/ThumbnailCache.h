#pragma once
// The explorer's thumbnails kept between runs: one SQLite file of entries
// plus one bitmap file per picture, trimmed least recently used first.
// Used on the user-interface thread only; the bitmap files may be read
// anywhere (a grid's loader reads them on its workers).

#include "database/sqlcall/SQLiteCall.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

// What the cache reads and fills of a grid item.
class TThumbCacheItem {
public:
  virtual ~TThumbCacheItem() = default;
  virtual QString FullFileName() const = 0;
  // Days since 1899-12-30.
  virtual double Modified() const = 0;
  // The thumbnail; null until loaded.
  virtual QImage &CacheBitmap() = 0;
  virtual int32_t ImageWidth() const = 0;
  virtual int32_t ImageHeight() const = 0;
  virtual int32_t Rotation() const = 0;
  virtual void SetImageWidth(int32_t aValue) = 0;
  virtual void SetImageHeight(int32_t aValue) = 0;
  virtual void SetRotation(int32_t aValue) = 0;
  // An item that reads its bitmap later, off this thread, takes the file of
  // a hit here and answers true; false has the cache read it at once.
  virtual bool DeferCacheBitmap(const QString &aBitmapFile) { return false; }
  // The thumbnail now stands in aBitmapFile: an item that lets its pixels go
  // may read them back from there.
  virtual void CacheBitmapSaved(const QString &aBitmapFile) {}
};

class TThumbnailCache {
public:
  // Opens (creating when missing) and sets the limit, by default 500 MB.
  // The owner passes its own limit here: a larger cache set afterwards would
  // first be cut down to the default at every start. While the cache lives,
  // the image database module drops its entries through
  // DataModuleHooks().ClearThumbnailCacheFiles.
  TThumbnailCache(const QString &aCacheDBFilename, const QString &aCachePath, int64_t aMaxSizeMB = 500);
  ~TThumbnailCache();
  TThumbnailCache(const TThumbnailCache &) = delete;
  TThumbnailCache &operator=(const TThumbnailCache &) = delete;

  // On a hit fills size and rotation, and the bitmap when its file exists
  // (or hands the file to an item that defers it); a stale entry is removed.
  void LoadThumbnailFromCache(TThumbCacheItem &aThumbItem);
  // The item must carry a bitmap.
  void SaveThumbnailToCache(TThumbCacheItem &aThumbItem);
  void ClearFile(const QString &aFullFileName);
  void ClearFiles(const QStringList &aFullFileNames);
  void ClearAllAndRecreateDB();

  // One transaction around a run of loads and saves. Inside it a folder's
  // entries are read at its first look-up, and the hits' access times are
  // written when it ends.
  void BeginUpdate();
  void EndUpdate();

  int64_t RecordCount();
  void TrimCache();

  int64_t MaxSizeMB() const { return fMaxSize / 1000000; }
  void SetMaxSizeMB(int64_t aValue);
  int64_t CacheSize() const { return fCacheSize; }

  // The size a trim keeps below: the limit, at most a tenth of the free space.
  static int64_t TrimLimit(int64_t aMaxSize, int64_t aDiskFreeAvailable);
  QString BitmapFileName(uint32_t aID) const;

private:
  struct TEntry {
    QString File;
    double FileModified = 0;
    int32_t Width = 0, Height = 0, Rotation = 0;
  };
  // A cache SQLite calls damaged is moved aside and made anew.
  void OpenCache();
  // Opens the file and sums its entries into fCacheSize; null when SQLite
  // finds the file damaged.
  std::unique_ptr<TSQLiteDatabase> OpenCacheDatabase();
  void DeleteCacheFiles();
  // The entry of aID in aFolder, as a run reads it; false when none.
  bool FindEntry(uint32_t aID, const QString &aFolder, TEntry &aEntry);
  void ReadFolder(const QString &aFolder);
  void Accessed(uint32_t aID);
  void WriteAccessed();

  bool fUpdating = false;
  bool fFolderRead = false;
  QString fReadFolder;
  std::unordered_map<uint32_t, TEntry> fFolderEntries;
  std::vector<uint32_t> fAccessed;

  std::unique_ptr<TSQLiteDatabase> fDatabase;
  QString fThumbnailCacheFolder;
  QString fThumbnailCachePath;
  QString fThumbnailCacheDatabaseFile;
  int64_t fDiskFreeAvailable = 0;
  int64_t fDiskTotalSpace = 0;
  int64_t fCacheSize = 0;
  int64_t fMaxSize = 0;
};
