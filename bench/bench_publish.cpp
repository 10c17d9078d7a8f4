// Publishes a folder to an FTP server and prints one line: the time of Find &
// Compare and of Publish (the remote log included), in milliseconds.
//
// usage: bench_publish PORT FOLDER CONNECTIONS [REMOTE]   (user ann, password secret)

#include "core/KelnoDigestZip.h"
#include "core/PublishLocation.h"
#include "core/twshared/twdialogs.h"
#include "publishing/twPublish/PublishController.h"
#include "publishing/twPublish/PublishModule.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
  QCoreApplication lApp(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_publish PORT FOLDER CONNECTIONS [REMOTE]\n");
    return 2;
  }
  TUnattendedDialogService lDialogs;
  TScopedDialogService lScope(&lDialogs);
  ClearFTPSettings(PublishFTPSettings);
  PublishFTPSettings.Host = QStringLiteral("127.0.0.1");
  PublishFTPSettings.Port = QString::fromLocal8Bit(argv[1]).toInt();
  PublishFTPSettings.User = QStringLiteral("ann");
  PublishFTPSettings.Password = K8EncodeString(QStringLiteral("secret"));
  PublishFTPSettings.ConnectionsCount = QString::fromLocal8Bit(argv[3]).toInt();
  PublishRemoteFolder = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("/dest");
  PublishFilesType = ptFolder;
  PublishLocalFolder = QString::fromLocal8Bit(argv[2]);
  PublishIncludeSubfolders = true;
  PublishLogFileName = QStringLiteral("kelno_files.zxml");
  PublishLogFile_FilesTag_ID = QStringLiteral("kelno_files");
  PublishRunSilent = true;
  WarnPublishRemoteFolderDoesNotExist = false;

  TPublishController c;
  QElapsedTimer lTimer;
  lTimer.start();
  c.FindAndCompare();
  const qint64 lCompare = lTimer.restart();
  c.Publish();
  c.WaitForPublishFinish();
  const qint64 lPublish = lTimer.elapsed();
  std::printf("bench_publish files=%zu connections=%d compare_ms=%lld publish_ms=%lld total_ms=%lld ok=%d\n",
              c.Rows().size(), PublishFTPSettings.ConnectionsCount, (long long)lCompare, (long long)lPublish,
              (long long)(lCompare + lPublish), c.LastRunSucceeded() ? 1 : 0);
  return c.LastRunSucceeded() ? 0 : 1;
}
