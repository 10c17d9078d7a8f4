/*
 * Runs Python servers as child processes and points the program's global publish settings at one.
 * The constructor starts the script and learns its port from the first output line; a test passes
 * that port to UseTestServer. The script gets a log path in a second temporary folder, which
 * Commands() reads back.
 */
#include "FtpTestServer.h"

#include "core/KelnoDigestZip.h"
#include "core/PublishLocation.h"
#include "publishing/twPublish/PublishModule.h"

#include <QFile>
#include <stdexcept>

int TFtpTestServer::Start(QProcess &aProcess, const QStringList &aArguments)
{
  return StartTestServer(aProcess, QStringLiteral(KELNO_FTP_SERVER_SCRIPT), aArguments);
}

int StartTestServer(QProcess &aProcess, const QString &aScript, const QStringList &aArguments)
{
  // Keeps error output away from the port line, and lets the exception below quote it.
  aProcess.setProcessChannelMode(QProcess::SeparateChannels);
  aProcess.start(QStringLiteral("/usr/bin/python3"), QStringList{aScript} + aArguments);
  if (!aProcess.waitForStarted(10000))
    throw std::runtime_error("cannot start the test server");
  // One read may bring only part of a line, so this waits for a whole one. The 15 seconds bound
  // each wait, not their sum.
  while (!aProcess.canReadLine()) {
    if (!aProcess.waitForReadyRead(15000))
      throw std::runtime_error("the test server did not report its port: "
                               + aProcess.readAllStandardError().toStdString());
  }
  const QByteArray lLine = aProcess.readLine().trimmed();
  if (!lLine.startsWith("PORT "))
    throw std::runtime_error("unexpected first line of the test server");
  // "PORT 2121" gives 2121; text that is no number gives 0.
  return lLine.mid(5).toInt();
}

TFtpTestServer::TFtpTestServer(const QStringList &aExtra, const QString &aRoot)
    : fRoot(aRoot.isEmpty() ? fFolder.Path() : aRoot)
{
  QStringList lArguments{QStringLiteral("--command-log"), CommandLog()};
  // With --proxy among the extra options, no folder is passed.
  if (!aExtra.contains(QStringLiteral("--proxy")))
    lArguments << QStringLiteral("--root") << fRoot;
  fPort = Start(fProcess, lArguments + aExtra);
}

TFtpTestServer::~TFtpTestServer()
{
  fProcess.kill();
  fProcess.waitForFinished(5000);
}

QStringList TFtpTestServer::Commands() const
{
  return QString::fromUtf8(TTempFolder::Read(CommandLog())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void UseTestServer(int aPort, const QString &aLocalFolder, const QString &aRemoteFolder)
{
  // These globals outlive a test, so values set by an earlier one are cleared first.
  ClearFTPSettings(PublishFTPSettings);
  PublishFTPSettings.Host = QStringLiteral("127.0.0.1");
  PublishFTPSettings.Port = aPort;
  PublishFTPSettings.User = QStringLiteral("ann");
  // Stored encoded here, whereas tests that fill TFtpClient settings themselves give it plain.
  PublishFTPSettings.Password = K8EncodeString(QStringLiteral("secret"));
  PublishFTPSettings.ConnectionsCount = 3;
  PublishFTPSettings.Timeout = 10;
  PublishRemoteFolder = aRemoteFolder;
  PublishFilesType = ptFolder;
  PublishLocalFolder = aLocalFolder;
  PublishIncludeSubfolders = true;
  PublishLogFileName = QStringLiteral("kelno_files.zxml");
  PublishLogFile_FilesTag_ID = QStringLiteral("kelno_files");
  PublishAutoCheckDeleteFiles = true;
  PublishViewType = pvtAll;
  WarnBeforePublish = false;
  WarnPublishDeleteFromServer = false;
  WarnPublishRemoteFolderDoesNotExist = false;
  PublishRunSilent = true;
}
