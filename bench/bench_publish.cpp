// Publishes a folder to an FTP server and prints one line: the time of Find &
// Compare and of Publish (the remote log included), in milliseconds.
//
// usage: bench_publish PORT FOLDER CONNECTIONS [REMOTE]   (user ann, password secret)
//        bench_publish --files N [RUNS] [CONNECTIONS] [KB] [--delay MS PROXY] [--server PORT ROOT]
//
// The second form makes N files of KB kilobytes (8) in two folders, starts the tests'
// FTP server on 127.0.0.1 and, RUNS times, publishes them to an empty remote
// folder ("new") and then publishes a changed version of every file over the
// one on the server ("replace"). It prints the median of each.
//
// With --delay the server sits behind PROXY (ftp-delay-proxy.py), which holds
// every packet MS milliseconds each way, as a distant server answers. Each
// run then also uploads the same files the plain way, each straight under
// its real name by as many connections and nothing else ("direct", the
// baseline), alternating with the publishes, and the line gives the ratios.
// With --server the files go to a server already running on 127.0.0.1 (user
// ann, password secret) whose folder "/dest" is ROOT + "/dest".

#include "core/KelnoDigestZip.h"
#include "core/PublishLocation.h"
#include "core/twshared/twdialogs.h"
#include "platform/FtpClient.h"
#include "publishing/twPublish/PublishConnection.h"
#include "publishing/twPublish/PublishController.h"
#include "publishing/twPublish/PublishModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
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

// A port nothing listens on now.
int FreePort()
{
  const int lFd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t lLength = sizeof(a);
  bind(lFd, reinterpret_cast<sockaddr *>(&a), sizeof(a));
  getsockname(lFd, reinterpret_cast<sockaddr *>(&a), &lLength);
  close(lFd);
  return ntohs(a.sin_port);
}

// The delay proxy in front of the server; returns the port it listens on.
int StartProxy(QProcess &aProxy, const QString &aScript, int aServerPort, int aDelayMs)
{
  const int lPort = FreePort();
  aProxy.start(QStringLiteral("/usr/bin/python3"),
               {aScript, QString::number(lPort), QString::number(aServerPort), QString::number(aDelayMs / 1000.0)});
  if (!aProxy.waitForStarted(10000))
    throw std::runtime_error("cannot start the delay proxy");
  TFtpClient lProbe;
  lProbe.Settings.Host = QStringLiteral("127.0.0.1");
  lProbe.Settings.Port = lPort;
  lProbe.Settings.User = QStringLiteral("ann");
  lProbe.Settings.Password = QStringLiteral("secret");
  for (int i = 0;; ++i) {
    try {
      lProbe.Connect();
      lProbe.Disconnect();
      return lPort;
    } catch (const EFtpError &) {
      if (i == 100)
        throw;
      QThread::msleep(50);
    }
  }
}

// Every file straight under its real name, by aConnections connections, as a
// plain upload does: a data connection, STOR and its reply, one after another.
qint64 UploadDirectly(const QString &aLocal, const QString &aRemote)
{
  QStringList lFiles;
  for (const char *d : {"one", "two"})
    for (const QString &f : QDir(aLocal + QLatin1Char('/') + QLatin1String(d)).entryList(QDir::Files))
      lFiles << aLocal + QLatin1Char('/') + QLatin1String(d) + QLatin1Char('/') + f;
  QElapsedTimer lTimer;
  lTimer.start();
  std::atomic<int> lNext{0}, lFailed{0};
  std::mutex lFolders;
  std::vector<std::thread> lWorkers;
  for (int w = 0; w < PublishFTPSettings.ConnectionsCount; ++w)
    lWorkers.emplace_back([&] {
      try {
        TFtpClient lFTP;
        TFTPSettings lSettings = PublishFTPSettings;
        lSettings.Password = QStringLiteral("secret");
        SetFTPConnectionProperties(lFTP, lSettings);
        lFTP.Connect();
        QString lCurrent;
        for (int i = lNext++; i < lFiles.size(); i = lNext++) {
          ForceSelectServerFolder(lFTP, GetRemoteFolder(lFiles[i], aLocal, aRemote), lCurrent, &lFolders);
          lFTP.Put(lFiles[i], QFileInfo(lFiles[i]).fileName());
        }
        lFTP.Disconnect();
      } catch (const std::exception &e) {
        std::fprintf(stderr, "direct upload: %s\n", e.what());
        ++lFailed;
      }
    });
  for (std::thread &t : lWorkers)
    t.join();
  return lFailed ? -1 : lTimer.elapsed();
}

double Ratio(qint64 a, qint64 b)
{
  return b > 0 ? double(a) / double(b) : 0.0;
}

int PublishMadeFiles(int argc, char **argv)
{
  QStringList lArgs;
  for (int i = 2; i < argc; ++i)
    lArgs << QString::fromLocal8Bit(argv[i]);
  // "--NAME A B" anywhere among the arguments, taken out of them.
  const auto lTake = [&lArgs](const QString &aName, QString &aFirst, QString &aSecond) {
    const qsizetype d = lArgs.indexOf(aName);
    if (d < 0 || d + 2 >= lArgs.size())
      return;
    aFirst = lArgs[d + 1];
    aSecond = lArgs[d + 2];
    lArgs.remove(d, 3);
  };
  QString lDelay, lProxyScript, lPortText, lServerRoot;
  lTake(QStringLiteral("--delay"), lDelay, lProxyScript);
  lTake(QStringLiteral("--server"), lPortText, lServerRoot);
  const int lDelayMs = lDelay.toInt();
  const int lServerPort = lPortText.toInt();
  const int lCount = lArgs.value(0).toInt();
  const int lRuns = lArgs.size() > 1 ? lArgs[1].toInt() : 5;
  const int lConnections = lArgs.size() > 2 ? lArgs[2].toInt() : 5;
  const int lSize = (lArgs.size() > 3 ? lArgs[3].toInt() : 8) * 1024;
  QTemporaryDir lWork;
  const QString lLocal = lWork.filePath(QStringLiteral("local"));
  const QString lRoot = lServerPort > 0 ? lServerRoot : lWork.filePath(QStringLiteral("server"));
  for (const char *d : {"local/one", "local/two", "server"})
    QDir().mkpath(lWork.filePath(QLatin1String(d)));
  QProcess lServer, lProxy;
  int lPort = lServerPort > 0 ? lServerPort : StartServer(lServer, lRoot);
  if (lDelayMs > 0)
    lPort = StartProxy(lProxy, lProxyScript, lPort, lDelayMs);
  UseServer(lPort, lLocal, lConnections, QStringLiteral("/dest"));
  PublishFTPSettings.Timeout = 60;
  std::vector<qint64> lNew, lReplace, lDirectNew, lDirectReplace;
  bool lOk = true;
  for (int run = 0; run < lRuns; ++run) {
    QDir(lRoot + QStringLiteral("/dest")).removeRecursively();
    if (lDelayMs > 0) {
      // The baseline first, then the publish, each on a server of its own state.
      WriteFiles(lLocal, lCount, lSize, 2 * run);
      lDirectNew.push_back(UploadDirectly(lLocal, QStringLiteral("/dest")));
      WriteFiles(lLocal, lCount, lSize, 2 * run + 1);
      lDirectReplace.push_back(UploadDirectly(lLocal, QStringLiteral("/dest")));
      lOk = lOk && lDirectNew.back() >= 0 && lDirectReplace.back() >= 0;
      QDir(lRoot + QStringLiteral("/dest")).removeRecursively();
    }
    WriteFiles(lLocal, lCount, lSize, 2 * run);
    const TRun lFirst = PublishOnce();
    WriteFiles(lLocal, lCount, lSize, 2 * run + 1);
    const TRun lSecond = PublishOnce();
    lOk = lOk && lFirst.Ok && lSecond.Ok && int(lFirst.Files) == lCount && int(lSecond.Files) == lCount;
    lNew.push_back(lFirst.PublishMs);
    lReplace.push_back(lSecond.PublishMs);
  }
  for (QProcess *p : {&lProxy, &lServer}) {
    p->kill();
    p->waitForFinished();
  }
  std::printf("bench_publish files=%d kb=%d connections=%d runs=%d delay_ms=%d new_publish_ms=%lld "
              "replace_publish_ms=%lld",
              lCount, lSize / 1024, lConnections, lRuns, lDelayMs, (long long)Median(lNew),
              (long long)Median(lReplace));
  if (lDelayMs > 0)
    std::printf(" new_direct_ms=%lld replace_direct_ms=%lld new_ratio=%.3f replace_ratio=%.3f",
                (long long)Median(lDirectNew), (long long)Median(lDirectReplace),
                Ratio(Median(lNew), Median(lDirectNew)), Ratio(Median(lReplace), Median(lDirectReplace)));
  std::printf(" ok=%d\n", lOk ? 1 : 0);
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
    std::fprintf(stderr,
                 "usage: bench_publish PORT FOLDER CONNECTIONS [REMOTE]\n"
                 "       bench_publish --files N [RUNS] [CONNECTIONS] [KB] [--delay MS PROXY] [--server PORT ROOT]\n");
    return 2;
  }
  return PublishFolder(argc, argv);
}
