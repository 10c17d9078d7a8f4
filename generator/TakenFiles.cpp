#include "generator/TakenFiles.h"

#include "core/Globals.h"
#include "core/HeldFromElsewhere.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "imaging/ImgUtils.h"

#include <QFileInfo>
#include <QSet>
#include <QUrl>
#include <stdexcept>

namespace {

QSet<QString> &Told()
{
  static QSet<QString> sTold;
  return sTold;
}

// aLeftOut: the warning tells an item of a file from elsewhere left out;
// else that the gallery lacks what a setting names.
void TellOnce(const QString &aWarning, bool aLeftOut = true)
{
  if (Told().contains(aWarning))
    return;
  Told().insert(aWarning);
  aLeftOut ? KelnoLogLeftOut(aWarning) : KelnoLogMissing(aWarning);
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

// The pictures the pages show, by what stands in when one is not there.
enum TPagePictureKind : int32_t { ppButton = 0, ppBanner = 1, ppBackground = 2 };

struct TPagePictureKindInfo {
  const char *Noun;
  const char *Instead; // what the pages show without it
  bool (*Find)(QString &);
};

const TPagePictureKindInfo kPagePictureKinds[] = {
    {"button picture", "the pages show its text instead", ButtonImageCheck},
    {"banner picture", "the pages show no banner", BannerImageCheck},
    {"background picture", "the pages show no background picture", BackgroundImageCheck},
};

// A picture setting of the pages (core/GalleryNamedFiles.h) and its kind,
// told by the program folder the file reader looks its bare name up in.
const TSettingDef &RowOf(QString TKelnoSettings::*aSetting)
{
  const void *lValue = &(Settings.*aSetting);
  for (const TNamedFileSetting &n : NamedFileSettings())
    if (n.Kind == nfPicture && n.Row->Ref(Settings) == lValue)
      return *n.Row;
  throw std::logic_error("a page picture that is no picture setting of the gallery");
}

TPagePictureKind KindOf(const TSettingDef &aRow)
{
  if (QLatin1String(aRow.Section) == QLatin1String("Banners"))
    return ppBanner;
  return QLatin1String(aRow.Name).endsWith(QLatin1String("Background")) ? ppBackground : ppButton;
}

// An http or https address as it may stand in an attribute and in a style
// sheet's url(): no quote, blank, parenthesis or backslash as it is; empty
// for anything else (a "file:" address names the maker's own files).
QString WebPictureAddress(const QString &aName)
{
  const QUrl lUrl(aName);
  if (!lUrl.isValid() || lUrl.host().isEmpty()
      || (lUrl.scheme() != QLatin1String("http") && lUrl.scheme() != QLatin1String("https")))
    return QString();
  QByteArray lEncoded = lUrl.toEncoded();
  lEncoded.replace('\'', "%27").replace('(', "%28").replace(')', "%29");
  return QString::fromLatin1(lEncoded);
}

} // namespace

QString TakenPicture(QString TKelnoSettings::*aSetting)
{
  const QString lName = (Settings.*aSetting).trimmed();
  if (lName.isEmpty())
    return QString();
  if (const QString lAddress = WebPictureAddress(lName); !lAddress.isEmpty())
    return lAddress;
  const TSettingDef &lRow = RowOf(aSetting);
  const TPagePictureKindInfo &lKind = kPagePictureKinds[KindOf(lRow)];
  QString lFile = lName;
  const bool lFound = lKind.Find(lFile);
  if (lFound && IsWebPictureFile(lFile))
    return MayTakeFile(lFile, nfPicture) ? lFile : QString();
  // A file from elsewhere that is held says so, whatever it is.
  if (const THeldItem *lHeld = HeldFile(lName, nfPicture)) {
    TellOnce(HeldReason(*lHeld));
    return QString();
  }
  TellOnce(
      QStringLiteral("The %1 \"%2\" (%3) %4: %5.")
          .arg(QLatin1String(lKind.Noun), lName, QLatin1String(lRow.Key),
               lFound || QFileInfo::exists(lName) ? QStringLiteral("is no picture") : QStringLiteral("does not exist"),
               QLatin1String(lKind.Instead)),
      false);
  return QString();
}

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
