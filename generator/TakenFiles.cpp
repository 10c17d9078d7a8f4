#include "generator/TakenFiles.h"

#include "core/Globals.h"
#include "core/HeldFromElsewhere.h"
#include "core/KelnoErrors.h"
#include "imaging/ImgUtils.h"

#include <QFileInfo>
#include <QSet>

namespace {

QSet<QString> &Told()
{
  static QSet<QString> sTold;
  return sTold;
}

void TellOnce(const QString &aWarning)
{
  if (!Told().contains(aWarning)) {
    Told().insert(aWarning);
    KelnoLogWarning(aWarning);
  }
}

} // namespace

void StartTakingFiles()
{
  Told().clear();
}

bool MayRunCommand(const QString &aCommand)
{
  if (const THeldItem *lHeld = HeldCommand(aCommand)) {
    TellOnce(HeldReason(*lHeld));
    return false;
  }
  return true;
}

bool MayTakeFile(const QString &aFileName, TNamedFileKind aKind)
{
  if (const THeldItem *lHeld = HeldFile(aFileName)) {
    TellOnce(HeldReason(*lHeld));
    return false;
  }
  // A name meant for a picture brings nothing else into the gallery.
  if (aKind == nfPicture && !IsWebPictureFile(aFileName)) {
    TellOnce(QStringLiteral("The file \"%1\" is left out of the gallery: it is no picture.").arg(aFileName));
    return false;
  }
  return true;
}

void CheckHeldTargetErrors()
{
  const QString lTarget = Settings.TargetFolder.trimmed();
  const THeldItem *lHeld = lTarget.isEmpty() ? nullptr : HeldTarget(lTarget);
  if (!lHeld)
    return;
  // An unattended run is the user's own command naming this file: where it
  // writes is asked only in the designer, where a mailed file opens. Its
  // commands and the files it names outside its folder stay left out.
  if (CommandLineProcessing)
    return;
  KelnoException(QStringLiteral("The gallery is not written into \"%1\". ").arg(lTarget) + HeldReason(*lHeld)
                 + QStringLiteral(" Or choose a target folder of your own."));
}
