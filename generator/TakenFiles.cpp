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

// aLeftOut: the warning tells an item of a file from elsewhere left out.
void TellOnce(const QString &aWarning, bool aLeftOut = true)
{
  if (Told().contains(aWarning))
    return;
  Told().insert(aWarning);
  aLeftOut ? KelnoLogLeftOut(aWarning) : KelnoLogWarning(aWarning);
}

// Whether the default still stands in for a held name (the designer may
// have given one of the user's own since).
bool DefaultStandsIn(const THeldItem &aItem)
{
  for (const TOutputNameSetting &n : OutputNameSettings())
    if (aItem.Key == QLatin1String(n.Row->Key))
      return n.Row->GetText(Settings) == QLatin1String(n.Row->DefaultText);
  return false;
}

} // namespace

void StartTakingFiles()
{
  Told().clear();
  for (const THeldItem &i : HeldItems())
    if (i.Kind == hkFileName && DefaultStandsIn(i))
      TellOnce(HeldReason(i));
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
  if (const THeldItem *lHeld = HeldFile(aFileName, aKind)) {
    TellOnce(HeldReason(*lHeld));
    return false;
  }
  // A name meant for a picture brings nothing else into the gallery.
  if (aKind == nfPicture && !IsWebPictureFile(aFileName)) {
    TellOnce(QStringLiteral("The file \"%1\" is left out of the gallery: it is no picture.").arg(aFileName), false);
    return false;
  }
  return true;
}

void WarnOnce(const QString &aWarning)
{
  TellOnce(aWarning, false);
}

void CheckHeldTargetErrors()
{
  const QString lTarget = Settings.TargetFolder.trimmed();
  const THeldItem *lHeld = lTarget.isEmpty() ? nullptr : HeldTarget(lTarget);
  if (!lHeld)
    return;
  // Where a file from elsewhere writes is the user's to say, in a run started
  // by hand too: that names a file, not a place (the file may name the home
  // folder, where its feed would replace a shell's start-up file).
  const QString lOwn = lHeld->Kind == hkTargetTree ? QStringLiteral(" Or choose a target folder of your own in the "
                                                                    "multi-folder window.")
                       : CommandLineProcessing     ? QStringLiteral(" Or name a target folder of your own with "
                                                                        "-target.")
                                                   : QStringLiteral(" Or choose a target folder of your own.");
  KelnoException(QStringLiteral("The gallery is not written into \"%1\". ").arg(lTarget) + HeldReason(*lHeld) + lOwn);
}
