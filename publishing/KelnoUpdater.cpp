#include "publishing/KelnoUpdater.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoIO.h"
#include "core/TwFileVersion.h"
#include "core/twshared/FrmProgress.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwUtils.h"
#include "platform/DesktopOpen.h"
#include "publishing/DownloadFile.h"
#include "publishing/FrmUpdate.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Our own cache folder: nobody else can put a file where the package goes.
QString PrivateFolder()
{
  const QString lFolder =
      Settings.KelnoLocalAppDataPath.isEmpty() ? GetWindowsTempPath() : Settings.KelnoLocalAppDataPath;
  QDir().mkpath(lFolder);
  return IncludeTrailingSlash(lFolder);
}

QString ErrorMessage(const std::exception &e)
{
  return QString::fromUtf8(e.what());
}

} // namespace

TKelnoUpdater::TKelnoUpdater()
{
  NewInstallerFile = PrivateFolder() + QStringLiteral("kelnosetup.deb");
  QFile::remove(NewInstallerFile); // left over from an earlier update
  OnOpenPackage = [](const QString &aPackage) { return OpenWithDefaultProgram(aPackage); };
}

bool TKelnoUpdater::NewKelnoVersionsAvailable(bool aSilent)
{
  Offer = TUpdateOffer();
  const QString lFile = GetUniqueFileName(PrivateFolder() + QStringLiteral("KelnoUpdateCheck.xml"));
  struct TRemove {
    QString File;
    ~TRemove() { QFile::remove(File); }
  } lRemove{lFile};
  try {
    CurrentVersioninfo = Settings.KelnoVersion;
    fDownloadFile.URL = UpdateFolderURL(Settings.UpdateHost) + QStringLiteral("versioninfo.xml");
    fDownloadFile.FileName = lFile;
    fDownloadFile.MaxBytes = kMaxUpdateInfoSize;
    fDownloadFile.Execute(true);
    if (fDownloadFile.TooLarge) {
      const QString lMessage = QStringLiteral("The update information is too large");
      if (!aSilent)
        throw EKelnoException(lMessage);
      WriteMessageToLogFile(lMessage, true);
      return false;
    }
    if (!fDownloadFile.DownloadCompleted) {
      if (!aSilent)
        InternalError(QStringLiteral("Unable to download update info file.\r\n") + fDownloadFile.ErrorText);
      return false;
    }
    QFile lXml(lFile);
    if (!lXml.exists())
      InternalError(QStringLiteral("Cannot check version info. Temp file \"%1\" does not exist.").arg(lFile));
    if (!lXml.open(QIODevice::ReadOnly) || lXml.size() == 0)
      InternalError(QStringLiteral("Update info file \"%1\" is empty.").arg(lFile));
    const TUpdateInfoXml lInfo(lXml.readAll());
    Offer = DecideUpdate(CurrentVersioninfo, lInfo, UpdateFolderURL(Settings.UpdateHost));
    Settings.VersionIsBeta = Offer.VersionIsBeta;
    return Offer.Available;
  } catch (const std::exception &) {
    if (!aSilent)
      throw;
    return Offer.Available;
  }
}

void TKelnoUpdater::CheckForNewVersion(bool aSilent)
{
  try {
    const bool lNew = NewKelnoVersionsAvailable(aSilent);
    if (!lNew && aSilent)
      return;
    TFormUpdate lForm(QApplication::activeWindow());
    lForm.Show(UpdateVersionText(CurrentVersioninfo, Settings.VersionIsBeta),
               UpdateVersionText(Offer.LatestVersionInfo, Settings.VersionIsBeta), Offer.VersionDescription, lNew);
    if (lForm.exec() == QDialog::Accepted && lNew)
      DownloadAndInstallLatestVersion();
  } catch (const std::exception &e) {
    KelnoDialog(QStringLiteral("Unable to check for new version.\r\n") + ErrorMessage(e), mtError,
                MsgDlgButtons({mbOK}));
  }
}

void TKelnoUpdater::Cancel()
{
  if (fDownloadFile.Downloading())
    fDownloadFile.SetCancelled(true);
}

void TKelnoUpdater::DownloadAndInstallLatestVersion()
{
  if (OnBeforeInstall && !OnBeforeInstall())
    return;
  try {
    fDownloadFile.MaxBytes = UpdatePackageMaxBytes(Offer);
  } catch (const std::exception &e) {
    KelnoDialog(QStringLiteral("Unable to download Kelno update.\r\n") + ErrorMessage(e), mtError,
                MsgDlgButtons({mbOK}));
    return;
  }
  TFormProgress lProgress(QApplication::activeWindow(), true);
  lProgress.setWindowTitle(QStringLiteral("Downloading Kelno update"));
  fDownloadFile.URL = Offer.LatestVersionURL;
  fDownloadFile.FileName = NewInstallerFile;
  RunDownloadInProgressWindow(fDownloadFile, lProgress);
  lProgress.hide();
  if (!fDownloadFile.DownloadCompleted) {
    if (!fDownloadFile.Cancelled())
      KelnoDialog(QStringLiteral("Unable to download Kelno update.\r\n") + fDownloadFile.ErrorText, mtError,
                  MsgDlgButtons({mbOK}));
    return;
  }
  try {
    CheckUpdatePackage(NewInstallerFile, Offer.LatestSha256, Offer.LatestVersionInfo);
  } catch (const std::exception &e) {
    QFile::remove(NewInstallerFile);
    KelnoDialog(QStringLiteral("Unable to check for new version.\r\n") + ErrorMessage(e), mtError,
                MsgDlgButtons({mbOK}));
    return;
  }
  if (!OnOpenPackage(NewInstallerFile)) {
    KelnoDialog(QStringLiteral("Unable to open the Kelno update \"%1\".").arg(NewInstallerFile), mtError,
                MsgDlgButtons({mbOK}));
    return;
  }
  if (OnCloseKelno)
    OnCloseKelno();
}
