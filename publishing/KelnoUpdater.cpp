/*
 * Checks for a newer version, offers it in a window and passes the downloaded package on to the
 * desktop. ReadVersionFile turns the version file into Offer, which the window, the download and
 * the package check then read, so it has to stay as it is until they are done. Both downloads
 * share fDownloadFile, whose address, limit and end handler are set anew for each, and the next
 * step starts from that handler. Dialogs run their own event loop, in which the updater may be
 * destroyed; fAlive tells a returning step whether members still exist.
 */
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

void ReportCheckFailure(const std::exception &e)
{
  KelnoDialog(QStringLiteral("Unable to check for new version.\r\n") + ErrorMessage(e), mtError, MsgDlgButtons({mbOK}));
}

} // namespace

TKelnoUpdater::TKelnoUpdater()
{
  NewInstallerFile = PrivateFolder() + QStringLiteral("kelnosetup.deb");
  QFile::remove(NewInstallerFile); // left over from an earlier update
  OnOpenPackage = [](const QString &aPackage) { return OpenWithDefaultProgram(aPackage); };
}

TKelnoUpdater::~TKelnoUpdater()
{
  // The QPointer is null once the window was destroyed elsewhere, and deleting null does nothing.
  delete fProgress.data();
}

void TKelnoUpdater::NewKelnoVersionsAvailable(bool aSilent, TAvailableEvent aThen)
{
  // Without this reset a failed check would leave the offer of an earlier one standing.
  Offer = TUpdateOffer();
  const QString lFile = GetUniqueFileName(PrivateFolder() + QStringLiteral("KelnoUpdateCheck.xml"));
  // The common end of a check, whether the file arrived or the download could not even start. The
  // temporary file goes before aThen, because aThen may open a window that stays for long or
  // outlives the updater.
  const auto lFinish = [this, aSilent, lFile, aThen](const std::function<bool()> &aRead) {
    bool lNew = false;
    std::exception_ptr lError;
    try {
      lNew = aRead();
    } catch (const std::exception &) {
      // Offer was emptied at the start, so a failure before DecideUpdate has returned gives false
      // here.
      if (aSilent)
        lNew = Offer.Available;
      else
        lError = std::current_exception();
    }
    QFile::remove(lFile);
    aThen(lNew, lError);
  };
  try {
    CurrentVersioninfo = Settings.KelnoVersion;
    fDownloadFile.URL = UpdateFolderURL(Settings.UpdateHost) + QStringLiteral("versioninfo.xml");
    fDownloadFile.FileName = lFile;
    fDownloadFile.MaxBytes = kMaxUpdateInfoSize;
    // Without a progress handler Execute tells the worker to report none along the way.
    fDownloadFile.OnDownloadProgress = nullptr;
    fDownloadFile.OnDownloadEnded = [this, aSilent, lFile, lFinish](TDownloadFile *) {
      lFinish([&] { return ReadVersionFile(aSilent, lFile); });
    };
    fDownloadFile.Execute();
  } catch (const std::exception &) {
    // A failure to start is thrown again inside lFinish, so it follows the same silent or reported
    // way as a failed read.
    const std::exception_ptr lError = std::current_exception();
    lFinish([&]() -> bool { std::rethrow_exception(lError); });
  }
}

bool TKelnoUpdater::ReadVersionFile(bool aSilent, const QString &aFile)
{
  // Has to come before the DownloadCompleted test: an oversized file does not complete either and
  // would otherwise be reported as an ordinary download failure.
  if (fDownloadFile.TooLarge) {
    const QString lMessage = QStringLiteral("The update information is too large");
    if (!aSilent)
      throw EKelnoException(lMessage);
    WriteMessageToLogFile(lMessage, true);
    return false;
  }
  if (!fDownloadFile.DownloadCompleted) {
    // Cancelled as the explorer closes: nobody waits for an answer.
    if (!aSilent && !fDownloadFile.Cancelled())
      InternalError(QStringLiteral("Unable to download update info file.\r\n") + fDownloadFile.ErrorText);
    return false;
  }
  QFile lXml(aFile);
  if (!lXml.exists())
    InternalError(QStringLiteral("Cannot check version info. Temp file \"%1\" does not exist.").arg(aFile));
  if (!lXml.open(QIODevice::ReadOnly) || lXml.size() == 0)
    InternalError(QStringLiteral("Update info file \"%1\" is empty.").arg(aFile));
  const TUpdateInfoXml lInfo(lXml.readAll());
  Offer = DecideUpdate(CurrentVersioninfo, lInfo, UpdateFolderURL(Settings.UpdateHost));
  // Kept in the settings because ShowOffer words both version texts by it.
  Settings.VersionIsBeta = Offer.VersionIsBeta;
  return Offer.Available;
}

void TKelnoUpdater::CheckForNewVersion(bool aSilent, std::function<void()> aDone)
{
  NewKelnoVersionsAvailable(aSilent, [this, aSilent, aDone](bool aNew, std::exception_ptr aError) {
    if (aError) {
      try {
        std::rethrow_exception(aError);
      } catch (const std::exception &e) {
        ReportCheckFailure(e);
      }
    }
    // A check the user asked for goes on to the window even without news, to say that there is
    // none; a silent one ends here.
    if (aError || (!aNew && aSilent)) {
      if (aDone)
        aDone();
      return;
    }
    ShowOffer(aNew, aDone);
  });
}

void TKelnoUpdater::ShowOffer(bool aNew, const std::function<void()> &aDone)
{
  // Taken before exec: once the updater is gone, fAlive itself can no longer be read, but this
  // local weak pointer can.
  const std::weak_ptr<const bool> lAlive = fAlive;
  // The window the check was asked from holds the progress of an install.
  const QPointer<QWidget> lOwner = QApplication::activeWindow();
  bool lInstall = false;
  {
    // The block destroys the dialog before an install opens its progress window.
    TFormUpdate lForm(lOwner);
    lForm.Show(UpdateVersionText(CurrentVersioninfo, Settings.VersionIsBeta),
               UpdateVersionText(Offer.LatestVersionInfo, Settings.VersionIsBeta), Offer.VersionDescription, aNew);
    lInstall = lForm.exec() == QDialog::Accepted && aNew;
  }
  if (lAlive.expired())
    return;
  if (lInstall)
    DownloadAndInstallLatestVersion(lOwner, aDone);
  else if (aDone)
    aDone();
}

void TKelnoUpdater::Cancel()
{
  // This only asks the worker to stop. The download still finishes through OnDownloadEnded, where
  // Cancelled keeps the failure boxes away.
  if (fDownloadFile.Downloading())
    fDownloadFile.SetCancelled(true);
}

void TKelnoUpdater::DownloadAndInstallLatestVersion(QWidget *aOwner, const std::function<void()> &aDone)
{
  const auto lDone = [aDone] {
    if (aDone)
      aDone();
  };
  if (OnBeforeInstall && !OnBeforeInstall())
    return lDone();
  try {
    // Set before the progress window exists, so an offer without a size ends with a message and no
    // download.
    fDownloadFile.MaxBytes = UpdatePackageMaxBytes(Offer);
  } catch (const std::exception &e) {
    KelnoDialog(QStringLiteral("Unable to download Kelno update.\r\n") + ErrorMessage(e), mtError,
                MsgDlgButtons({mbOK}));
    return lDone();
  }
  fProgress = new TFormProgress(aOwner, true);
  fProgress->setWindowTitle(QStringLiteral("Downloading Kelno update"));
  fDownloadFile.URL = Offer.LatestVersionURL;
  fDownloadFile.FileName = NewInstallerFile;
  fDownloadFile.OnDownloadEnded = [this, lDone](TDownloadFile *) {
    // The boxes and OnCloseKelno inside InstallDownloadedPackage may end the updater; aDone must
    // not run after that.
    const std::weak_ptr<const bool> lAlive = fAlive;
    InstallDownloadedPackage();
    if (!lAlive.expired())
      lDone();
  };
  StartDownloadInProgressWindow(fDownloadFile, *fProgress);
}

void TKelnoUpdater::InstallDownloadedPackage()
{
  // Cleared before the window is deleted, so that no progress call can reach a window that is
  // gone.
  fDownloadFile.OnDownloadProgress = nullptr;
  delete fProgress.data();
  if (!fDownloadFile.DownloadCompleted) {
    if (!fDownloadFile.Cancelled())
      KelnoDialog(QStringLiteral("Unable to download Kelno update.\r\n") + fDownloadFile.ErrorText, mtError,
                  MsgDlgButtons({mbOK}));
    return;
  }
  try {
    CheckUpdatePackage(NewInstallerFile, Offer.LatestSha256, Offer.LatestVersionInfo);
  } catch (const std::exception &e) {
    // A package that failed its checks is removed, so it cannot be opened later by mistake.
    QFile::remove(NewInstallerFile);
    KelnoDialog(QStringLiteral("Unable to check for new version.\r\n") + ErrorMessage(e), mtError,
                MsgDlgButtons({mbOK}));
    return;
  }
  // Reached only with a package that passed CheckUpdatePackage. If it cannot be opened the file
  // stays, and the message names its path; the next updater created removes it.
  if (!OnOpenPackage(NewInstallerFile)) {
    KelnoDialog(QStringLiteral("Unable to open the Kelno update \"%1\".").arg(NewInstallerFile), mtError,
                MsgDlgButtons({mbOK}));
    return;
  }
  if (OnCloseKelno)
    OnCloseKelno();
}
