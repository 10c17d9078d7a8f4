/*
 * Finds the mask and overlay pictures that effects draw with, and shares the decoded ones among
 * the threads of a run. A TEffectPictureRun fixes the folders and keeps the cache alive; each
 * drawing thread opens a TEffectDrawScope on it, through which the free functions find the run. A
 * stored name is turned into a file by EffectPictureToDraw, and EffectPicture then decodes it.
 * Outside a run nothing is cached or logged, and the folders are read from the globals.
 */
#include "imaging/twImageborders/EffectPictureCache.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/ShippedPictures.h"
#include "imaging/ImgUtils.h"
#include "imaging/twImageborders/imageborders.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <atomic>
#include <mutex>

namespace {

// Guards gRuns and gPictures. gLoads is atomic instead, because Load also runs without the lock.
std::mutex gLock;
int gRuns = 0; // nested runs share the cache
QHash<QString, std::shared_ptr<const TBitmap32>> gPictures;
std::atomic<int> gLoads{0};
// Set per thread and not owned: a worker without its own TEffectDrawScope counts as outside the
// run, and the run must outlive its scopes.
thread_local const TEffectPictureRun *tDrawingRun = nullptr;

const QString kMasksFolder = QStringLiteral("Masks");
const QString kOverlaysFolder = QStringLiteral("Border Images");

// The user's folder is listed before the shipped one, so a user's mask comes first if there is
// one; empty when neither has any.
QString FirstListedMask()
{
  const TEffectPictureFiles lMasks = ListEffectPictures(MaskPictureFolders());
  return lMasks.empty() ? QString() : lMasks.front().FullFileName;
}

std::shared_ptr<const TBitmap32> Load(const QString &aFileName)
{
  auto lPicture = std::make_shared<TBitmap32>();
  LoadImage32(*lPicture, aFileName, 0, 0, 0);
  ++gLoads;
  return lPicture;
}

} // namespace

QStringList MaskPictureFolders()
{
  return {KelnoUserDataPath() + kMasksFolder, MaskImagesFolder};
}

QStringList OverlayPictureFolders()
{
  return {KelnoUserDataPath() + kOverlaysFolder, OverlayImagesFolder};
}

void SetEffectPictureFolders()
{
  const QString lShipped = KelnoShippedDataPath();
  MaskImagesFolder = lShipped + kMasksFolder;
  OverlayImagesFolder = lShipped + kOverlaysFolder;
}

TEffectPictureFiles ListEffectPictures(const QStringList &aFolders)
{
  TEffectPictureFiles lList;
  QSet<QString> lNames;
  for (const QString &lFolder : aFolders) {
    if (lFolder.isEmpty())
      continue;
    const QFileInfoList lFiles = QDir(lFolder).entryInfoList({QStringLiteral("*.png")}, QDir::Files | QDir::Readable,
                                                             QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &f : lFiles) {
      // The earlier folder wins: a user's round.png hides the shipped round.png.
      if (lNames.contains(f.fileName()))
        continue;
      lNames.insert(f.fileName());
      lList.push_back({f.fileName(), f.absoluteFilePath(), QLatin1Char('.') + f.suffix(), f.completeBaseName()});
    }
  }
  return lList;
}

TEffectPictureRun::TEffectPictureRun()
    : fFolders{MaskImagesFolder, OverlayImagesFolder, FirstListedMask()}, fHeld(HeldFilesNow())
{
  std::lock_guard<std::mutex> lGuard(gLock);
  ++gRuns;
}

TEffectPictureRun::~TEffectPictureRun()
{
  std::lock_guard<std::mutex> lGuard(gLock);
  // Only the last of the overlapping runs empties the cache. Pictures still being drawn live on
  // through their shared pointers.
  if (--gRuns == 0)
    gPictures.clear();
}

bool TEffectPictureRun::LeavesOut(const QString &aFileName) const
{
  const QString lReason = fHeld.Reason(aFileName);
  if (lReason.isEmpty())
    return false;
  TellOnce(lReason + QStringLiteral(" The effect that draws it is left out of the pictures."), true);
  return true;
}

void TEffectPictureRun::TellOnce(const QString &aWarning, bool aLeftOut) const
{
  {
    // Locked only for the look-up, so that other workers do not wait while the log is written.
    // Inserting under the same lock lets just one of several threads log a given text.
    std::lock_guard<std::mutex> lGuard(fToldLock);
    if (fTold.contains(aWarning))
      return;
    fTold.insert(aWarning);
  }
  aLeftOut ? KelnoLogLeftOut(aWarning) : KelnoLogMissing(aWarning);
}

// Remembers the scope around it and puts it back at the end, so scopes may nest on a thread but
// must end in reverse order.
TEffectDrawScope::TEffectDrawScope(const TEffectPictureRun &aRun) : fOuter(tDrawingRun)
{
  tDrawingRun = &aRun;
}

TEffectDrawScope::~TEffectDrawScope()
{
  tDrawingRun = fOuter;
}

TEffectFolders EffectFolders()
{
  if (tDrawingRun)
    return tDrawingRun->Folders();
  return {MaskImagesFolder, OverlayImagesFolder, QString()};
}

QString MaskStandIn()
{
  return tDrawingRun ? tDrawingRun->Folders().MaskStandIn : FirstListedMask();
}

// Tries this installation's shipped picture first, then the stored path itself, then a file of the
// same name in aFolder. An empty result means that there is nothing to draw.
QString EffectPictureToDraw(const QString &aStoredName, const QString &aFolder)
{
  if (aStoredName.isEmpty())
    return QString();
  if (const QString lOwn = ThisInstallationsShippedPicture(aStoredName); !lOwn.isEmpty())
    return lOwn;
  if (QFileInfo(aStoredName).isFile())
    return aStoredName;
  if (aFolder.isEmpty())
    return QString();
  const QString lFile = QDir(aFolder).filePath(EffectPictureFileName(aStoredName));
  return QFileInfo(lFile).isFile() ? lFile : QString();
}

void TellMissingEffectPicture(const QString &aWhat, const QString &aStoredName, const QString &aDrawn)
{
  // Silent when the stored picture can be drawn after all, or when no run is there to log it once.
  if (!tDrawingRun || aStoredName.isEmpty() || aDrawn == aStoredName || QFileInfo(aStoredName).isFile()
      || !ThisInstallationsShippedPicture(aStoredName).isEmpty())
    return;
  const QString lIntro = QStringLiteral("The %1 picture \"%2\" does not exist: ").arg(aWhat, aStoredName);
  if (aDrawn.isEmpty())
    tDrawingRun->TellOnce(lIntro + QStringLiteral("the effect that draws it is left out of the pictures."));
  else if (EffectPictureFileName(aDrawn) == EffectPictureFileName(aStoredName))
    tDrawingRun->TellOnce(lIntro + QStringLiteral("\"%1\" of the same name is drawn in its place.").arg(aDrawn));
  else
    tDrawingRun->TellOnce(lIntro
                          + QStringLiteral("\"%1\" stands in for it, as in the effect editor.")
                                .arg(QFileInfo(aDrawn).completeBaseName()));
}

void TellInDrawingRun(const QString &aWarning)
{
  if (tDrawingRun)
    tDrawingRun->TellOnce(aWarning);
}

bool EffectPictureLeftOut(const QString &aFileName)
{
  return tDrawingRun && tDrawingRun->LeavesOut(aFileName);
}

QString EffectPictureFileName(const QString &aStoredName)
{
  // Both separators count on every platform, as stored names may come from another one:
  // "D:\Masks\oval.png" gives "oval.png". With neither, lCut is -1 and the whole name is returned.
  const qsizetype lCut =
      std::max(aStoredName.lastIndexOf(QLatin1Char('/')), aStoredName.lastIndexOf(QLatin1Char('\\')));
  return aStoredName.mid(lCut + 1);
}

std::shared_ptr<const TBitmap32> EffectPicture(const QString &aFileName)
{
  std::unique_lock<std::mutex> lGuard(gLock);
  if (gRuns == 0) {
    // Without a run nothing would ever empty the cache, so the picture goes to the caller alone,
    // decoded without holding up other threads.
    lGuard.unlock();
    return Load(aFileName);
  }
  if (auto lFound = gPictures.constFind(aFileName); lFound != gPictures.constEnd())
    return *lFound;
  // Held while decoding: the first workers of a run wait for one read
  // rather than each reading the same file.
  std::shared_ptr<const TBitmap32> lPicture = Load(aFileName);
  gPictures.insert(aFileName, lPicture);
  return lPicture;
}

// Counts decodings, not requests: ten requests for one file within a run add 1, outside a run 10.
int EffectPictureLoadCount()
{
  return gLoads.load();
}
