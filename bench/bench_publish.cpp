// Publishes a folder to an FTP server and prints one line: the time of Find &
// Compare and of Publish (the remote log included), in milliseconds.
//
// usage: bench_publish PORT FOLDER CONNECTIONS [REMOTE]   (user ann, password secret)
//        bench_publish --files N [RUNS] [CONNECTIONS] [KB]
//
// The second form makes N files of KB kilobytes (8) in two folders, starts the tests'
// FTP server on 127.0.0.1 and, RUNS times, publishes them to an empty remote
// folder ("new") and then publishes a changed version of every file over the
// one on the server ("replace"). It prints the median of each.

#include "core/KelnoDigestZip.h"
#include "core/PublishLocation.h"
#include "core/twshared/twdialogs.h"
#include "publishing/twPublish/PublishController.h"
#include "publishing/twPublish/PublishModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void UseServer(int aPort, const QString &aFolder, int aConnections, const QString &aRemote)
{
  ClearFTPSettings(PublishFTPSettings);
  PublishFTPSettings.Host = QStringLiteral("127.0.0.1");
  PublishFTPSettings.Port = aPort;
  PublishFTPSettings.User = QStringLiteral("ann");
  PublishFTPSettings.Password = K8EncodeString(QStringLiteral("secret"));
  PublishFTPSettings.ConnectionsCount = aConnections;
  PublishRemoteFolder = aRemote;
  PublishFilesType = ptFolder;
  PublishLocalFolder = aFolder;
  PublishIncludeSubfolders = true;
  PublishLogFileName = QStringLiteral("kelno_files.zxml");
  PublishLogFile_FilesTag_ID = QStringLiteral("kelno_files");
  PublishRunSilent = true;
  WarnPublishRemoteFolderDoesNotExist = false;
}

struct TRun {
  size_t Files = 0;
  qint64 CompareMs = 0;
  qint64 PublishMs = 0;
  bool Ok = false;
};

TRun PublishOnce()
{
  TPublishController c;
  QElapsedTimer lTimer;
  lTimer.start();
  c.FindAndCompare();
  TRun r;
  r.CompareMs = lTimer.restart();
  c.Publish();
  c.WaitForPublishFinish();
  r.PublishMs = lTimer.elapsed();
  r.Files = c.Rows().size();
  r.Ok = c.LastRunSucceeded();
  return r;
}

int PublishFolder(int argc, char **argv)
{
  UseServer(QString::fromLocal8Bit(argv[1]).toInt(), QString::fromLocal8Bit(argv[2]),
            QString::fromLocal8Bit(argv[3]).toInt(),
            argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("/dest"));
  const TRun r = PublishOnce();
  std::printf("bench_publish files=%zu connections=%d compare_ms=%lld publish_ms=%lld total_ms=%lld ok=%d\n", r.Files,
              PublishFTPSettings.ConnectionsCount, (long long)r.CompareMs, (long long)r.PublishMs,
              (long long)(r.CompareMs + r.PublishMs), r.Ok ? 1 : 0);
  return r.Ok ? 0 : 1;
}

// Every file gets new bytes of its own: the version, its number and filler.
void WriteFiles(const QString &aFolder, int aCount, int aSize, int aVersion)
{
  for (int i = 0; i < aCount; ++i) {
    const QString lName = QStringLiteral("%1/%2/f%3.bin").arg(aFolder, i % 2 ? "two" : "one").arg(i);
    QFile f(lName);
    if (!f.open(QIODevice::WriteOnly))
      throw std::runtime_error("cannot write " + lName.toStdString());
    QByteArray lBytes = QByteArray::number(aVersion) + ' ' + QByteArray::number(i) + ' ';
    lBytes += QByteArray(aSize - lBytes.size(), char('a' + (i + aVersion) % 26));
    f.write(lBytes);
  }
}

int StartServer(QProcess &aServer, const QString &aRoot)
{
  aServer.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(KELNO_FTP_SERVER_SCRIPT), QStringLiteral("--root"), aRoot});
  if (!aServer.waitForStarted(10000))
    throw std::runtime_error("cannot start the FTP server");
  while (!aServer.canReadLine())
    if (!aServer.waitForReadyRead(15000))
      throw std::runtime_error("the FTP server did not report its port");
  const QByteArray lLine = aServer.readLine().trimmed();
  if (!lLine.startsWith("PORT "))
    throw std::runtime_error("unexpected first line of the FTP server");
  return lLine.mid(5).toInt();
}

qint64 Median(std::vector<qint64> aValues)
{
  std::sort(aValues.begin(), aValues.end());
  return aValues[aValues.size() / 2];
}

int PublishMadeFiles(int argc, char **argv)
{
  const int lCount = QString::fromLocal8Bit(argv[2]).toInt();
  const int lRuns = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 5;
  const int lConnections = argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : 5;
  const int lSize = (argc > 5 ? QString::fromLocal8Bit(argv[5]).toInt() : 8) * 1024;
  QTemporaryDir lWork;
  const QString lLocal = lWork.filePath(QStringLiteral("local"));
  const QString lRoot = lWork.filePath(QStringLiteral("server"));
  for (const char *d : {"local/one", "local/two", "server"})
    QDir().mkpath(lWork.filePath(QLatin1String(d)));
  QProcess lServer;
  UseServer(StartServer(lServer, lRoot), lLocal, lConnections, QStringLiteral("/dest"));
  std::vector<qint64> lNew, lReplace;
  bool lOk = true;
  for (int run = 0; run < lRuns; ++run) {
    QDir(lRoot + QStringLiteral("/dest")).removeRecursively();
    WriteFiles(lLocal, lCount, lSize, 2 * run);
    const TRun lFirst = PublishOnce();
    WriteFiles(lLocal, lCount, lSize, 2 * run + 1);
    const TRun lSecond = PublishOnce();
    lOk = lOk && lFirst.Ok && lSecond.Ok && int(lFirst.Files) == lCount && int(lSecond.Files) == lCount;
    lNew.push_back(lFirst.PublishMs);
    lReplace.push_back(lSecond.PublishMs);
  }
  lServer.kill();
  lServer.waitForFinished();
  std::printf("bench_publish files=%d kb=%d connections=%d runs=%d new_publish_ms=%lld replace_publish_ms=%lld ok=%d\n",
              lCount, lSize / 1024, lConnections, lRuns, (long long)Median(lNew), (long long)Median(lReplace),
              lOk ? 1 : 0);
  return lOk ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
  QCoreApplication lApp(argc, argv);
  TUnattendedDialogService lDialogs;
  TScopedDialogService lScope(&lDialogs);
  if (argc >= 3 && QByteArray(argv[1]) == "--files")
    return PublishMadeFiles(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_publish PORT FOLDER CONNECTIONS [REMOTE]\n"
                         "       bench_publish --files N [RUNS] [CONNECTIONS] [KB]\n");
    return 2;
  }
  return PublishFolder(argc, argv);
}
