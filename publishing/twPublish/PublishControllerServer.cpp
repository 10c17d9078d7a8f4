// The publish window's flow where it meets the server's state: the remote
// log read and merged, the files only the log names checked against what the
// server shows, the log written and put in place, and what a publish cut
// short left on the server removed.

#include "core/KelnoDigestZip.h"
#include "core/KelnoIO.h"
#include "core/twshared/TwServedLoop.h"
#include "platform/FtpClient.h"
#include "publishing/twPublish/PublishConnection.h"
#include "publishing/twPublish/PublishController.h"
#include "publishing/twPublish/PublishModule.h"
#include "publishing/twPublish/RemoteListing.h"
#include "publishing/twPublish/UploadInPlace.h"

#include <QEventLoop>
#include <QIODevice>
#include <QTimer>

void TPublishController::ProcessRemoteLogFile(TFtpClient &aFTP)
{
  fRemoteLogFileMD5SUM.clear();
  Log(QStringLiteral("Downloading log file from server."));
  if (!aFTP.Connected())
    PublishException(QStringLiteral("Unable to retrieve log file. Not connected to FTP server."));
  TRemoteLogFile lLog;
  try {
    if (!lLog.Download(aFTP)) {
      Log(QStringLiteral("No log file on the server."));
      fServerStateKnown = true;
      return;
    }
    fRemoteLogFileMD5SUM = lLog.MD5();
    const std::unique_ptr<QIODevice> lText = lLog.Open();
    const bool lCut = fTable.LogXMLToFilesTable(
        *lText, fLocalRootFolder,
        [this](const QString &aName, const QString &aReason) {
          LogWarning(QStringLiteral("Ignoring log entry \"%1\": %2.").arg(EscapeControlCharacters(aName), aReason));
        },
        [&](const QStringList &aFiles) { return ShownOnServer(aFTP, aFiles); });
    fServerStateKnown = !lCut;
    if (lCut)
      LogWarning(QStringLiteral("The remote file log \"%1\" lists more than %2 files, more than a gallery holds: only "
                                "the first %2 are compared, and no file is deleted from the server on its word.")
                     .arg(PublishLogFileName)
                     .arg(TPublishFilesTable::kMaxLogEntries));
  } catch (const ERemoteLogTooLarge &e) {
    // As no log: every file goes up again and a sound log replaces it.
    LogWarning(QString::fromUtf8(e.what()) + QStringLiteral(" It is ignored."));
  } catch (const ERemoteLogInvalid &e) {
    // As no log, or every later publish would stop here until someone
    // deleted it by hand: every file goes up and a sound log replaces it.
    fRemoteLogFileMD5SUM.clear();
    LogWarning(QStringLiteral("The remote file log \"%1\" cannot be read: %2 It is ignored and will be replaced.")
                   .arg(PublishLogFileName, QString::fromUtf8(e.what())));
  }
}

// Where the listing fails, the log's word is all there is: its files stay
// to be deleted.
QSet<QString> TPublishController::ShownOnServer(TFtpClient &aFTP, const QStringList &aFiles)
{
  QStringList lNames;
  for (const QString &f : aFiles)
    lNames << GetLocalRelativeFileLocation(f, fLocalRootFolder);
  QSet<QString> lShown;
  try {
    const QSet<QString> lShownNames = ::ShownOnServer(aFTP, fServerRootPath, lNames);
    for (qsizetype i = 0; i < aFiles.size(); ++i)
      if (lShownNames.contains(lNames[i]))
        lShown.insert(aFiles[i]);
  } catch (const std::exception &e) {
    Log(QStringLiteral("Unable to list the files on the server: ") + QString::fromUtf8(e.what()));
    return QSet<QString>(aFiles.begin(), aFiles.end());
  }
  if (const qsizetype lGone = aFiles.size() - lShown.size(); lGone > 0)
    LogWarning(QStringLiteral("The remote file log \"%1\" names %2 files that are not on the server: they are "
                              "left out, and no deletion is sent for them.")
                   .arg(PublishLogFileName)
                   .arg(lGone));
  return lShown;
}

// --- the remote log ---------------------------------------------------------

bool TPublishController::PutLogFile(bool aSilentException, const std::function<void(TFtpClient &)> &aThen)
{
  const QString lText = fTable.FilesTableToXML(fLocalRootFolder);
  const QString lMD5 = MD5SumFromString(lText);
  if (!fRemoteLogFileMD5SUM.isEmpty() && fRemoteLogFileMD5SUM == lMD5) {
    fLogResult = QStringLiteral("Remote log file has not changed.");
    Log(fLogResult);
    return true;
  }
  const auto lUpload = [&] {
    TFtpClient lFTP;
    ConnectWindowClient(lFTP);
    CheckFTPConnectionErrors(lFTP.Settings.Host, lFTP.Settings.User, lFTP.Settings.Password);
    lFTP.Connect();
    const QString lRoot = GetServerRootPath(lFTP.CurrentDir(), PublishRemoteFolder);
    QString lCurrent;
    ForceSelectServerFolder(lFTP, lRoot, lCurrent);
    fServerRootPath = lRoot;
    UploadRemoteLog(lFTP, lText, &fPublishActions.Habits(), [this](const QString &aWarning) { LogWarning(aWarning); });
    if (aThen)
      aThen(lFTP);
    lFTP.Disconnect();
  };
  const auto lFailed = [&](const std::exception &e) {
    fLogFailure = QStringLiteral("Unable to publish log file. ") + QString::fromUtf8(e.what());
    fLogResult = fLogFailure;
    Log(fLogFailure);
    if (!aSilentException)
      PublishDialog(fLogFailure, mtError, MsgDlgButtons({mbOK}));
    return false;
  };
  fLogFailure.clear();
  Log(QStringLiteral("Uploading log file."));
  SetProgressText(QStringLiteral("Uploading log file to server."));
  const int lRetries = PublishFTPSettings.RetriesOnError;
  for (int lTry = 1;; ++lTry) {
    try {
      try {
        lUpload();
      } catch (const EFtpOutOfStep &e) {
        Log(QStringLiteral("Sending one command at a time from now on: ") + QString::fromUtf8(e.what()));
        lUpload();
      }
      fRemoteLogFileMD5SUM = lMD5;
      fLogResult = QStringLiteral("Log file uploaded succesfully.");
      Log(fLogResult);
      return true;
    } catch (const EFtpError &e) {
      // A reply of 4xx may pass: the log goes again as a file does.
      if (e.ReplyCode() / 100 != 4 || lTry > lRetries || fCancelled)
        return lFailed(e);
      Log(QStringLiteral("Unable to publish log file. %1 (Retry #%2 of %3 in %4 seconds)")
              .arg(QString::fromUtf8(e.what()))
              .arg(lTry)
              .arg(lRetries)
              .arg(fPublishActions.RetryTimeout()));
      PauseBeforeRetry();
      if (fCancelled)
        return lFailed(e);
    } catch (const std::exception &e) {
      return lFailed(e);
    }
  }
}

void TPublishController::PauseBeforeRetry()
{
  const TServedLoop lServed(parent());
  QEventLoop lLoop;
  QTimer::singleShot(fPublishActions.RetryTimeout() * 1000, &lLoop, &QEventLoop::quit);
  // A cancel ends the pause.
  connect(this, &TPublishController::StateChanged, &lLoop, &QEventLoop::quit);
  lLoop.exec();
}

// Only while no worker runs, so none of a run's own uploads is taken for one;
// only the folders asked for are read, each once. A failure here is told and
// stops nothing: the strays stay until a later publish.
void TPublishController::TidyRemoteFolders(const QStringList &aFolders, TFtpClient *aFTP)
{
  try {
    TFtpClient lOwn;
    if (!aFTP) {
      ConnectWindowClient(lOwn);
      lOwn.Connect();
    }
    TFtpClient &lFTP = aFTP ? *aFTP : lOwn;
    for (const QString &lFolder : aFolders) {
      try {
        lFTP.ChangeDir(lFolder);
      } catch (const EFtpError &e) {
        if (e.ReplyCode() / 100 == 5) // not made yet
          continue;
        throw;
      }
      const auto lRefused = [&](const QString &aName, const QString &aReply, bool aPuttingBack) {
        LogWarning((aPuttingBack
                        ? QStringLiteral("Unable to rename \"%1/%2\", a live file moved aside by a publish cut short, "
                                         "back to \"%3\". %4")
                              .arg(lFolder, aName, AsideRealName(aName), aReply)
                        : QStringLiteral("Unable to remove \"%1/%2\", left on the server by a publish cut short. %3")
                              .arg(lFolder, aName, aReply)));
      };
      const TStrayUploads lStrays = RemoveStrayUploads(lFTP, lRefused);
      for (const QString &lName : lStrays.Removed) {
        LogFileStep(
            QStringLiteral("Removed \"%1/%2\", left on the server by a publish cut short.").arg(lFolder, lName));
        ++fLeftoversRemoved;
      }
      // The live site is mended: the unattended log tells it.
      for (const QString &lName : lStrays.PutBack)
        LogNotice(QStringLiteral("Renamed \"%1/%2\" back to \"%3\": a publish cut short had moved it aside.")
                      .arg(lFolder, lName, AsideRealName(lName)));
    }
    lOwn.Disconnect();
  } catch (const std::exception &e) {
    LogWarning(QStringLiteral("Unable to look for files left on the server by a publish cut short. ")
               + QString::fromUtf8(e.what()));
  }
}
