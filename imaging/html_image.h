#pragma once
// Saved web pages (".html", ".htm") and internet shortcuts (".url") as
// pictures: a snapshot of the page rendered at a fixed width, kept in a cache
// folder of PNG files named by the MD5 of the page file's name, valid while
// the cache file carries the page file's modification time.
//
// Rendering happens on the user-interface thread, one page at a time under
// gHTML_ImageLock (taken before HTMLImage_CacheLock). Other threads go
// through LoadHTMLImage32 (imaging/ImgUtils.h), which hands the step over.

#include "platform/PageRenderer.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class THTMLImage;

// The snapshot cache folder; set at start, before any page loads.
extern QString HTMLImage_CacheFolder;
// Guards the cache folder's files.
extern std::recursive_mutex HTMLImage_CacheLock;
// Set (by the explorer as it closes) to end a rendering with an error;
// cleared by every new THTMLImage.
extern std::atomic<bool> HTMLImage_CancelLoading;
// Called after a page was rendered; the image database drops the stale
// thumbnails of rendered shortcuts.
using THTMLImageAfterImageLoaded = std::function<void(THTMLImage *aSender, const QString &aFileName)>;
extern THTMLImageAfterImageLoaded HTMLImage_AfterURLLoaded;
// Held for the whole of one rendering.
extern std::recursive_mutex gHTML_ImageLock;
// Makes the browser of one rendering: the program installs the web engine's
// (CreatePageRenderer), tests their own; without one no page renders.
extern std::function<std::unique_ptr<TPageRenderer>()> HTMLImage_RendererFactory;

class THTMLImage {
public:
  THTMLImage();

  bool CacheImages = false;
  uint32_t LoadTimeOut = 30; // seconds
  int32_t MinHeight = 600;
  int32_t MaxHeight = 600;
  int32_t Width = 800; // the render width

  static QString CacheFolder() { return HTMLImage_CacheFolder; }
  static void SetCacheFolder(const QString &aFolder) { HTMLImage_CacheFolder = aFolder; }

  // The snapshot of the file, from the cache or rendered. Raises EImagingError.
  void LoadFromFile(const QString &aFilename);
  bool LoadFromCache();
  // Errors are swallowed: only the cache misses the snapshot.
  void SaveToCache();
  void CreateCacheFolderIfNotExists();

  bool Empty() const { return fBitmap.isNull(); }
  int GetWidth() const { return fBitmap.width(); }
  int GetHeight() const { return fBitmap.height(); }
  // 24-bit (Format_RGB32); null until something is loaded.
  const QImage &Snapshot() const { return fBitmap; }

private:
  void Render(const QString &aAddress);

  QImage fBitmap;
  QString fFullFileName;
};

// Deletes every snapshot of the cache folder (and the folder when that
// leaves it empty); other files stay. Errors are swallowed.
void HTMLImage_EmptyCache();
// Deletes the snapshots of the listed pages and shortcuts.
void HTMLImage_EmptyCache(const QStringList &aFiles);
// The cache folder + the MD5 of aID + ".png".
QString GetFullCacheFileName(const QString &aID);

// The snapshot of a page or shortcut as LoadHTMLImage32 takes it (the render
// settings of the program options, the cache on), opaque. From another
// thread the step runs on the user-interface thread, which is waited for;
// its error is raised again here.
QImage LoadHTMLSnapshot(const QString &aFilename);
