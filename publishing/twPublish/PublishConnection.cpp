/*
 * Fills an FTP client from stored settings, tests those settings with a short connection, and
 * moves a connected client into a remote folder, creating the levels that are missing. The test
 * works on a client of its own, and a progress object can stop it between steps. Folder selection
 * trusts the caller's current-folder string, which must belong to that same connection, because a
 * match sends no command at all. Failures leave as exceptions; a stop makes the test return false,
 * while folder selection simply returns early.
 */
#include "publishing/twPublish/PublishConnection.h"

#include "publishing/twPublish/PublishModule.h"

#include <QStringList>

void SetFTPConnectionProperties(TFtpClient &aFTP, const TFTPSettings &aFTPSettings)
{
  TFtpConnectionSettings &c = aFTP.Settings;
  // Start from defaults, so a reused client keeps no proxy login from earlier settings; the login
  // is assigned below only when a proxy user is given.
  c = TFtpConnectionSettings();
  c.Host = aFTPSettings.Host;
  c.Port = aFTPSettings.Port;
  c.User = aFTPSettings.User;
  c.Password = aFTPSettings.Password;
  c.Passive = aFTPSettings.Passive;
  // Seconds become milliseconds with a floor of one second: 30 gives 30000, 0 or less gives 1000.
  c.TimeoutMs = qMax(1, aFTPSettings.Timeout) * 1000;
  if (aFTPSettings.UseProxy) {
    const int32_t lType = aFTPSettings.ProxyType;
    // A stored number outside the enum's range falls back to fpmNone instead of being cast.
    c.ProxyMode = lType >= fpmNone && lType <= fpmTransparent ? static_cast<TFtpProxyMode>(lType) : fpmNone;
    c.ProxyHost = aFTPSettings.ProxyHost;
    c.ProxyPort = aFTPSettings.ProxyPort;
    if (!aFTPSettings.ProxyUser.isEmpty()) {
      c.ProxyUser = aFTPSettings.ProxyUser;
      c.ProxyPassword = aFTPSettings.ProxyPassword;
    }
  } else {
    c.ProxyMode = fpmNone;
    c.ProxyPort = 0;
  }
}

QString ConnectFailureText(const std::exception &aError)
{
  const QString lReason = QString::fromUtf8(aError.what()).trimmed();
  if (dynamic_cast<const EFtpUnreached *>(&aError))
    return QStringLiteral("Make sure you are connected to the Internet. ") + lReason;
  return lReason;
}

void CheckFTPConnectionErrors(const QString &aHost, const QString &aUser, const QString &aPassword)
{
  if (aHost.trimmed().isEmpty())
    PublishException(QStringLiteral("No host specified."));
  if (aUser.trimmed().isEmpty())
    PublishException(QStringLiteral("No user specified."));
  // Not trimmed, unlike host and user: a password of blanks counts as given.
  if (aPassword.isEmpty())
    PublishException(QStringLiteral("No password specified."));
}

bool TestFTPConnection(const TFTPSettings &aFTPSettings, TConnectionTestProgress *aProgress)
{
  if (aFTPSettings.Host.trimmed().isEmpty())
    PublishException(QStringLiteral("No FTP server host specified."));
  if (aFTPSettings.User.isEmpty())
    PublishException(QStringLiteral("No user specified."));
  TFtpClient lFTP;
  SetFTPConnectionProperties(lFTP, aFTPSettings);
  CheckFTPConnectionErrors(aFTPSettings.Host, aFTPSettings.User, aFTPSettings.Password);
  // False means the progress object asked to stop; without one, each step passes. An empty text
  // keeps the present caption.
  const auto lStep = [&](const QString &aText, int aPosition, int aPause) {
    if (!aProgress)
      return true;
    if (!aText.isEmpty())
      aProgress->SetLabelCaption(aText);
    if (aPause > 0)
      aProgress->Pause(aPause);
    return aProgress->SetPosition(aPosition);
  };
  if (!lStep(QStringLiteral("Connecting to ") + aFTPSettings.Host, 20, 1000))
    return false;
  try {
    lFTP.Connect();
  } catch (const std::exception &e) {
    PublishException(
        QStringLiteral("Unable to connect to host \"%1\". %2").arg(aFTPSettings.Host, ConnectFailureText(e)));
  }
  if (!lStep(QStringLiteral("Connected to ") + aFTPSettings.Host, 40, 0)) {
    lFTP.Abort();
    return false;
  }
  if (aProgress)
    aProgress->Pause(1000);
  // The result is ignored so that a stop at this point still reaches Disconnect.
  lStep(QStringLiteral("Disconnecting"), 40, 0);
  lFTP.Disconnect();
  if (!lStep(QString(), 100, 0))
    return false;
  if (aProgress)
    aProgress->Pause(1000);
  return true;
}

namespace {

// Joins the first aLevel names: with a, b, c, level 2 gives "/a/b" and level 0 gives "/".
QString BuildPath(const QStringList &aNames, int aLevel)
{
  if (aLevel > aNames.size())
    throw std::runtime_error("Unable to construct path. Not enough folders.");
  return QLatin1Char('/') + QStringList(aNames.mid(0, aLevel)).join(QLatin1Char('/'));
}

} // namespace

void ForceSelectServerFolder(TFtpClient &aFTP, const QString &aNewFolder, QString &aCurrentFolder,
                             std::mutex *aFolderLock, const std::function<bool()> &aTerminated)
{
  if (aCurrentFolder == aNewFolder)
    return;
  try {
    aFTP.ChangeDir(aNewFolder);
    aCurrentFolder = aNewFolder;
    return;
  } catch (const EFtpError &e) {
    // Only 550, the server's refusal of the folder, leads on to creating it.
    if (e.ReplyCode() != 550)
      throw;
  }
  const auto lTerminated = [&] { return aTerminated && aTerminated(); };
  if (lTerminated())
    return;
  // Declared outside the condition so the lock lasts until return, covering both search and
  // creation; without a mutex it holds nothing.
  std::unique_lock<std::mutex> lLock;
  if (aFolderLock)
    lLock = std::unique_lock<std::mutex>(*aFolderLock);
  // The root came through GetServerRootPath: "/" alone separates, and a
  // "\" is part of a local folder's name.
  const QStringList lNames = aNewFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  // Another connection may have made it while we waited for the lock.
  int lLevel = static_cast<int>(lNames.size());
  // Searches upward from the full path for the deepest folder that can be entered.
  for (; lLevel >= 0; --lLevel) {
    try {
      aFTP.ChangeDir(BuildPath(lNames, lLevel));
      aCurrentFolder = BuildPath(lNames, lLevel);
      break;
    } catch (const EFtpError &e) {
      if (e.ReplyCode() == 0)
        throw;
    }
  }
  if (lLevel < 0)
    throw std::runtime_error(QStringLiteral("Unable to select remote folder %1").arg(aNewFolder).toStdString());
  // Goes on one level below the folder found: for /a/b/c with only /a present, it makes b, enters
  // /a/b, then makes c.
  for (++lLevel; lLevel <= lNames.size(); ++lLevel) {
    if (lTerminated())
      return;
    const QString lPath = BuildPath(lNames, lLevel);
    try {
      // A bare name, so the parent must be the selected folder, as the previous ChangeDir ensured.
      aFTP.MakeDir(lNames[lLevel - 1]);
    } catch (const std::exception &e) {
      throw std::runtime_error(QStringLiteral("Unable to create remote folder \"%1\". %2")
                                   .arg(lPath, QString::fromUtf8(e.what()))
                                   .toStdString());
    }
    try {
      aFTP.ChangeDir(lPath);
    } catch (const std::exception &e) {
      throw std::runtime_error(QStringLiteral("Unable to select remote folder \"%1\". %2")
                                   .arg(lPath, QString::fromUtf8(e.what()))
                                   .toStdString());
    }
    // Updated per level, so a stop or failure midway still leaves the folder really selected.
    aCurrentFolder = lPath;
  }
}
