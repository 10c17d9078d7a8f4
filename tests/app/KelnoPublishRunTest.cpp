// Unattended publishing of the real program: "-n -a -p" creates a gallery
// and puts it on a real FTP server; a refused login or upload ends the run
// with the reason logged and a failure code; a zip bomb in place of the
// server's log is refused, said so and replaced.

#include "KelnoRun.h"
#include "publishing/FtpTestServer.h"

#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

TEST(KelnoPublishRun, CreatesAndPublishesWithoutADisplay)
{
  TFtpTestServer lServer;
  TKelnoRun r;
  const QString lGallery = GalleryWithServer(r, lServer.Port(), QStringLiteral("secret"));
  const QString lTarget = r.Home.File(QStringLiteral("web/gallery"));
  r.Run({QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("-p"), QStringLiteral("-source"),
         r.Home.File(QStringLiteral("photos")), QStringLiteral("-target"), lTarget, lGallery},
        false);
  ASSERT_EQ(r.ExitCode, 0) << r.LogLines().join(QLatin1Char('\n')).toStdString();
  const QSet<QString> lLocal = FilesUnder(lTarget);
  EXPECT_TRUE(lLocal.contains(QStringLiteral("index.html")));
  QSet<QString> lRemote = FilesUnder(lServer.Root() + QStringLiteral("/www/gallery"));
  EXPECT_TRUE(lRemote.remove(QStringLiteral("kelno_files.zxml")));
  EXPECT_EQ(lRemote, lLocal);
  const QStringList lLog = r.LogLines();
  EXPECT_EQ(lLog.filter(QStringLiteral("Publishing completed")).size(), 1);

  // A second run finds the server up to date and succeeds.
  r.Run({QStringLiteral("-n"), QStringLiteral("-h"), QStringLiteral("-p"), QStringLiteral("-source"),
         r.Home.File(QStringLiteral("photos")), QStringLiteral("-target"), lTarget, lGallery},
        false);
  EXPECT_EQ(r.ExitCode, 0) << r.LogLines().join(QLatin1Char('\n')).toStdString();
}

TEST(KelnoPublishRun, RefusedLoginEndsWithTheReason)
{
  TFtpTestServer lServer;
  TKelnoRun r;
  const QString lGallery = GalleryWithServer(r, lServer.Port(), QStringLiteral("wrong"));
  r.Run({QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("-p"), QStringLiteral("-source"),
         r.Home.File(QStringLiteral("photos")), QStringLiteral("-target"), r.Home.File(QStringLiteral("web")),
         lGallery},
        false);
  EXPECT_NE(r.ExitCode, 0);
  const QStringList lLog = r.LogLines().filter(QRegularExpression(QStringLiteral("\\S")));
  ASSERT_GE(lLog.size(), 3);
  const int lTerminating = int(lLog.indexOf(QRegularExpression(QStringLiteral(".*Terminating Kelno$"))));
  ASSERT_GT(lTerminating, 0) << lLog.join('\n').toStdString();
  // The server answered: its reply, on the line itself, and no word of the Internet.
  EXPECT_TRUE(
      lLog[lTerminating - 1].contains(QStringLiteral("Error: Unable to connect to FTP host \"127.0.0.1\". 530 ")))
      << lLog.join('\n').toStdString();
  EXPECT_FALSE(lLog[lTerminating - 1].contains(QStringLiteral("\\r"))
               || lLog[lTerminating - 1].contains(QStringLiteral("Make sure")))
      << lLog[lTerminating - 1].toStdString();
  EXPECT_FALSE(lLog.join('\n').contains(QStringLiteral("wrong")));
  EXPECT_TRUE(FilesUnder(lServer.Root()).isEmpty());
}

// A file the server refuses, or a log it will not put in place, ends the run
// failed, with the reason logged.
TEST(KelnoPublishRun, RefusedUploadEndsWithTheFileAndTheServersReply)
{
  const struct {
    QStringList Options;
    QString Reason;
  } kCases[] = {
      {{"--refuse", "index.html"}, "Unable to upload \"index.html\". Error: 553 Refused on purpose."},
      {{"--no-rename-over", "--refuse-delete", "kelno_files.zxml"},
       "Unable to publish log file. The server refuses to put \"kelno_files.zxml\" in place: renaming over it gave "
       "\"553 Will not replace on rename.\", deleting it \"550 Delete refused on purpose.\", renaming again \"553 "
       "Will not replace on rename.\"."},
  };
  for (const auto &k : kCases) {
    SCOPED_TRACE(k.Options.join(' ').toStdString());
    TFtpTestServer lServer(k.Options);
    TKelnoRun r;
    const QString lGallery = GalleryWithServer(r, lServer.Port(), QStringLiteral("secret"));
    r.Home.Write(QStringLiteral(".config/Tarnwick/Kelno Image Zed Ired Ozizize.ini"),
                 "[Publish]\nPublishRetriesOnError=0\n");
    r.Run(PublishRunArguments(r, lGallery), false);
    EXPECT_NE(r.ExitCode, 0);
    const QStringList lLog = r.LogLines();
    const QString lText = lLog.join('\n');
    EXPECT_EQ(lLog.filter(k.Reason).size(), 1) << lText.toStdString();
    EXPECT_EQ(lLog.filter(QStringLiteral("Error: Publishing files failed.")).size(), 1) << lText.toStdString();
    EXPECT_TRUE(lLog.filter(QStringLiteral("Publishing completed")).isEmpty()) << lText.toStdString();
  }
}

TEST(KelnoPublishRun, ZipBombedServerLogIsRefusedAndReplaced)
{
  TTempFolder lRoot;
  const QString lServerLog = lRoot.File(QStringLiteral("www/gallery/kelno_files.zxml"));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(lServerLog).path()));
  QProcess lMake;
  lMake.start(QStringLiteral("/usr/bin/python3"),
              {QStringLiteral(KELNO_TEST_DATA "/make_zip_bomb.py"), lServerLog, QStringLiteral("kelno_files.zxml"),
               QStringLiteral("300"), QStringLiteral("entries")});
  ASSERT_TRUE(lMake.waitForFinished(60000));
  TFtpTestServer lServer({}, lRoot.Path());
  TKelnoRun r;
  const QString lGallery = GalleryWithServer(r, lServer.Port(), QStringLiteral("secret"));
  r.Run(PublishRunArguments(r, lGallery), false);
  const QStringList lLog = r.LogLines();
  ASSERT_EQ(r.ExitCode, 0) << lLog.join('\n').toStdString();
  EXPECT_EQ(lLog.filter(QStringLiteral("The remote file log is too large")).size(), 1) << lLog.join('\n').toStdString();
  EXPECT_EQ(lLog.filter(QStringLiteral("Publishing completed")).size(), 1);
  const QString lPlain = lRoot.File(QStringLiteral("log.xml"));
  UnzipFile(lServerLog, lPlain);
  EXPECT_TRUE(QString::fromUtf8(TTempFolder::Read(lPlain)).contains(QLatin1String("<filename>index.html</filename>")));
}

// A picture taken out of the gallery, published to a server that deletes
// nothing: the run fails, its log names each refusal and the steps that met
// them. The next run, to a server that deletes, takes the picture's files off.
TEST(KelnoPublishRun, RefusedDeletionsFailTheRunAndTheNextRunDeletes)
{
  TFtpTestServer lServer;
  TKelnoRun r;
  r.Run(PublishRunArguments(r, GalleryWithServer(r, lServer.Port(), QStringLiteral("secret"))), false);
  ASSERT_EQ(r.ExitCode, 0) << r.LogLines().join(QLatin1Char('\n')).toStdString();
  const QString lRemote = lServer.Root() + QStringLiteral("/www/gallery");
  const auto lTowers = [&] {
    QStringList lNames = QStringList(FilesUnder(lRemote).values()).filter(QStringLiteral("tower"));
    lNames.sort();
    return lNames;
  };
  const QStringList lPublished = lTowers();
  ASSERT_FALSE(lPublished.isEmpty());

  QProcess lRefusing;
  const int lRefusingPort = TFtpTestServer::Start(
      lRefusing, {QStringLiteral("--root"), lServer.Root(), QStringLiteral("--refuse-delete"), QStringLiteral("*")});
  for (const int lPort : {lRefusingPort, lServer.Port()}) {
    SCOPED_TRACE(lPort == lRefusingPort ? "deleting refused" : "deleting allowed");
    const QString lGallery = GalleryWithServer(r, lPort, QStringLiteral("secret"));
    ASSERT_TRUE(QFile::remove(r.Home.File(QStringLiteral("photos/tower.jpg"))));
    QFile::remove(r.DataFile("kelno.log"));
    r.Run(PublishRunArguments(r, lGallery), false);
    const QStringList lLog = r.LogLines();
    const QString lText = lLog.join(QLatin1Char('\n'));
    const bool lRefused = lPort == lRefusingPort;
    EXPECT_EQ(r.ExitCode != 0, lRefused) << lText.toStdString();
    EXPECT_EQ(lLog.filter(QStringLiteral("Publishing completed")).isEmpty(), lRefused) << lText.toStdString();
    EXPECT_EQ(lTowers(), lRefused ? lPublished : QStringList());
    for (const QString &lName : lPublished) {
      SCOPED_TRACE(lName.toStdString());
      EXPECT_EQ(lLog.filter(QStringLiteral(": Deleting \"/www/gallery/%1\" from server").arg(lName)).size(), 1);
      EXPECT_EQ(lLog.filter(QStringLiteral("Unable to delete \"%1\" from server. Error: 550 Delete refused on purpose.")
                                .arg(lName))
                    .size(),
                lRefused ? 1 : 0);
    }
  }
  lRefusing.kill();
  lRefusing.waitForFinished();
}
