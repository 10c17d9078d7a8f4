#include "imaging/twImageborders/EffectPictureCache.h"

#include "core/KelnoErrors.h"
#include "core/ShippedPictures.h"
#include "imaging/ImgUtils.h"
#include "imaging/twImageborders/imageborders.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <atomic>
#include <mutex>

namespace {

std::mutex gLock;
int gRuns = 0; // nested runs share the cache
QHash<QString, std::shared_ptr<const TBitmap32>> gPictures;
std::atomic<int> gLoads{0};
thread_local const TEffectPictureRun *tDrawingRun = nullptr;

std::shared_ptr<const TBitmap32> Load(const QString &aFileName)
{
  auto lPicture = std::make_shared<TBitmap32>();
  LoadImage32(*lPicture, aFileName, 0, 0, 0);
  ++gLoads;
  return lPicture;
}

} // namespace

TEffectPictureRun::TEffectPictureRun() : fFolders{MaskImagesFolder, OverlayImagesFolder}, fHeld(HeldFilesNow())
{
  std::lock_guard<std::mutex> lGuard(gLock);
  ++gRuns;
}

TEffectPictureRun::~TEffectPictureRun()
{
  std::lock_guard<std::mutex> lGuard(gLock);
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
    std::lock_guard<std::mutex> lGuard(fToldLock);
    if (fTold.contains(aWarning))
      return;
    fTold.insert(aWarning);
  }
  aLeftOut ? KelnoLogLeftOut(aWarning) : KelnoLogWarning(aWarning);
}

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
  return {MaskImagesFolder, OverlayImagesFolder};
}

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
  if (!tDrawingRun || aStoredName.isEmpty() || aDrawn == aStoredName || QFileInfo(aStoredName).isFile()
      || !ThisInstallationsShippedPicture(aStoredName).isEmpty())
    return;
  const QString lIntro = QStringLiteral("The %1 picture \"%2\" does not exist: ").arg(aWhat, aStoredName);
  tDrawingRun->TellOnce(aDrawn.isEmpty()
                            ? lIntro + QStringLiteral("the effect that draws it is left out of the pictures.")
                            : lIntro + QStringLiteral("\"%1\" of the same name is drawn in its place.").arg(aDrawn));
}

bool EffectPictureLeftOut(const QString &aFileName)
{
  return tDrawingRun && tDrawingRun->LeavesOut(aFileName);
}

QString EffectPictureFileName(const QString &aStoredName)
{
  const qsizetype lCut =
      std::max(aStoredName.lastIndexOf(QLatin1Char('/')), aStoredName.lastIndexOf(QLatin1Char('\\')));
  return aStoredName.mid(lCut + 1);
}

std::shared_ptr<const TBitmap32> EffectPicture(const QString &aFileName)
{
  std::unique_lock<std::mutex> lGuard(gLock);
  if (gRuns == 0) {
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

int EffectPictureLoadCount()
{
  return gLoads.load();
}
