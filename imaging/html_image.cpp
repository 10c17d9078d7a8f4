/*
 * Turns a web page or shortcut file into a picture, from a cached PNG if its time stamp matches
 * the page file, otherwise by rendering. LoadFromFile leads the way: it tries LoadFromCache, then
 * renders and saves under gHTML_ImageLock, and lastly tells the callback about shortcuts. Cache
 * failures count as misses and stay silent, while rendering failures are raised. LoadHTMLSnapshot
 * wraps all this with the program's settings and moves it to the user-interface thread.
 */
#include "imaging/html_image.h"

#include "core/Globals.h"
#include "core/KelnoDigestZip.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwServedLoop.h"
#include "core/twshared/TwUserInterfaceThread.h"
#include "imaging/Bitmap32.h"
#include "imaging/ImagingError.h"
#include "imaging/PngCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

QString HTMLImage_CacheFolder;
std::recursive_mutex HTMLImage_CacheLock;
std::atomic<bool> HTMLImage_CancelLoading{false};
THTMLImageAfterImageLoaded HTMLImage_AfterURLLoaded;
std::recursive_mutex gHTML_ImageLock;
std::function<std::unique_ptr<TPageRenderer>()> HTMLImage_RendererFactory;

namespace {

bool IsShortcut(const QString &aFileName)
{
  return aFileName.endsWith(QLatin1String(".url"), Qt::CaseInsensitive);
}

// The form of names GetFullCacheFileName makes, 32 lower-case hex digits and ".png". Emptying the
// folder goes by it, so the two must change together.
bool IsSnapshotName(const QString &aName)
{
  static const QRegularExpression sName(QStringLiteral("^[0-9a-f]{32}\\.png$"));
  return sName.match(aName).hasMatch();
}

// For a page file the second argument is ignored and the file's absolute path becomes the address.
// Only shortcuts use their stored address, which fromUserInput completes when the scheme is
// missing.
QUrl AddressOf(const QString &aFileName, const QString &aShortcutUrl)
{
  if (!IsShortcut(aFileName))
    return QUrl::fromLocalFile(QFileInfo(aFileName).absoluteFilePath());
  return aShortcutUrl.isEmpty() ? QUrl() : QUrl::fromUserInput(aShortcutUrl);
}

QString UrlMessage(const QString &aAddress, const char *aWhat)
{
  return QStringLiteral("Cannot load URL image \"%1\". %2 Make sure the URL is valid.")
      .arg(aAddress, QLatin1String(aWhat));
}

} // namespace

THTMLImage::THTMLImage()
{
  // The flag is shared by the whole program, so a cancel request lasts only until the next image
  // object is made.
  HTMLImage_CancelLoading = false;
}

void THTMLImage::LoadFromFile(const QString &aFilename)
{
  fFullFileName = aFilename;
  const QString lShortcutUrl = IsShortcut(aFilename) ? ExtractURLFromURLFile(aFilename).trimmed() : QString();
  // A cache hit ends here, so HTMLImage_AfterURLLoaded hears only of pages that were really
  // rendered.
  if (LoadFromCache())
    return;
  const QString lAddress = IsShortcut(aFilename) ? lShortcutUrl : aFilename;
  if (lAddress.isEmpty())
    throw EImagingError(std::string("Cannot load HTML image. No URL specified."));
  // Drops the previous picture first: when rendering throws, Empty() is true and no old snapshot
  // passes for the new one.
  fBitmap = QImage();
  {
    std::lock_guard lLock(gHTML_ImageLock);
    Render(lAddress);
    SaveToCache();
  }
  if (IsShortcut(aFilename) && HTMLImage_AfterURLLoaded)
    HTMLImage_AfterURLLoaded(this, aFilename);
}

void THTMLImage::Render(const QString &aAddress)
{
  TPageRenderRequest lRequest;
  lRequest.Url = AddressOf(fFullFileName, aAddress);
  lRequest.Width = Width;
  lRequest.MinHeight = MinHeight;
  lRequest.MaxHeight = MaxHeight;
  // The cap of one day gives 86,400,000 ms, which fits an int; without it a large LoadTimeOut
  // would overflow in the multiplication.
  lRequest.TimeOutMs = int(std::min<uint32_t>(LoadTimeOut, 24 * 3600) * 1000);
  lRequest.Cancelled = [] { return HTMLImage_CancelLoading.load(); };
  std::unique_ptr<TPageRenderer> lRenderer = HTMLImage_RendererFactory ? HTMLImage_RendererFactory() : nullptr;
  QImage lSnapshot;
  // The page loads in a loop of its own, under whatever handler asked for it
  // (a worker's call, a thumbnail), and the program keeps answering the user
  // meanwhile. A window open before cannot close under that handler: asked
  // to, it gives up the page and closes right after it.
  const TServedLoop lServed(TServedLoopMode{nullptr, true, [] { HTMLImage_CancelLoading = true; }});
  // Without a renderer the result counts as prNoView. Anything but prOK throws, so the caller
  // never goes on to SaveToCache with a failed page.
  switch (lRenderer ? lRenderer->Render(lRequest, lSnapshot) : prNoView) {
  case prOK: fBitmap = lSnapshot.convertToFormat(QImage::Format_RGB32); return;
  case prCancelled: throw EImagingError(std::string("Loading HTML Image cancelled."));
  case prNoView: throw EImagingError(UrlMessage(aAddress, "The browser control interface is nil."));
  case prNoDocument:
  default: throw EImagingError(UrlMessage(aAddress, "The webbrowser document is nil."));
  }
}

bool THTMLImage::LoadFromCache()
{
  if (!CacheImages || HTMLImage_CacheFolder.isEmpty() || !QFileInfo(HTMLImage_CacheFolder).isDir())
    return false;
  try {
    const QString lCacheFile = GetFullCacheFileName(fFullFileName);
    const QFileInfo lCache(lCacheFile), lPage(fFullFileName);
    // The times must be equal, not merely the cache newer: a page file replaced by an older copy
    // is rendered again too.
    if (!lCache.exists() || !lPage.exists() || lCache.lastModified() != lPage.lastModified())
      return false;
    QImage lImage;
    {
      std::lock_guard lLock(HTMLImage_CacheLock);
      lImage.load(lCacheFile, "PNG");
    }
    if (lImage.isNull())
      return false;
    fBitmap = lImage.convertToFormat(QImage::Format_RGB32);
    return true;
  } catch (...) {
    return false;
  }
}

void THTMLImage::SaveToCache()
{
  if (!CacheImages || Empty())
    return;
  try {
    CreateCacheFolderIfNotExists();
    if (HTMLImage_CacheFolder.isEmpty() || !QFileInfo(HTMLImage_CacheFolder).isDir())
      return;
    std::lock_guard lLock(HTMLImage_CacheLock);
    const QString lCacheFile = GetFullCacheFileName(fFullFileName);
    TBitmap32 lBitmap;
    // Hands over a second QImage on the same pixels, so fBitmap remains the loaded snapshot.
    lBitmap.TakeImage(QImage(fBitmap));
    EncodePng(lCacheFile, lBitmap, false, kPngFilterPaeth);
    const QFileInfo lPage(fFullFileName);
    QFile lFile(lCacheFile);
    // Comes after encoding, because writing the PNG sets its time to now. Without the page's time
    // on it, the next LoadFromCache would reject the file. QFile needs an open file to set the
    // time.
    if (lPage.exists() && lFile.open(QIODevice::ReadOnly))
      lFile.setFileTime(lPage.lastModified(), QFileDevice::FileModificationTime);
  } catch (...) {
  }
}

void THTMLImage::CreateCacheFolderIfNotExists()
{
  if (!HTMLImage_CacheFolder.isEmpty() && !QFileInfo::exists(HTMLImage_CacheFolder))
    QDir().mkpath(HTMLImage_CacheFolder);
}

// The hash is taken of the name exactly as given, so a relative and an absolute path to the same
// page have separate cache files. Loading and deleting must use the same spelling.
QString GetFullCacheFileName(const QString &aID)
{
  QString lFolder = HTMLImage_CacheFolder;
  if (!lFolder.endsWith(QLatin1Char('/')))
    lFolder += QLatin1Char('/');
  return lFolder + MD5SumFromString(aID) + QStringLiteral(".png");
}

// If the folder goes too, the next SaveToCache creates it again through
// CreateCacheFolderIfNotExists.
void HTMLImage_EmptyCache()
{
  try {
    if (HTMLImage_CacheFolder.isEmpty() || !QFileInfo(HTMLImage_CacheFolder).isDir())
      return;
    std::lock_guard lLock(HTMLImage_CacheLock);
    QDir lDir(HTMLImage_CacheFolder);
    for (const QString &lName : lDir.entryList(QDir::Files | QDir::Hidden))
      if (IsSnapshotName(lName))
        lDir.remove(lName);
    // Only when nothing of anyone else's is left in it.
    QDir().rmdir(HTMLImage_CacheFolder);
  } catch (...) {
  }
}

void HTMLImage_EmptyCache(const QStringList &aFiles)
{
  for (const QString &lName : aFiles) {
    // The try block sits inside the loop so that one unreadable shortcut does not keep the
    // remaining files from being handled.
    try {
      if (!IsHTMLImageFile(lName))
        continue;
      if (IsShortcut(lName) && ExtractURLFromURLFile(lName).trimmed().isEmpty())
        continue;
      const QString lCacheFile = GetFullCacheFileName(lName);
      if (QFileInfo::exists(lCacheFile))
        QFile::remove(lCacheFile);
    } catch (...) {
    }
  }
}

QImage LoadHTMLSnapshot(const QString &aFilename)
{
  QImage lSnapshot;
  RunOnUserInterfaceThread([&] {
    THTMLImage lPage;
    lPage.Width = Settings.HTMLImageWidth;
    lPage.MinHeight = Settings.HTMLImageMinHeight;
    lPage.MaxHeight = Settings.HTMLImageMaxHeight;
    // A negative setting becomes 0; cast directly to unsigned it would turn into a huge timeout.
    lPage.LoadTimeOut = uint32_t(std::max(0, Settings.HTMLImageTimeout));
    lPage.CacheImages = true;
    lPage.LoadFromFile(aFilename);
    lSnapshot = lPage.Snapshot();
  });
  return lSnapshot;
}
