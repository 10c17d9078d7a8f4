// Unattended publishing of the real program: "-n -a -p" creates a gallery
// and puts it on a real FTP server; a refused login or upload ends the run
// with the reason logged, on standard error and with a failure code, while a
// good run prints nothing; a zip bomb in place of the server's log is
// refused, said so and replaced. A large publish into a log that another run
// has filled keeps its opening line, its errors and its counts.

#include "KelnoRun.h"
#include "publishing/FtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(KelnoPublishRun, CreatesAndPublishesWithoutADisplay)
{
  TFtpTestServer lServer;
  TKelnoRun r;
  // As cron starts it: no runtime folder named, and nothing to say when all went well.
  r.Unset << QStringLiteral("XDG_RUNTIME_DIR");
  const QString lGallery = GalleryWithServer(r, lServer.Port(), QStringLiteral("secret"));
  const QString lTarget = r.Home.File(QStringLiteral("web/gallery"));
  r.Run({QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("-p"), QStringLiteral("-source"),
         r.Home.File(QStringLiteral("photos")), QStringLiteral("-target"), lTarget, lGallery},
        false);
  ASSERT_EQ(r.ExitCode, 0) << r.LogLines().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(r.Stderr, QString());
  EXPECT_EQ(r.Stdout, QString());
  const QSet<QString> lLocal = FilesUnder(lTarget);
  EXPECT_TRUE(lLocal.contains(QStringLiteral("index.html")));
  QSet<QString> lRemote = FilesUnder(lServer.Root() + QStringLiteral("/www/gallery"));
  EXPECT_TRUE(lRemote.remove(QStringLiteral("kelno_files.zxml")));
  EXPECT_EQ(lRemote, lLocal);
  const QStringList lLog = r.LogLines();
  EXPECT_EQ(lLog.filter(QStringLiteral("Publishing completed: %1 uploaded, 0 deleted").arg(lLocal.size())).size(), 1)
      << lLog.join('\n').toStdString();

  // A second run finds the server up to date and succeeds.
  r.Run({QStringLiteral("-n"), QStringLiteral("-h"), QStringLiteral("-p"), QStringLiteral("-source"),
         r.Home.File(QStringLiteral("photos")), QStringLiteral("-target"), lTarget, lGallery},
        false);
  EXPECT_EQ(r.ExitCode, 0) << r.LogLines().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(r.Stderr, QString());
}

// "-p" publishes to the location saved in the gallery file: a file without
// its server or user (the location set in the publish window but never
// saved) runs nothing, and the error names the file and why.
TEST(KelnoPublishRun, AnUnsavedLocationNamesTheGalleryFile)
{
  const struct {
    const char *Publish; // the file's [Publish] section
    const char *Missing;
  } kCases[] = {
      {"", "no FTP host"},
      {"[Publish]\r\nFTPServer=127.0.0.1\r\nPort=21\r\n", "no FTP user name"},
  };
  for (const auto &k : kCases) {
    SCOPED_TRACE(k.Missing);
    TKelnoRun r;
    GalleryWithServer(r, 21, QStringLiteral("secret")); // its pictures
    const QString lGallery =
        r.Home.Write(QStringLiteral("trip.kln"), QByteArray("[Version]\r\nKelnoVersionMajor=8\r\n\r\n") + k.Publish);
    r.Run(PublishRunArguments(r, lGallery), false);
    EXPECT_EQ(r.ExitCode, 1);
    const QString lError =
        QStringLiteral("Kelno: Error: Nothing was created or published: -p publishes to the location "
                       "saved in the gallery file, and \"%1\" names %2. Its publish location is "
                       "not set or not saved: set it in the designer's Publish Files window "
                       "(\"Edit...\" under \"Publish where?\"), then save the gallery "
                       "(File, Save).\n")
            .arg(lGallery, QLatin1String(k.Missing));
    EXPECT_EQ(r.Stderr, lError);
    EXPECT_FALSE(QFileInfo::exists(r.Home.File(QStringLiteral("web"))));
  }
}

// A remote folder the publish would refuse is refused before the gallery is
// made, as a location not saved is.
TEST(KelnoPublishRun, ARemoteFolderLeavingTheLoginIsRefusedBeforeAnythingIsMade)
{
  TKelnoRun r;
  const QString lGallery = GalleryWithServer(r, 21, QStringLiteral("secret"));
  r.Home.Write(QStringLiteral("gallery.kln"),
               TTempFolder::Read(lGallery).replace("RemoteFolder=/www/gallery", "RemoteFolder=/../../etc/x"));
  r.Run(PublishRunArguments(r, lGallery), false);
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Stderr,
            QStringLiteral("Kelno: Error: Nothing was created or published: -p publishes to the location "
                           "saved in \"%1\". The remote folder \"/../../etc/x\" is not valid: \".\" and \"..\" "
                           "cannot be folder names in it.\n")
                .arg(lGallery));
  EXPECT_FALSE(QFileInfo::exists(r.Home.File(QStringLiteral("web"))));
}

// Each failure an unattended run meets reaches standard error with its
// reason and what it concerns, as kelno.log has it; the exit code is 1.
TEST(KelnoPublishRun, FailuresAreToldOnStandardError)
{
  // A port bound but never listened on refuses every connection, and stays
  // this test's: a port merely closed again could be taken by another test's
  // server meanwhile.
  const int lHeld = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(lHeld, 0);
  const std::unique_ptr<int, void (*)(int *)> lClose(new int(lHeld), [](int *aFd) {
    close(*aFd);
    delete aFd;
  });
  sockaddr_in lAddress{};
  lAddress.sin_family = AF_INET;
  lAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t lLength = sizeof lAddress;
  ASSERT_EQ(bind(lHeld, reinterpret_cast<sockaddr *>(&lAddress), sizeof lAddress), 0);
  ASSERT_EQ(getsockname(lHeld, reinterpret_cast<sockaddr *>(&lAddress), &lLength), 0);
  const int lDown = ntohs(lAddress.sin_port);
  const struct {
    const char *Name;
    bool Down;
    QStringList Options; // of the server
    const char *Password;
    const char *Stderr;
  } kCases[] = {
      {"the server is down", true, {}, "secret", "Kelno: Error: Unable to connect to FTP host \"127.0.0.1\"."},
      {"a wrong password", false, {}, "wrong", "Kelno: Error: Unable to connect to FTP host \"127.0.0.1\". 530 "},
      {"a refused upload",
       false,
       {"--refuse", "index.html"},
       "secret",
       "Kelno: Error: Unable to upload \"index.html\". 553 Refused on purpose."},
      {"a full disk",
       false,
       {"--full-disk", "index.html"},
       "secret",
       "Kelno: Error: Unable to upload \"index.html\". The server 127.0.0.1:"},
      {"a refused remote log",
       false,
       {"--refuse", "kelno_files.zxml"},
       "secret",
       "Kelno: Error: Unable to publish log file. "},
  };
  for (const auto &k : kCases) {
    SCOPED_TRACE(k.Name);
    std::unique_ptr<TFtpTestServer> lServer;
    if (!k.Down)
      lServer = std::make_unique<TFtpTestServer>(k.Options);
    TKelnoRun r;
    r.Unset << QStringLiteral("XDG_RUNTIME_DIR");
    const QString lGallery = GalleryWithServer(r, lServer ? lServer->Port() : lDown, QLatin1String(k.Password));
    r.Home.Write(QStringLiteral(".config/Tarnwick/Kelno Image Zed Ired Ozizize.ini"),
                 "[Publish]\nPublishRetriesOnError=0\n");
    r.Run(PublishRunArguments(r, lGallery), false);
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Stderr.contains(QLatin1String(k.Stderr))) << r.Stderr.toStdString();
    EXPECT_FALSE(r.Stderr.contains(QLatin1String("XDG_RUNTIME_DIR"))) << r.Stderr.toStdString();
    // Every line it printed is one of the log's errors, warnings or boxes,
    // each once, as what it is: no box's echo of a failure said already.
    const QString lLog = r.LogLines().join('\n');
    const QStringList lPrinted = r.Stderr.split('\n', Qt::SkipEmptyParts);
    for (const QString &lLine : lPrinted) {
      ASSERT_TRUE(lLine.startsWith(QLatin1String("Kelno: Error: "))
                  || lLine.startsWith(QLatin1String("Kelno: Warning: ")))
          << lLine.toStdString();
      EXPECT_TRUE(lLog.contains(lLine.mid(lLine.indexOf(QLatin1String(": "), 7) + 2))) << lLine.toStdString() << "\n"
                                                                                       << lLog.toStdString();
      EXPECT_EQ(lPrinted.count(lLine), 1) << lLine.toStdString();
    }
    EXPECT_FALSE(lPrinted.contains(QStringLiteral("Kelno: Error: Publishing files failed."))) << r.Stderr.toStdString();
  }
}

// Routine lines are counted, not written: a publish of many files into a log
// another run has all but filled keeps this run's opening line, each error
// with its reason, and its closing counts, within the log's size limit.
TEST(KelnoPublishRun, ALargePublishKeepsItsOpeningErrorsAndCounts)
{
  TFtpTestServer lServer({QStringLiteral("--refuse-rename"), QStringLiteral("f0500.html")});
  TKelnoRun r;
  const QString lGallery = GalleryWithServer(r, lServer.Port(), QStringLiteral("secret"));
  r.Know(r.Home.Write(QStringLiteral("folder.kln"),
                      TTempFolder::Read(lGallery).replace("PublishType=0", "PublishType=1")
                          + "IncludeSubfolders=1\r\nLocalFolder=" + r.Home.File(QStringLiteral("site")).toUtf8()
                          + "\r\n"));
  constexpr int kFiles = 1100;
  for (int i = 0; i < kFiles; ++i)
    r.Home.Write(QStringLiteral("site/%1/f%2.html").arg(i % 3).arg(i, 4, 10, QLatin1Char('0')), QByteArray::number(i));
  QByteArray lOther;
  for (int i = 0; lOther.size() < 49000; ++i)
    lOther += "01/01/2026 10:00:00 [1] Uploading \"f" + QByteArray::number(i) + ".jpg\" to \"/www/other\"\r\n";
  lOther.chop(2);
  r.Home.Write(QString::fromLatin1(kDataFolder).mid(1) + QStringLiteral("kelno.log"), lOther);

  r.Run({QStringLiteral("-n"), QStringLiteral("-h"), QStringLiteral("-p"), QStringLiteral("-source"),
         r.Home.File(QStringLiteral("photos")), QStringLiteral("-target"), r.Home.File(QStringLiteral("web")),
         r.Home.File(QStringLiteral("folder.kln"))},
        false);
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_LE(QFileInfo(r.DataFile("kelno.log")).size(), 50000);
  const QStringList lLog = r.LogLines();
  const QString lText = lLog.join('\n');
  const QRegularExpression kTag(QStringLiteral(" (\\[\\d+\\]) "));
  const QString lMine = kTag.match(lLog.last()).captured(1);
  const QStringList lRun = lLog.filter(QStringLiteral(" ") + lMine + QStringLiteral(" "));
  ASSERT_FALSE(lRun.isEmpty()) << lText.toStdString();
  EXPECT_NE(lMine, QStringLiteral("[1]"));
  EXPECT_TRUE(lRun.first().contains(QStringLiteral("Creating gallery for "))) << lText.toStdString();
  EXPECT_EQ(lRun.filter(QStringLiteral("Error: Unable to upload \"2/f0500.html\". The server refuses to put "
                                       "\"f0500.html\" in place: renaming \"f0500.html.kelno-upload-"))
                .size(),
            1)
      << lText.toStdString();
  EXPECT_TRUE(lRun.filter(QStringLiteral("Uploading")).isEmpty()) << lText.toStdString();
  EXPECT_EQ(lRun.filter(QStringLiteral("Error: Publishing files failed: 1,099 uploaded, 0 deleted, 1 failed.")).size(),
            1)
      << lText.toStdString();
  EXPECT_TRUE(lRun.last().endsWith(QStringLiteral("Closing Kelno Image Zed Ired Ozizize"))) << lText.toStdString();
  EXPECT_EQ(r.Stderr.count(QStringLiteral("Kelno: Error: Unable to upload")), 1) << r.Stderr.toStdString();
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
      {{"--refuse", "index.html"}, "Error: Unable to upload \"index.html\". 553 Refused on purpose."},
      {{"--refuse-rnto"},
       "Unable to publish log file. The server refuses to put \"kelno_files.zxml\" in place: renaming it gave "
       "\"550 RNTO: Permission denied.\", renaming again \"550 RNTO: Permission denied.\"."},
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
    EXPECT_EQ(lLog.filter(QStringLiteral("Error: Publishing files failed: ")).size(), 1) << lText.toStdString();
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
// nothing: the run fails, its log and standard error name each refusal. The
// next run, to a server that deletes, takes the picture's files off and
// counts them in its closing line.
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
      const QString lRefusal =
          QStringLiteral("Error: Unable to delete \"%1\" from server. 550 Delete refused on purpose.").arg(lName);
      EXPECT_EQ(lLog.filter(lRefusal).size(), lRefused ? 1 : 0);
      EXPECT_EQ(r.Stderr.count(lRefusal), lRefused ? 1 : 0) << r.Stderr.toStdString();
    }
    if (!lRefused) {
      EXPECT_EQ(
          lLog.filter(QRegularExpression(QStringLiteral("Publishing completed: \\d+ uploaded, [1-9]\\d* deleted$")))
              .size(),
          1)
          << lText.toStdString();
    }
  }
  lRefusing.kill();
  lRefusing.waitForFinished();
}

// A cron publish over a link to a picture on a share that is gone (and a
// named pipe named like a picture): the run names each with its reason,
// fails and publishes nothing, so the picture's files stay on the server.
// They go once the picture is gone from the folder. A folder named like a
// picture is none, and says nothing.
TEST(KelnoPublishRun, APictureThatCannotBeReadKeepsItsFilesOnTheServer)
{
  TFtpTestServer lServer;
  TKelnoRun r;
  const QString lGallery = GalleryWithServer(r, lServer.Port(), QStringLiteral("secret"));
  const QString lPhotos = r.Home.File(QStringLiteral("photos")), lShared = r.Home.File(QStringLiteral("nas/tower.jpg"));
  ASSERT_TRUE(QDir().mkpath(r.Home.File(QStringLiteral("nas"))));
  ASSERT_TRUE(QFile::rename(lPhotos + QStringLiteral("/tower.jpg"), lShared));
  ASSERT_TRUE(QFile::link(lShared, lPhotos + QStringLiteral("/tower.jpg")));
  ASSERT_TRUE(QDir().mkpath(lPhotos + QStringLiteral("/dir.jpg")));
  const QString lRemote = lServer.Root() + QStringLiteral("/www/gallery");
  const auto lTowers = [&] {
    QStringList lNames = QStringList(FilesUnder(lRemote).values()).filter(QStringLiteral("tower"));
    lNames.sort();
    return lNames;
  };
  r.Run(PublishRunArguments(r, lGallery), false);
  ASSERT_EQ(r.ExitCode, 0) << r.LogLines().join(QLatin1Char('\n')).toStdString();
  const QStringList lPublished = lTowers();
  ASSERT_FALSE(lPublished.isEmpty());

  ASSERT_TRUE(QFile::remove(lShared)); // the share is gone
  ASSERT_EQ(::mkfifo(QFile::encodeName(lPhotos + QStringLiteral("/pipe.jpg")).constData(), 0600), 0);
  r.Run(PublishRunArguments(r, lGallery), false);
  EXPECT_EQ(r.ExitCode, 1);
  const QString lLeftOut =
      QStringLiteral(". It is left out of the gallery, and a publish deletes none of its files from "
                     "the server while it is in the folder.\n");
  EXPECT_EQ(
      r.Stderr,
      QStringLiteral("Kelno: Error: The picture \"pipe.jpg\" in \"%1\" cannot be read: it is a named pipe (FIFO), "
                     "not a file")
              .arg(lPhotos)
          + lLeftOut
          + QStringLiteral("Kelno: Error: The picture \"tower.jpg\" in \"%1\" cannot be read: it links to \"%2\", "
                           "which does not exist")
                .arg(lPhotos, lShared)
          + lLeftOut + QStringLiteral("Kelno: Error: The gallery has errors. Publishing is skipped.\n"));
  EXPECT_EQ(lTowers(), lPublished);

  ASSERT_TRUE(QFile::remove(lPhotos + QStringLiteral("/tower.jpg")));
  ASSERT_TRUE(QFile::remove(lPhotos + QStringLiteral("/pipe.jpg")));
  r.Run(PublishRunArguments(r, lGallery), false);
  EXPECT_EQ(r.ExitCode, 0) << r.LogLines().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(r.Stderr, QString());
  EXPECT_EQ(lTowers(), QStringList());
}
