/*
 * Connects mask and overlay effects with the pictures on disk and with the ".kls" defaults of an
 * overlay picture. A frame looks its stored picture up in a list; if it is not there, the effect
 * takes a listed one while a copy of its former self is kept in SavedInstead, which StandInNote
 * then describes. Choosing an overlay picture loads its defaults and saving writes them, both
 * through the same file lookup and section.
 */
#include "designer/EffectPictureLists.h"

#include "core/Globals.h"
#include "core/IniFiles64.h"
#include "core/KelnoErrors.h"
#include "imaging/twImageborders/EffectPictureCache.h"
#include "imaging/twImageborders/imageborders.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <stdexcept>

namespace {

const QString kDefaultsSection = QStringLiteral("Border");

QString DefaultsFileName(const QString &aPictureFullName)
{
  // Only the last extension is replaced: "Frame.v2.png" gives "Frame.v2.kls".
  return QFileInfo(EffectPictureFileName(aPictureFullName)).completeBaseName() + QStringLiteral(".kls");
}

// The picture a mask or an overlay draws, as stored.
QString EffectPictureOf(const TImageEffect &aEffect)
{
  if (const auto *m = dynamic_cast<const TImageEffect_Mask *>(&aEffect))
    return m->MaskFullFileName;
  if (const auto *o = dynamic_cast<const TImageEffect_ImageOverlay *>(&aEffect))
    return o->FullFileName;
  return QString();
}

} // namespace

int FindEffectPicture(const TEffectPictureFiles &aList, const QString &aStoredFile)
{
  const QString lName = EffectPictureFileName(aStoredFile);
  for (size_t i = 0; i < aList.size(); ++i)
    if (aList[i].FileName == lName)
      return int(i);
  return -1;
}

void StandInForUnlistedPicture(TImageEffect &aEffect, const std::function<void()> &aChoose)
{
  // A new effect names no picture yet: the first one is simply its own.
  if (EffectPictureOf(aEffect).isEmpty()) {
    aChoose();
    return;
  }
  std::unique_ptr<TImageEffect> lStored = CreateImageEffect(aEffect.EffectType);
  // The copy is taken before aChoose overwrites the picture, and handed over only after aChoose
  // returns, so a choice that throws leaves SavedInstead as it was.
  lStored->Assign(aEffect);
  aChoose();
  aEffect.SavedInstead = std::move(lStored);
}

QString StandInNote(const TImageEffect &aEffect)
{
  if (!aEffect.SavedInstead)
    return QString();
  const QString lOwn = EffectPictureOf(*aEffect.SavedInstead);
  const QString lWhat = aEffect.EffectType == ietMask ? QStringLiteral("mask") : QStringLiteral("overlay image");
  // A picture that is still on disk can only be unlisted; otherwise it is reported as missing.
  const QString lWhy = QFileInfo(lOwn).isFile() ? QStringLiteral("is not one of the listed %1s").arg(lWhat)
                                                : QStringLiteral("is missing");
  // One arg call with all four texts fills the places in a single pass, so a "%1" within a file
  // name is not taken for a place.
  return QStringLiteral("The %1 \"%2\" %3: \"%4\" stands in for it. The gallery file keeps \"%2\" until you "
                        "change this effect.")
      .arg(lWhat, lOwn, lWhy, QFileInfo(EffectPictureOf(aEffect)).completeBaseName());
}

QString UserOverlayDefaultsFile(const QString &aPictureFullName)
{
  // constFirst needs at least one folder in the list; the first is the user's.
  return QDir(OverlayPictureFolders().constFirst()).filePath(DefaultsFileName(aPictureFullName));
}

QString OverlayDefaultsFile(const QString &aPictureFullName)
{
  const QString lUser = UserOverlayDefaultsFile(aPictureFullName);
  if (QFileInfo(lUser).isFile())
    return lUser;
  const QFileInfo lPicture(aPictureFullName);
  return lPicture.dir().filePath(lPicture.completeBaseName() + QStringLiteral(".kls"));
}

void ChooseOverlayPicture(TImageEffect_ImageOverlay &aOverlay, const QString &aPictureFullName)
{
  const QString lName = aOverlay.Name;
  // Clear also resets the name, so it is read before and put back after. The defaults are loaded
  // last to override the reset values; without a file the reset values stay.
  aOverlay.Clear();
  aOverlay.Name = lName;
  aOverlay.FullFileName = aPictureFullName;
  const QString lDefaults = OverlayDefaultsFile(aPictureFullName);
  if (QFileInfo(lDefaults).isFile())
    aOverlay.LoadFromIniOverlayOnly(TMemIniFile64(lDefaults), kDefaultsSection);
}

void SaveOverlayDefaults(const TImageEffect_ImageOverlay &aOverlay)
{
  if (EffectPictureFileName(aOverlay.FullFileName).isEmpty())
    throw EKelnoException(QStringLiteral("No overlay image is chosen."));
  const QString lTarget = UserOverlayDefaultsFile(aOverlay.FullFileName);
  if (!QDir().mkpath(QFileInfo(lTarget).absolutePath()))
    throw std::runtime_error(
        QStringLiteral("Cannot create the folder \"%1\".").arg(QFileInfo(lTarget).absolutePath()).toStdString());
  // Reads the file in use, which may be the shipped one, then points the same contents at the
  // user's file. Renaming after the overlay's keys were written would work too, but UpdateFile
  // must come last, as it does the writing.
  TMemIniFile64 lIni(OverlayDefaultsFile(aOverlay.FullFileName));
  lIni.Rename(lTarget, false);
  aOverlay.SaveToIniOverlayOnly(lIni, kDefaultsSection);
  lIni.UpdateFile();
}
