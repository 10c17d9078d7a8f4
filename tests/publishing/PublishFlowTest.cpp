// Find & Compare and Publish against a real FTP server: a folder brought up
// to date and back, retries, failures and their reasons, hostile remote
// folders and server logs, cancelling, folders made by two connections at
// once, and a run killed half-way.

#include "PublishFlowFixture.h"

#include "common/TestChild.h"
#include "core/KelnoDigestZip.h"
#include "platform/FtpClient.h"
#include "platform/ZipArchive.h"
#include "publishing/twPublish/PublishController.h"
#include "publishing/twPublish/PublishModule.h"
#include "publishing/twPublish/UploadInPlace.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace {

// Puts a file straight into the server's folder.
void WriteServerFile(const QString &aFile, const QByteArray &aContent)
{
  QFile lFile(aFile);
  ASSERT_TRUE(lFile.open(QIODevice::WriteOnly) && lFile.write(aContent) == aContent.size()) << aFile.toStdString();
}

QString ReadLogWithZipfile(const QString &aArchive)
{
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"),
                                               QStringLiteral("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\n"
                                                              "assert len(z.namelist()) == 1\n"
                                                              "sys.stdout.buffer.write(z.read(z.namelist()[0]))"),
                                               aArchive});
  p.waitForFinished(10000);
  QByteArray lBytes = p.readAllStandardOutput();
  EXPECT_TRUE(lBytes.startsWith("\xEF\xBB\xBF"));
  return QString::fromUtf8(lBytes.mid(3));
}

TEST_F(PublishFlow, BringsAFolderUpToDateAndBack)
{
  fLocal.Write(QStringLiteral("index.html"), "<html>1</html>");
  fLocal.Write(QStringLiteral("img/a.jpg"), QByteArray(20000, 'a'));
  fLocal.Write(QStringLiteral("img/R&D <b>.jpg"), "b");
  fLocal.Write(QStringLiteral(".hidden"), "h");
  QFile::link(fLocal.Path() + QStringLiteral("/img"), fLocal.Path() + QStringLiteral("/linked"));
  Start();
  {
    TPublishController c;
    c.FindAndCompare();
    EXPECT_FALSE(c.RemoteFolderExists());
    const std::map<QString, TFilePublishType> lFirst = {
        {".hidden", fpsNew}, {"img/R&D <b>.jpg", fpsNew}, {"img/a.jpg", fpsNew}, {"index.html", fpsNew}};
    EXPECT_EQ(Types(c), lFirst);
    ASSERT_TRUE(PublishAndWait(c)) << c.LogLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Tree(fRemote), Tree(fLocal.Path()));
    const QString lLog = ReadLogWithZipfile(fRemote + QStringLiteral("/kelno_files.zxml"));
    EXPECT_EQ(lLog, c.Table().FilesTableToXML(fLocal.Path()));
    EXPECT_TRUE(lLog.contains(QStringLiteral("<filename>img\\R&amp;D &lt;b&gt;.jpg</filename>\r\n  <md5sum>")
                              + MD5Sum(fLocal.File(QStringLiteral("img/R&D <b>.jpg")))));
  }
  const int lLogUploads = Count(QStringLiteral("STOR ") + UploadTemporaryName(QStringLiteral("kelno_files.zxml")));
  {
    TPublishController c; // a new window knows only the server's log
    c.FindAndCompare();
    for (const auto &[lName, lType] : Types(c))
      EXPECT_EQ(lType, fpsUnchanged) << lName.toStdString();
    EXPECT_FALSE(PublishAndWait(c));
    EXPECT_EQ(fDialogs.Asked.last(), QStringLiteral("Nothing to publish. There are no checked files."));
    EXPECT_EQ(Count(QStringLiteral("STOR ") + UploadTemporaryName(QStringLiteral("kelno_files.zxml"))), lLogUploads);

    QFile::remove(fLocal.File(QStringLiteral("img/a.jpg")));
    fLocal.Write(QStringLiteral("index.html"), "<html>2</html>");
    c.FindAndCompare();
    EXPECT_EQ(Types(c)[QStringLiteral("img/a.jpg")], fpsDeleteFromServer);
    EXPECT_EQ(Types(c)[QStringLiteral("index.html")], fpsModified);
    QFile::remove(fRemote + QStringLiteral("/img/a.jpg")); // gone already: 550 counts as deleted
    ASSERT_TRUE(PublishAndWait(c));
    EXPECT_EQ(Types(c)[QStringLiteral("img/a.jpg")], fpsDeleted);
    EXPECT_EQ(Tree(fRemote), Tree(fLocal.Path()));
    EXPECT_FALSE(ReadLogWithZipfile(fRemote + QStringLiteral("/kelno_files.zxml")).contains(QLatin1String("a.jpg")));
  }
}

TEST_F(PublishFlow, MarksTheServerUpToDateAndForgetsDeleteTasks)
{
  fLocal.Write(QStringLiteral("a.jpg"), "a");
  fLocal.Write(QStringLiteral("b.jpg"), "b");
  Start();
  {
    TPublishController c;
    c.FindAndCompare();
    ASSERT_TRUE(PublishAndWait(c));
    QFile::remove(fLocal.File(QStringLiteral("b.jpg")));
    c.FindAndCompare();
    const auto lRow = std::find_if(c.Rows().begin(), c.Rows().end(),
                                   [](const TNodeData &d) { return d.PublishType == fpsDeleteFromServer; });
    ASSERT_NE(lRow, c.Rows().end());
    c.RemoveDeleteTasks({int(lRow - c.Rows().begin())});
    EXPECT_EQ(Types(c).count(QStringLiteral("b.jpg")), 0u);
  }
  {
    TPublishController c;
    c.FindAndCompare();
    EXPECT_EQ(Types(c).count(QStringLiteral("b.jpg")), 0u);
    fLocal.Write(QStringLiteral("a.jpg"), "changed outside");
    c.MarkServerFilesUpToDate();
    EXPECT_EQ(Types(c)[QStringLiteral("a.jpg")], fpsUnchanged);
  }
  TPublishController c;
  c.FindAndCompare();
  EXPECT_EQ(Types(c)[QStringLiteral("a.jpg")], fpsUnchanged);
}

// A deletion the server refuses is named with its reply and fails the run,
// while the other files go up; the file stays in the server's log, so the
// next publish deletes it. A reply that may pass is tried again.
TEST_F(PublishFlow, RefusedDeletionsAreNamedAndTriedAgainNextTime)
{
  const struct {
    QStringList Options;
    bool Refused;
  } kCases[] = {
      {{"--refuse-delete", "*"}, true},
      {{"--busy-delete", "old.jpg"}, false},
  };
  const QStringList kGone{QStringLiteral("img/gone.jpg"), QStringLiteral("old.jpg")};
  for (const auto &k : kCases) {
    SCOPED_TRACE(k.Options.join(QLatin1Char(' ')).toStdString());
    TTempFolder lLocal;
    for (const char *lName : {"index.html", "old.jpg", "img/gone.jpg", "img/a.jpg"})
      lLocal.Write(QLatin1String(lName), lName);
    TFtpTestServer lServer;
    UseTestServer(lServer.Port(), lLocal.Path(), QStringLiteral("/www"));
    const QString lRemote = lServer.Root() + QStringLiteral("/www");
    PublishEverything();
    for (const QString &n : kGone)
      ASSERT_TRUE(QFile::remove(lLocal.File(n)));
    lLocal.Write(QStringLiteral("index.html"), "changed");
    QProcess lRefusing;
    UseTestServer(TFtpTestServer::Start(lRefusing, QStringList{QStringLiteral("--root"), lServer.Root()} + k.Options),
                  lLocal.Path(), QStringLiteral("/www"));
    {
      TPublishController c;
      c.Actions().SetRetryTimeout(1);
      QStringList lNotices, lSteps;
      QObject::connect(&c, &TPublishController::Notice, [&](const QString &aLine) { lNotices << aLine; });
      QObject::connect(&c, &TPublishController::FileStep, [&](const QString &aLine) { lSteps << aLine; });
      c.FindAndCompare();
      for (const QString &n : kGone)
        EXPECT_EQ(Types(c)[n], fpsDeleteFromServer) << n.toStdString();
      ASSERT_EQ(PublishAndWait(c), !k.Refused) << c.LogLines().join(QLatin1Char('\n')).toStdString();
      EXPECT_EQ(TTempFolder::Read(lRemote + QStringLiteral("/index.html")), QByteArray("changed"));
      const QString lLog = ReadLogWithZipfile(lRemote + QStringLiteral("/kelno_files.zxml"));
      for (const QString &n : kGone) {
        SCOPED_TRACE(n.toStdString());
        const QString lOnServer = QStringLiteral("/www/") + n;
        // A file the server is busy with is tried once more.
        const bool lBusy = k.Options.contains(QFileInfo(n).fileName());
        EXPECT_EQ(lSteps.filter(QStringLiteral(": Deleting \"%1\" from server").arg(lOnServer)).size(), lBusy ? 2 : 1);
        EXPECT_EQ(QFileInfo::exists(lServer.Root() + lOnServer), k.Refused);
        EXPECT_EQ(Types(c)[n], k.Refused ? fpsError : fpsDeleted);
        EXPECT_EQ(lLog.contains(QStringLiteral("<filename>") + QString(n).replace(QLatin1Char('/'), QLatin1Char('\\'))
                                + QStringLiteral("</filename>")),
                  k.Refused);
      }
      if (k.Refused) {
        const QString lRefusal =
            QStringLiteral("Error: Unable to delete \"%1\" from server. 550 Delete refused on purpose.");
        EXPECT_EQ(lNotices, (QStringList{lRefusal.arg(kGone[0]), lRefusal.arg(kGone[1])}));
        EXPECT_EQ(lSteps
                      .filter(QStringLiteral(": Error: Unable to delete \"/www/old.jpg\" from server. FTP error# "
                                             "550: 550 Delete refused on purpose."))
                      .size(),
                  1);
        EXPECT_EQ(fDialogs.Asked.last(), QStringLiteral("Publishing files failed."));
      }
    }
    lRefusing.kill();
    lRefusing.waitForFinished();
    // The next publish to a server that deletes.
    UseTestServer(lServer.Port(), lLocal.Path(), QStringLiteral("/www"));
    TPublishController c;
    c.FindAndCompare();
    if (k.Refused) {
      for (const QString &n : kGone)
        EXPECT_EQ(Types(c)[n], fpsDeleteFromServer) << n.toStdString();
      ASSERT_TRUE(PublishAndWait(c)) << c.LogLines().join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(Tree(lRemote), Tree(lLocal.Path()));
  }
}

// With no password stored, each step asks once, whatever number of
// connections it opens: a publish's pool, its tidying and its two logs share
// the answer. Cancel stops the step, and says so once.
TEST_F(PublishFlow, EachStepAsksThePasswordOnce)
{
  for (int i = 0; i < 8; ++i)
    fLocal.Write(QStringLiteral("%1/f%2.jpg").arg(i % 2 ? "img" : "pages").arg(i), QByteArray::number(i));
  fLocal.Write(QStringLiteral("gone.jpg"), "g");
  Start({}, QStringLiteral("/www"));
  PublishFTPSettings.Password.clear();
  PublishRunSilent = false;
  TPublishController c;
  int lAsked = 0;
  bool lAnswer = true;
  c.AskPassword = [&](QString &aPassword) {
    ++lAsked;
    aPassword = QStringLiteral("secret");
    return lAnswer;
  };
  const auto lStores = [&] { return fServer->Commands().filter(QRegularExpression(QStringLiteral("^STOR "))).size(); };
  const struct {
    const char *Step;
    bool Answer;
    std::function<void()> Run;
  } kSteps[] = {
      {"Find & Compare", true, [&] { c.FindAndCompare(); }},
      {"Publish", true, [&] { EXPECT_TRUE(PublishAndWait(c)) << c.LogLines().join(QLatin1Char('\n')).toStdString(); }},
      {"Find & Compare of a change", true,
       [&] {
         QFile::remove(fLocal.File(QStringLiteral("gone.jpg")));
         fLocal.Write(QStringLiteral("img/f1.jpg"), "changed");
         c.FindAndCompare();
       }},
      {"Remove \"Delete from server\" Tasks", true,
       [&] {
         const auto lRow = std::find_if(c.Rows().begin(), c.Rows().end(),
                                        [](const TNodeData &d) { return d.PublishType == fpsDeleteFromServer; });
         ASSERT_NE(lRow, c.Rows().end());
         c.RemoveDeleteTasks({int(lRow - c.Rows().begin())});
       }},
      {"Publish, cancelled", false,
       [&] {
         const qsizetype lBefore = lStores();
         fDialogs.Asked.clear();
         c.Publish();
         EXPECT_FALSE(c.IsPublishing());
         EXPECT_EQ(lStores(), lBefore);
         EXPECT_EQ(fDialogs.Asked, QStringList{QStringLiteral("Publishing cancelled by user.")});
         EXPECT_EQ(Types(c)[QStringLiteral("img/f1.jpg")], fpsModified);
       }},
      {"Mark Files on Server as Up-to-date", true, [&] { c.MarkServerFilesUpToDate(); }},
      {"Find & Compare, cancelled", false,
       [&] {
         fDialogs.Asked.clear();
         c.FindAndCompare();
         EXPECT_TRUE(c.Rows().empty());
         EXPECT_TRUE(fDialogs.Asked.isEmpty()) << fDialogs.Asked.join(QLatin1Char('|')).toStdString();
         EXPECT_EQ(c.LogLines().last().section(QStringLiteral(": "), 1), QStringLiteral("Action cancelled by user"));
       }},
  };
  for (const auto &k : kSteps) {
    SCOPED_TRACE(k.Step);
    lAsked = 0;
    lAnswer = k.Answer;
    k.Run();
    EXPECT_EQ(lAsked, 1);
  }
  // What was marked went up: the next look finds the server up to date.
  lAnswer = true;
  c.FindAndCompare();
  for (const auto &[lName, lType] : Types(c))
    EXPECT_EQ(lType, fpsUnchanged) << lName.toStdString();
}

TEST_F(PublishFlow, RetriesARefusedUploadAfterACountdown)
{
  fLocal.Write(QStringLiteral("a.jpg"), "a");
  fLocal.Write(QStringLiteral("b.jpg"), "b");
  Start({QStringLiteral("--refuse-once"), QStringLiteral("a.jpg")});
  TPublishController c;
  QStringList lStatus;
  QObject::connect(&c, &TPublishController::RowChanged, [&](int aRow) {
    if (c.Rows()[size_t(aRow)].GridFileName == QLatin1String("a.jpg"))
      lStatus << c.Rows()[size_t(aRow)].StatusText;
  });
  c.FindAndCompare();
  ASSERT_TRUE(PublishAndWait(c));
  EXPECT_TRUE(lStatus.contains(QStringLiteral("Error: 451 Refused once on purpose. (Retry #1 of 5 in 1 seconds)")))
      << lStatus.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Types(c)[QStringLiteral("a.jpg")], fpsUploaded);
  EXPECT_EQ(Tree(fRemote), Tree(fLocal.Path()));
}

TEST_F(PublishFlow, FailsWhenRetriesRunOutOrTheLoginIsRefused)
{
  fLocal.Write(QStringLiteral("a.jpg"), "a");
  Start({QStringLiteral("--refuse-once"), QStringLiteral("a.jpg")});
  PublishFTPSettings.RetriesOnError = 0;
  {
    TPublishController c;
    c.FindAndCompare();
    EXPECT_FALSE(PublishAndWait(c));
    EXPECT_TRUE(c.LogLines().filter(QStringLiteral("Publishing failed. Retry limit (0) has been exceeded.")).size()
                == 1);
    EXPECT_EQ(fDialogs.Asked.last(), QStringLiteral("Publishing files failed."));
    EXPECT_EQ(Types(c)[QStringLiteral("a.jpg")], fpsError);
  }
  // The workers cannot log in: the run fails and says so once.
  PublishFTPSettings.RetriesOnError = 5;
  TPublishController c;
  c.FindAndCompare();
  EXPECT_EQ(Types(c)[QStringLiteral("a.jpg")], fpsModified); // its log entry was emptied
  fDialogs.Asked.clear();
  TFTPSettings lWrong = PublishFTPSettings;
  lWrong.Password = QStringLiteral("wrong");
  c.Actions().Add(fLocal.File(QStringLiteral("a.jpg")), 10, 0, paUpload);
  c.Actions().Execute(lWrong, fLocal.Path(), c.ServerRootPath());
  c.WaitForPublishFinish();
  EXPECT_FALSE(c.LastRunSucceeded());
  EXPECT_EQ(fDialogs.Asked.filter(QStringLiteral("Unable to connect to FTP host \"127.0.0.1\"")).size(), 1);
  EXPECT_EQ(fDialogs.Asked.last(), QStringLiteral("Publishing files failed."));

  // A wrong stored password: the first log cannot go up, nothing is touched.
  fLocal.Write(QStringLiteral("b.jpg"), "b");
  c.FindAndCompare();
  PublishFTPSettings.Password = K8EncodeString(QStringLiteral("wrong"));
  const int lStores = int(fServer->Commands().filter(QStringLiteral("STOR ")).size());
  c.Publish();
  EXPECT_FALSE(c.IsPublishing());
  EXPECT_EQ(fServer->Commands().filter(QStringLiteral("STOR ")).size(), lStores);
  EXPECT_TRUE(fDialogs.Asked.last().startsWith(QStringLiteral("Unable to publish log file. 530")))
      << fDialogs.Asked.join(QLatin1Char('|')).toStdString() << c.LogLines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PublishFlow, FailedUploadsNameTheFileAndTheServersReply)
{
  const struct {
    const char *Option;
    const char *File;
    int Size;
    const char *Reply;
    bool BrokenOff = false; // the reply ended a transfer under way
  } kCases[] = {
      {"--refuse", "b.jpg", 10, "553 Refused on purpose."},
      // Large enough that the server breaks the transfer off while it runs;
      // the reply is pyftpdlib's own for a failed write.
      {"--full-disk", "big.bin", 24 << 20, "426 None; transfer aborted.", true},
      // The server keeps what came before its data connection was cut, and
      // says "226": the size it shows tells.
      {"--cut-quietly", "photo.jpg", 67363,
       "The server holds 65,536 of the 67,363 bytes sent of \"photo.jpg\": the upload was cut short, so the file was "
       "not put in place."},
  };
  for (const auto &k : kCases) {
    SCOPED_TRACE(k.Option);
    TTempFolder lLocal;
    lLocal.Write(QStringLiteral("a.jpg"), "a");
    lLocal.Write(QString::fromLatin1(k.File), QByteArray(k.Size, 'x'));
    TFtpTestServer lServer({QString::fromLatin1(k.Option), QString::fromLatin1(k.File)});
    UseTestServer(lServer.Port(), lLocal.Path(), QStringLiteral("/www"));
    PublishFTPSettings.RetriesOnError = 0;
    PublishFTPSettings.ConnectionsCount = 1;
    PublishRunSilent = false; // a window: the error box tells why too
    TPublishController c;
    QStringList lNotices;
    QObject::connect(&c, &TPublishController::Notice, [&](const QString &aLine) { lNotices << aLine; });
    c.FindAndCompare();
    EXPECT_FALSE(PublishAndWait(c));
    const QString lReply = QLatin1String(k.Reply);
    const QString lError = k.BrokenOff
                               ? QStringLiteral("The server 127.0.0.1:%1 replied \"%2\" while transferring \"%3\".")
                                     .arg(lServer.Port())
                                     .arg(lReply, QLatin1String(k.File))
                               : lReply;
    const QString lReason = QStringLiteral("Unable to upload \"%1\". %2").arg(QLatin1String(k.File), lError);
    EXPECT_EQ(lNotices, QStringList{QStringLiteral("Error: ") + lReason});
    EXPECT_EQ(c.LogLines().filter(lReason).size(), 1) << c.LogLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(fDialogs.Asked.last(), QStringLiteral("Publishing files failed.\r\n\r\n") + lReason);
    EXPECT_TRUE(c.LogLines().filter(QStringLiteral("successfully =====")).isEmpty());
    EXPECT_EQ(Types(c)[QString::fromLatin1(k.File)], fpsError);
    EXPECT_FALSE(QFileInfo::exists(lServer.Root() + QStringLiteral("/www/") + QLatin1String(k.File)));
  }
}

// A copy the server holds short of its bytes, though it said "226", never
// takes the real name: a new file is not there, a replaced one stays as it
// was, the server's log does not vouch for it, and the next publish to a
// sound server sends it again whole. The other files go in place. A cut
// copy the server will not delete is named by the run that made it.
TEST_F(PublishFlow, ACutUploadIsNeverPutInPlace)
{
  QByteArray lPhoto(67363, Qt::Uninitialized);
  for (qsizetype i = 0; i < lPhoto.size(); ++i)
    lPhoto[i] = char((i * 7919) >> 3);
  const QString lCopy = UploadTemporaryName(QStringLiteral("photo.jpg"));
  const struct {
    const char *Name;
    bool OnServer;         // an older version is on the server
    bool KeptCopy = false; // the server will not delete the cut copy
  } kCases[] = {{"a first publish", false}, {"a replacing publish", true}, {"a cut copy kept", true, true}};
  for (const auto &k : kCases) {
    SCOPED_TRACE(k.Name);
    TTempFolder lLocal;
    for (int i = 0; i < 6; ++i)
      lLocal.Write(QStringLiteral("pages/p%1.html").arg(i), QByteArray::number(i));
    lLocal.Write(QStringLiteral("img/photo.jpg"), k.OnServer ? QByteArray("old photo") : lPhoto);
    TFtpTestServer lServer;
    UseTestServer(lServer.Port(), lLocal.Path(), QStringLiteral("/www"));
    const QString lOnServer = lServer.Root() + QStringLiteral("/www/img/photo.jpg");
    if (k.OnServer) {
      PublishEverything();
      lLocal.Write(QStringLiteral("img/photo.jpg"), lPhoto);
    }
    QProcess lCutting;
    QStringList lOptions{QStringLiteral("--root"), lServer.Root(), QStringLiteral("--cut-quietly"),
                         QStringLiteral("photo.jpg")};
    if (k.KeptCopy)
      lOptions << QStringLiteral("--refuse-delete") << lCopy;
    UseTestServer(TFtpTestServer::Start(lCutting, lOptions), lLocal.Path(), QStringLiteral("/www"));
    {
      TPublishController c;
      QStringList lTold;
      QObject::connect(&c, &TPublishController::Notice, [&](const QString &aLine) { lTold << aLine; });
      c.FindAndCompare();
      EXPECT_FALSE(PublishAndWait(c));
      EXPECT_EQ(lTold
                    .filter(QStringLiteral("Warning: Unable to remove \"/www/img/%1\", left on the server by a "
                                           "publish cut short. 550 Delete refused on purpose.")
                                .arg(lCopy))
                    .size(),
                k.KeptCopy ? 1 : 0)
          << lTold.join(QLatin1Char('\n')).toStdString();
      EXPECT_EQ(Types(c)[QStringLiteral("img/photo.jpg")], fpsError);
      EXPECT_EQ(QFileInfo::exists(lOnServer), k.OnServer);
      if (k.OnServer) {
        EXPECT_EQ(TTempFolder::Read(lOnServer), QByteArray("old photo"));
      }
      EXPECT_EQ(QDir(lServer.Root() + QStringLiteral("/www/img")).entryList(QDir::Files | QDir::Hidden).size(),
                (k.OnServer ? 1 : 0) + (k.KeptCopy ? 1 : 0));
      for (int i = 0; i < 6; ++i)
        EXPECT_EQ(TTempFolder::Read(lServer.Root() + QStringLiteral("/www/pages/p%1.html").arg(i)),
                  QByteArray::number(i));
    }
    lCutting.kill();
    lCutting.waitForFinished();
    UseTestServer(lServer.Port(), lLocal.Path(), QStringLiteral("/www"));
    TPublishController c;
    c.FindAndCompare();
    EXPECT_EQ(Types(c)[QStringLiteral("img/photo.jpg")], fpsModified);
    ASSERT_TRUE(PublishAndWait(c)) << c.LogLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Tree(lServer.Root() + QStringLiteral("/www")), Tree(lLocal.Path()));
  }
}

// Nothing named by "." or ".." reaches the server: such a remote folder is
// refused before a folder is made or changed to.
TEST_F(PublishFlow, RemoteFolderWithDotComponentsIsRefused)
{
  fLocal.Write(QStringLiteral("a.jpg"), "a");
  Start({}, QStringLiteral("/www"));
  const QString kFolders[] = {QStringLiteral("/gallery/../../escaped"),
                              QStringLiteral("/a/./b/../c"),
                              QStringLiteral("gallery/.."),
                              QStringLiteral(".."),
                              QStringLiteral("./gallery"),
                              QStringLiteral("\\gallery\\..\\x")};
  const auto lRefusal = [](const QString &aFolder) {
    return QStringLiteral("The remote folder \"%1\" is not valid: \".\" and \"..\" cannot be folder names in it.")
        .arg(aFolder);
  };
  for (const QString &lFolder : kFolders) {
    SCOPED_TRACE(lFolder.toStdString());
    PublishRemoteFolder = lFolder;
    TPublishController c;
    try {
      c.FindAndCompare();
      ADD_FAILURE() << "not refused";
    } catch (const std::runtime_error &e) {
      EXPECT_EQ(QString::fromUtf8(e.what()), lRefusal(lFolder));
    }
    EXPECT_EQ(c.LogLines().filter(QStringLiteral("Find & Compare failed: ") + lRefusal(lFolder)).size(), 1);
  }
  // Changed after Find & Compare: the publish step refuses it too.
  PublishRemoteFolder = QStringLiteral("/www");
  TPublishController c;
  c.FindAndCompare();
  PublishRemoteFolder = kFolders[0];
  EXPECT_FALSE(PublishAndWait(c));
  EXPECT_EQ(fDialogs.Asked.last(), QStringLiteral("Unable to publish log file. ") + lRefusal(kFolders[0]));
  for (const QString &lCommand : fServer->Commands()) {
    EXPECT_FALSE(lCommand.startsWith(QLatin1String("MKD")) || lCommand.startsWith(QLatin1String("STOR"))
                 || lCommand.contains(QLatin1String("..")))
        << lCommand.toStdString();
  }
  EXPECT_EQ(QDir(fServer->Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// A server log that unzips to gigabytes is refused with a reason, counts as
// no log, and is replaced by a sound one.
TEST_F(PublishFlow, ZipBombedServerLogIsIgnoredAndReplaced)
{
  fLocal.Write(QStringLiteral("a.jpg"), "a");
  Start({}, QStringLiteral("/www"));
  ASSERT_TRUE(QDir().mkpath(fRemote));
  QProcess lMake;
  lMake.start(QStringLiteral("/usr/bin/python3"),
              {QStringLiteral(KELNO_TEST_DATA "/make_zip_bomb.py"), fRemote + QStringLiteral("/kelno_files.zxml"),
               QStringLiteral("kelno_files.zxml"), QStringLiteral("300"), QStringLiteral("entries")});
  ASSERT_TRUE(lMake.waitForFinished(60000));
  TPublishController c;
  QStringList lNotices;
  QObject::connect(&c, &TPublishController::Notice, [&](const QString &aLine) { lNotices << aLine; });
  c.FindAndCompare();
  EXPECT_EQ(lNotices, QStringList{QStringLiteral(
                          "Warning: The remote file log is too large: it unzips to more than 128 MB. It is ignored.")});
  EXPECT_EQ(Types(c)[QStringLiteral("a.jpg")], fpsModified);
  ASSERT_TRUE(PublishAndWait(c)) << c.LogLines().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(
      ReadLogWithZipfile(fRemote + QStringLiteral("/kelno_files.zxml")).contains(QLatin1String("<filename>a.jpg")));
}

// A server log of more entries than any gallery is cut, and says so. Its
// first entries still give digests; its files that are not here are not
// deleted, whether listed before the cut or after it. Below the cut, a file
// only the log names is deleted only where the server shows it: made-up
// entries, in a folder the server has or not, cost no deletion and are told
// once.
TEST_F(PublishFlow, ServerLogEntriesDeleteOnlyWhatTheServerShows)
{
  const struct {
    int Entries;
    QString Notice;
    int Deletions;
    TFilePublishType B;
  } kCases[] = {
      {TPublishFilesTable::kMaxLogEntries,
       "The remote file log \"kelno_files.zxml\" lists more than 100000 files, more than a gallery holds: only the "
       "first 100000 are compared, and no file is deleted from the server on its word.",
       0, fpsModified},
      {5000,
       "The remote file log \"kelno_files.zxml\" names 4998 files that are not on the server: they are left out, and "
       "no deletion is sent for them.",
       2, fpsUnchanged},
  };
  const QString lA = fLocal.Write(QStringLiteral("a.jpg"), "a");
  const QString lB = fLocal.Write(QStringLiteral("b.jpg"), "b");
  int lFolder = 0;
  Start({}, QStringLiteral("/www0"));
  for (const auto &k : kCases) {
    SCOPED_TRACE(k.Entries);
    const QString lRemoteFolder = QStringLiteral("/www%1").arg(++lFolder);
    UseTestServer(fServer->Port(), fLocal.Path(), lRemoteFolder);
    const QString lRemote = fServer->Root() + lRemoteFolder;
    ASSERT_TRUE(QDir().mkpath(lRemote + QStringLiteral("/made")));
    WriteServerFile(lRemote + QStringLiteral("/kept.jpg"), "k");
    WriteServerFile(lRemote + QStringLiteral("/made/real.jpg"), "r");
    const auto lEntry = [](const QString &aName, const QString &aMD5) {
      return QStringLiteral("\r\n<file>\r\n  <filename>%1</filename>\r\n  <md5sum>%2</md5sum>\r\n</file>\r\n")
          .arg(aName, aMD5);
    };
    const QString lAnyMD5 = QStringLiteral("0123456789abcdef0123456789abcdef");
    QString lLog = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<kelno_files>\r\n")
                   + lEntry(QStringLiteral("a.jpg"), MD5Sum(lA)) + lEntry(QStringLiteral("kept.jpg"), lAnyMD5)
                   + lEntry(QStringLiteral("made\\real.jpg"), lAnyMD5)
                   + lEntry(QStringLiteral("gone\\away.jpg"), lAnyMD5);
    for (int i = 4; i < k.Entries; ++i)
      lLog += lEntry(QStringLiteral("made\\up%1.jpg").arg(i), lAnyMD5);
    lLog += lEntry(QStringLiteral("b.jpg"), MD5Sum(lB)) + lEntry(QStringLiteral("past.jpg"), lAnyMD5)
            + QStringLiteral("\r\n</kelno_files>");
    WriteServerFile(lRemote + QStringLiteral("/kelno_files.zxml"),
                    ZipSingleEntry("\xEF\xBB\xBF" + lLog.toUtf8(), QStringLiteral("kelno_files.zxml")));

    TPublishController c;
    QStringList lNotices;
    QObject::connect(&c, &TPublishController::Notice, [&](const QString &aLine) { lNotices << aLine; });
    c.FindAndCompare();
    EXPECT_EQ(lNotices, k.Notice.isEmpty() ? QStringList() : QStringList{QStringLiteral("Warning: ") + k.Notice});
    std::map<QString, TFilePublishType> lTypes = {{"a.jpg", fpsUnchanged}, {"b.jpg", k.B}};
    if (k.Deletions > 0)
      lTypes.insert({{"kept.jpg", fpsDeleteFromServer}, {"made/real.jpg", fpsDeleteFromServer}});
    EXPECT_EQ(Types(c), lTypes);
    const int lDeletions = int(fServer->Commands().filter(QRegularExpression(QStringLiteral("^DELE "))).size());
    ASSERT_TRUE(PublishAndWait(c)) << c.LogLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(fServer->Commands().filter(QRegularExpression(QStringLiteral("^DELE "))).size() - lDeletions,
              k.Deletions);
    EXPECT_EQ(QFileInfo::exists(lRemote + QStringLiteral("/kept.jpg")), k.Deletions == 0);
    EXPECT_EQ(Tree(lRemote).count(QStringLiteral("b.jpg")), k.B == fpsModified ? 1u : 0u);
  }
}

// A "\\" is part of a local name: the file goes up under that name, not
// into a folder, and comes back from the log as itself, not as the file the
// name would be in a folder, which stands beside it here.
TEST_F(PublishFlow, NamesHoldingABackslashArePublishedAsTheyAre)
{
  fLocal.Write(QStringLiteral("AC\\DC.jpg"), "acdc");
  fLocal.Write(QStringLiteral("sub/AC\\DC.html"), "<html>");
  fLocal.Write(QStringLiteral("AC/DC.jpg"), "other");
  Start({}, QStringLiteral("/www"));
  const std::map<QString, TFilePublishType> lNew = {
      {"AC/DC.jpg", fpsNew}, {"AC\\DC.jpg", fpsNew}, {"sub/AC\\DC.html", fpsNew}};
  const std::map<QString, TFilePublishType> lSame = {
      {"AC/DC.jpg", fpsUnchanged}, {"AC\\DC.jpg", fpsUnchanged}, {"sub/AC\\DC.html", fpsUnchanged}};
  {
    TPublishController c;
    c.FindAndCompare();
    EXPECT_EQ(Types(c), lNew);
    ASSERT_TRUE(PublishAndWait(c)) << c.LogLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Tree(fRemote), Tree(fLocal.Path()));
    const QString lLog = ReadLogWithZipfile(fRemote + QStringLiteral("/kelno_files.zxml"));
    EXPECT_TRUE(lLog.contains(QStringLiteral("<posixfile>\r\n  <filename>AC\\DC.jpg</filename>")));
    EXPECT_TRUE(lLog.contains(QStringLiteral("<file>\r\n  <filename>AC\\DC.jpg</filename>")));
  }
  {
    TPublishController c;
    c.FindAndCompare();
    EXPECT_EQ(Types(c), lSame);
  }
  // Gone here: deleted from the server under its own name only.
  ASSERT_TRUE(QFile::remove(fLocal.File(QStringLiteral("AC\\DC.jpg"))));
  TPublishController c;
  c.FindAndCompare();
  EXPECT_EQ(Types(c)[QStringLiteral("AC\\DC.jpg")], fpsDeleteFromServer);
  ASSERT_TRUE(PublishAndWait(c)) << c.LogLines().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Tree(fRemote), Tree(fLocal.Path()));
}

// A log entry whose name holds a line break is dropped, told once, and not
// written back; the publish goes on.
TEST_F(PublishFlow, LogEntryWithALineBreakIsDroppedAndPublishGoesOn)
{
  fLocal.Write(QStringLiteral("a.jpg"), "a");
  Start({}, QStringLiteral("/www"));
  PublishEverything();
  TFtpClient lFTP;
  lFTP.Settings.Host = QStringLiteral("127.0.0.1");
  lFTP.Settings.Port = fServer->Port();
  lFTP.Settings.User = QStringLiteral("ann");
  lFTP.Settings.Password = QStringLiteral("secret");
  lFTP.Connect();
  lFTP.ChangeDir(QStringLiteral("/www"));
  const QString lBad = QStringLiteral("\r\n<file>\r\n  <filename>bad&#13;&#10;name.jpg</filename>\r\n  <md5sum>"
                                      "0123456789abcdef0123456789abcdef</md5sum>\r\n</file>\r\n");
  QString lLog = ReadLogWithZipfile(fRemote + QStringLiteral("/kelno_files.zxml"));
  lLog.insert(lLog.lastIndexOf(QLatin1String("\r\n</kelno_files>")), lBad);
  UploadRemoteLog(lFTP, lLog);
  lFTP.Disconnect();

  fLocal.Write(QStringLiteral("b.jpg"), "b");
  TPublishController c;
  QStringList lNotices;
  QObject::connect(&c, &TPublishController::Notice, [&](const QString &aLine) { lNotices << aLine; });
  c.FindAndCompare();
  EXPECT_EQ(lNotices, QStringList{QStringLiteral("Warning: Ignoring log entry \"bad\\r\\nname.jpg\": the name holds a "
                                                 "control character.")});
  const std::map<QString, TFilePublishType> lTypes = {{"a.jpg", fpsUnchanged}, {"b.jpg", fpsNew}};
  EXPECT_EQ(Types(c), lTypes);
  ASSERT_TRUE(PublishAndWait(c)) << c.LogLines().join(QLatin1Char('\n')).toStdString();
  const QString lWritten = ReadLogWithZipfile(fRemote + QStringLiteral("/kelno_files.zxml"));
  EXPECT_FALSE(lWritten.contains(QLatin1String("bad"))) << lWritten.toStdString();
  EXPECT_TRUE(lWritten.contains(QLatin1String("<filename>b.jpg")));
}

// A server log that cannot be read counts as no log, is named once in a plain
// warning with the reason, and is replaced: publishing never stops on it.
TEST_F(PublishFlow, DamagedServerLogIsNamedIgnoredAndReplaced)
{
  const char *const kLog = "<?xml version=\"1.0\"?>\r\n<kelno_files>\r\n<file><filename>a.jpg</filename>"
                           "<md5sum>0</md5sum></file></kelno_files>";
  const struct {
    const char *Kind; // how the server's file is made: "zip", "raw" (no archive), "two" (two entries)
    const char *Text;
    const char *Reason; // how the reason begins
  } kCases[] = {
      {"zip", "<?xml version=\"1.0\"?>\r\n<kelno_files>\r\n<file><filename>a\x01.jpg</filename></file></kelno_files>",
       "it is no valid XML ("},
      {"zip", "<?xml version=\"1.0\"?>\r\n<kelno_files>\r\n<file><filename>a.jpg</filen", "it is no valid XML ("},
      {"zip", "this is no XML at all", "it "},
      {"zip", "", "it is empty."},
      {"zip", "<?xml version=\"1.0\"?><html><body/></html>", "its first element is <html>, not <kelno_files>."},
      {"raw", "PK but no archive", "it is not a zip archive that can be read."},
      {"two", kLog, "its archive holds 2 files, not one."},
  };
  fLocal.Write(QStringLiteral("a.jpg"), "a");
  Start({}, QStringLiteral("/www0"));
  int lFolder = 0;
  for (const auto &k : kCases) {
    SCOPED_TRACE(k.Text);
    const QString lRemoteFolder = QStringLiteral("/www%1").arg(++lFolder);
    UseTestServer(fServer->Port(), fLocal.Path(), lRemoteFolder);
    const QString lRemote = fServer->Root() + lRemoteFolder;
    ASSERT_TRUE(QDir().mkpath(lRemote));
    QProcess lMake;
    lMake.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import sys, zipfile\npath, kind, text = sys.argv[1], sys.argv[2], "
                                "sys.argv[3].encode('latin-1')\nif kind == 'raw':\n    open(path, 'wb').write(text)\n"
                                "else:\n    with zipfile.ZipFile(path, 'w') as z:\n"
                                "        z.writestr('kelno_files.zxml', text)\n"
                                "        if kind == 'two':\n            z.writestr('more.zxml', text)"),
                 lRemote + QStringLiteral("/kelno_files.zxml"), QString::fromLatin1(k.Kind),
                 QString::fromLatin1(k.Text)});
    ASSERT_TRUE(lMake.waitForFinished(10000));
    ASSERT_EQ(lMake.exitCode(), 0);
    TPublishController c;
    QStringList lNotices;
    QObject::connect(&c, &TPublishController::Notice, [&](const QString &aLine) { lNotices << aLine; });
    ASSERT_NO_THROW(c.FindAndCompare());
    ASSERT_EQ(lNotices.size(), 1);
    const QString lStart =
        QStringLiteral("Warning: The remote file log \"kelno_files.zxml\" cannot be read: ") + QLatin1String(k.Reason);
    EXPECT_TRUE(lNotices[0].startsWith(lStart)) << lNotices[0].toStdString();
    EXPECT_TRUE(lNotices[0].endsWith(QLatin1String(" It is ignored and will be replaced.")))
        << lNotices[0].toStdString();
    EXPECT_FALSE(lNotices[0].contains(QLatin1String("Internal error")));
    EXPECT_EQ(Types(c)[QStringLiteral("a.jpg")], fpsModified);
    ASSERT_TRUE(PublishAndWait(c)) << c.LogLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(
        ReadLogWithZipfile(lRemote + QStringLiteral("/kelno_files.zxml")).contains(QLatin1String("<filename>a.jpg")));
  }
}

// A folder is published whole, its hidden files (".htaccess") and folders
// too, and the closing counts say what went.
TEST_F(PublishFlow, HiddenFilesArePublished)
{
  fLocal.Write(QStringLiteral(".htaccess"), "Options -Indexes");
  fLocal.Write(QStringLiteral(".well-known/security.txt"), "Contact: mailto:a@example.org");
  fLocal.Write(QStringLiteral("index.html"), "i");
  Start();
  TPublishController c;
  c.FindAndCompare();
  const std::map<QString, TFilePublishType> lTypes = {
      {".htaccess", fpsNew}, {".well-known/security.txt", fpsNew}, {"index.html", fpsNew}};
  EXPECT_EQ(Types(c), lTypes);
  ASSERT_TRUE(PublishAndWait(c)) << c.LogLines().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(TTempFolder::Read(fRemote + QStringLiteral("/.htaccess")), QByteArray("Options -Indexes"));
  EXPECT_EQ(TTempFolder::Read(fRemote + QStringLiteral("/.well-known/security.txt")),
            QByteArray("Contact: mailto:a@example.org"));
  EXPECT_EQ(c.DoneText(), QStringLiteral("3 uploaded, 0 deleted"));
}

// A link to a file outside the folder is not published, and each link left
// out is named; a link to a file inside it is.
TEST_F(PublishFlow, LinksOutOfTheFolderAreLeftOut)
{
  TTempFolder lOutside;
  lOutside.Write(QStringLiteral("secret.txt"), "private");
  fLocal.Write(QStringLiteral("a.jpg"), "a");
  fLocal.Write(QStringLiteral("sub/b.jpg"), "b");
  QFile::link(lOutside.File(QStringLiteral("secret.txt")), fLocal.File(QStringLiteral("sub/secret.txt")));
  QFile::link(fLocal.File(QStringLiteral("a.jpg")), fLocal.File(QStringLiteral("sub/a-again.jpg")));
  QFile::link(lOutside.Path(), fLocal.File(QStringLiteral("outside")));
  Start();
  TPublishController c;
  QStringList lNotices;
  QObject::connect(&c, &TPublishController::Notice, [&](const QString &aLine) { lNotices << aLine; });
  c.FindAndCompare();
  const std::map<QString, TFilePublishType> lTypes = {
      {"a.jpg", fpsNew}, {"sub/a-again.jpg", fpsNew}, {"sub/b.jpg", fpsNew}};
  EXPECT_EQ(Types(c), lTypes);
  EXPECT_EQ(lNotices, (QStringList{QStringLiteral("Warning: Left out \"outside\": a symbolic link to a folder."),
                                   QStringLiteral("Warning: Left out \"sub/secret.txt\": a symbolic link that leads "
                                                  "out of the folder.")}));
  ASSERT_TRUE(PublishAndWait(c));
  EXPECT_FALSE(QFileInfo::exists(fRemote + QStringLiteral("/sub/secret.txt")));
  EXPECT_EQ(TTempFolder::Read(fRemote + QStringLiteral("/sub/a-again.jpg")), QByteArray("a"));
}

// A full server disk: every file that failed is named, not only the one
// whose retries ran out first.
TEST_F(PublishFlow, FullServerDiskNamesEachFailedFile)
{
  const QStringList lNames{QStringLiteral("a.bin"), QStringLiteral("b.bin"), QStringLiteral("c.bin"),
                           QStringLiteral("d.bin")};
  for (const QString &n : lNames)
    fLocal.Write(n, QByteArray(8 << 20, 'x'));
  Start({QStringLiteral("--full-disk"), lNames.join(QLatin1Char(','))});
  PublishFTPSettings.ConnectionsCount = 4;
  PublishFTPSettings.RetriesOnError = 1;
  TPublishController c;
  c.Actions().SetRetryTimeout(1);
  QStringList lNotices;
  QObject::connect(&c, &TPublishController::Notice, [&](const QString &aLine) { lNotices << aLine; });
  c.FindAndCompare();
  EXPECT_FALSE(PublishAndWait(c));
  for (const QString &n : lNames)
    EXPECT_EQ(lNotices.filter(QStringLiteral("Error: Unable to upload \"%1\". ").arg(n)).size(), 1)
        << n.toStdString() << "\n"
        << lNotices.join(QLatin1Char('\n')).toStdString();
}

// One failed file stops a run of one connection: the files it never came to
// are counted, and the first of them named.
TEST_F(PublishFlow, AStoppedRunNamesTheFilesItNeverCameTo)
{
  fLocal.Write(QStringLiteral("a.bin"), QByteArray(1 << 20, 'x'));
  QStringList lNotTried;
  for (int i = 1; i <= 12; ++i) {
    const QString lName = QStringLiteral("b%1.bin").arg(i, 2, 10, QLatin1Char('0'));
    fLocal.Write(lName, "b");
    if (i <= 10)
      lNotTried << QLatin1Char('"') + lName + QLatin1Char('"');
  }
  Start({QStringLiteral("--full-disk"), QStringLiteral("a.bin")});
  PublishFTPSettings.ConnectionsCount = 1;
  PublishFTPSettings.RetriesOnError = 0;
  TPublishController c;
  QStringList lNotices;
  QObject::connect(&c, &TPublishController::Notice, [&](const QString &aLine) { lNotices << aLine; });
  c.FindAndCompare();
  EXPECT_FALSE(PublishAndWait(c));
  ASSERT_EQ(lNotices.size(), 2) << lNotices.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(lNotices[0].startsWith(QLatin1String("Error: Unable to upload \"a.bin\". ")))
      << lNotices[0].toStdString();
  EXPECT_EQ(lNotices[1], QStringLiteral("Error: Publishing stopped before 12 more files, among them %1.")
                             .arg(lNotTried.join(QStringLiteral(", "))));
}

// The low-speed limit of transfers, lowered for a test, and back after it.
class TLowSpeedLimit {
public:
  explicit TLowSpeedLimit(int aSeconds) : fPrevious(DefaultFtpLowSpeedLimit())
  {
    SetDefaultFtpLowSpeedLimit({fPrevious.Bytes, aSeconds});
  }
  ~TLowSpeedLimit() { SetDefaultFtpLowSpeedLimit(fPrevious); }

private:
  TFtpLowSpeedLimit fPrevious;
};

// Replies that never end fail the publish with the server and the command
// named, whether the log upload or a worker meets them; so do transfers that
// crawl, either way, with the server and the file named. The next publish
// to a sound server goes through.
TEST_F(PublishFlow, HostileServersFailThePublishAndTheNextOneWorks)
{
  fLocal.Write(QStringLiteral("a.jpg"), "a");
  Start({}, QStringLiteral("/www"));
  const int lSound = fServer->Port();
  TPublishController c;
  c.FindAndCompare();

  TFtpTestServer lEndless({QStringLiteral("--hostile"), QStringLiteral("endless-pwd")});
  PublishFTPSettings.Port = lEndless.Port();
  EXPECT_FALSE(PublishAndWait(c));
  EXPECT_EQ(fDialogs.Asked.last(),
            QStringLiteral("Unable to publish log file. The server 127.0.0.1:%1 sent a reply to PWD longer "
                           "than 256 KB.")
                .arg(lEndless.Port()));

  TFtpTestServer lSlow({QStringLiteral("--hostile"), QStringLiteral("slow-greeting")});
  TFTPSettings lSlowSettings = PublishFTPSettings;
  lSlowSettings.Port = lSlow.Port();
  lSlowSettings.Password = QStringLiteral("secret");
  lSlowSettings.Timeout = 2;
  lSlowSettings.ConnectionsCount = 1;
  c.Actions().Add(fLocal.File(QStringLiteral("a.jpg")), 10, 0, paUpload);
  c.Actions().Execute(lSlowSettings, fLocal.Path(), c.ServerRootPath());
  c.WaitForPublishFinish();
  EXPECT_FALSE(c.LastRunSucceeded());
  EXPECT_EQ(
      fDialogs.Asked
          .filter(
              QStringLiteral("The server 127.0.0.1:%1 sent no complete greeting within 2 seconds.").arg(lSlow.Port()))
          .size(),
      1)
      << fDialogs.Asked.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(fDialogs.Asked.last(), QStringLiteral("Publishing files failed."));

  {
    TLowSpeedLimit lLimit(1);
    TFtpTestServer lCrawling({QStringLiteral("--hostile"), QStringLiteral("crawling-data")});
    const QString lServer = QStringLiteral("The server 127.0.0.1:%1 ").arg(lCrawling.Port());
    // The log goes up, and its reading back crawls.
    PublishFTPSettings.Port = lCrawling.Port();
    EXPECT_FALSE(PublishAndWait(c));
    EXPECT_EQ(fDialogs.Asked.last(), QStringLiteral("Unable to publish log file. ") + lServer
                                         + QStringLiteral("sent less than 1 KB of \"kelno_files.zxml\" in 1 seconds."));
    // A worker's upload crawls once the server's buffers are full.
    fLocal.Write(QStringLiteral("big.bin"), QByteArray(16 << 20, 'b'));
    TFTPSettings lCrawlSettings = lSlowSettings;
    lCrawlSettings.Port = lCrawling.Port();
    lCrawlSettings.Timeout = 30;
    lCrawlSettings.RetriesOnError = 0;
    c.Actions().Add(fLocal.File(QStringLiteral("big.bin")), 10, 0, paUpload);
    c.Actions().Execute(lCrawlSettings, fLocal.Path(), c.ServerRootPath());
    c.WaitForPublishFinish();
    EXPECT_FALSE(c.LastRunSucceeded());
    EXPECT_FALSE(
        c.LogLines().filter(lServer + QStringLiteral("took less than 1 KB of \"big.bin\" in 1 seconds.")).isEmpty())
        << c.LogLines().join(QLatin1Char('\n')).toStdString();
  }

  PublishFTPSettings.Port = lSound;
  c.FindAndCompare();
  ASSERT_TRUE(PublishAndWait(c)) << c.LogLines().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Tree(fRemote), Tree(fLocal.Path()));
}

TEST_F(PublishFlow, TwoConnectionsMakeEachFolderOnce)
{
  for (int i = 0; i < 6; ++i)
    fLocal.Write(QStringLiteral("a/b/c/%1.txt").arg(i), QByteArray::number(i));
  Start({}, QStringLiteral("/"));
  PublishFTPSettings.ConnectionsCount = 2;
  TPublishController c;
  c.FindAndCompare();
  ASSERT_TRUE(PublishAndWait(c));
  EXPECT_EQ(Tree(fServer->Root()), Tree(fLocal.Path()));
  for (const char *lFolder : {"MKD a", "MKD b", "MKD c"})
    EXPECT_EQ(Count(QLatin1String(lFolder)), 1) << lFolder;
}

TEST_F(PublishFlow, CancelStopsTheTransfers)
{
  for (int i = 0; i < 4; ++i)
    fLocal.Write(QStringLiteral("%1.bin").arg(i), QByteArray(200000, char('0' + i)));
  Start({QStringLiteral("--throttle"), QStringLiteral("50000")});
  TPublishController c;
  c.FindAndCompare();
  QTimer::singleShot(800, &c, [&] { c.CancelPublishing(); });
  EXPECT_FALSE(PublishAndWait(c));
  int lCancelled = 0;
  for (const TNodeData &d : c.Rows())
    lCancelled += d.PublishType == fpsWarning && d.StatusText == QLatin1String("Transfer cancelled");
  EXPECT_GE(lCancelled, 1);
  EXPECT_EQ(fDialogs.Asked.last(), QStringLiteral("Publishing cancelled by user."));
  EXPECT_EQ(c.LogLines().filter(QStringLiteral("===== Publishing cancelled by user! =====")).size(), 1);
}

TEST_F(PublishFlow, CancelDuringTheFolderScanEmptiesTheList)
{
  for (int i = 0; i < 20; ++i)
    fLocal.Write(QStringLiteral("%1.txt").arg(i), "x");
  Start();
  TPublishController c;
  QTimer::singleShot(0, &c, [&] { c.CancelPublishing(); });
  c.FindAndCompare();
  EXPECT_TRUE(c.Rows().empty());
  EXPECT_EQ(c.LogLines().filter(QStringLiteral(": Action cancelled by user")).size(), 1);
  EXPECT_FALSE(c.IsPublishing());
}

// A server that breaks every upload off after its first 64 KB: the real
// name is still the old file, whole, or absent, and the failed run removes
// the part it left under a temporary name before it ends. The next publish
// removes what a cut one left, also that of a file gone since, and leaves
// names a user gave alone.
TEST_F(PublishFlow, ACutTransferLeavesTheRealNameWholeOrAsItWas)
{
  const QByteArray lOld(200000, 'o'), lNew(200000, 'n');
  fLocal.Write(QStringLiteral("img/kept.bin"), lOld);
  fLocal.Write(QStringLiteral("small.txt"), "small");
  Start({}, QStringLiteral("/www"));
  {
    TPublishController c;
    c.FindAndCompare();
    ASSERT_TRUE(PublishAndWait(c));
  }
  QProcess lCutting;
  const int lCuttingPort = TFtpTestServer::Start(
      lCutting, {QStringLiteral("--root"), fServer->Root(), QStringLiteral("--cut-after"), QStringLiteral("65536")});
  const QString lImg = fRemote + QStringLiteral("/img/");
  // One run cuts a file the server had, the next a new one; each run stops
  // at its first failure, and the new file comes first.
  for (const char *lName : {"kept.bin", "added.bin"}) {
    SCOPED_TRACE(lName);
    const QString lFile = QLatin1String(lName);
    fLocal.Write(QStringLiteral("img/") + lFile, lNew);
    UseTestServer(lCuttingPort, fLocal.Path(), QStringLiteral("/www"));
    PublishFTPSettings.RetriesOnError = 0;
    PublishFTPSettings.ConnectionsCount = 1;
    TPublishController c;
    c.FindAndCompare();
    EXPECT_FALSE(PublishAndWait(c));
    EXPECT_EQ(TTempFolder::Read(lImg + QStringLiteral("kept.bin")), lOld);
    EXPECT_FALSE(QFileInfo::exists(lImg + QStringLiteral("added.bin")));
    EXPECT_FALSE(QFileInfo::exists(lImg + UploadTemporaryName(lFile)));
    EXPECT_EQ(c.LogLines()
                  .filter(QStringLiteral("Removed \"/www/img/%1\", left on the server by a publish cut short.")
                              .arg(UploadTemporaryName(lFile)))
                  .size(),
              1)
        << c.LogLines().join(QLatin1Char('\n')).toStdString();
  }
  lCutting.kill();
  lCutting.waitForFinished();
  // A stray of a file since gone, and a user's own files of names like ours.
  WriteServerFile(lImg + UploadTemporaryName(QStringLiteral("gone.bin")), "stray");
  const QStringList lUsers{QStringLiteral("added.bin.kelno-upload-00000000"), QStringLiteral("added.bin.upload"),
                           UploadTemporaryName(QStringLiteral("added.bin")) + QStringLiteral(".jpg")};
  for (const QString &n : lUsers)
    WriteServerFile(lImg + n, "the user's");

  UseTestServer(fServer->Port(), fLocal.Path(), QStringLiteral("/www"));
  TPublishController c;
  c.FindAndCompare();
  ASSERT_TRUE(PublishAndWait(c)) << c.LogLines().join(QLatin1Char('\n')).toStdString();
  auto lServerTree = Tree(fRemote);
  for (const QString &n : lUsers)
    EXPECT_EQ(lServerTree.extract(QStringLiteral("img/") + n).mapped(), QByteArray("the user's")) << n.toStdString();
  EXPECT_EQ(lServerTree, Tree(fLocal.Path()));
  EXPECT_EQ(c.LogLines()
                .filter(QStringLiteral("Removed \"/www/img/%1\", left on the server by a publish cut short.")
                            .arg(UploadTemporaryName(QStringLiteral("gone.bin"))))
                .size(),
            1);
}

// A server that lets nothing be renamed or deleted fails the publish
// and keeps the log's temporary copy; looking at it again says the copy
// could not be removed. The next publish to a sound server removes it, also
// when it finds nothing to send.
TEST_F(PublishFlow, WhatAFailedPublishLeftGoesEvenWithNothingToSend)
{
  fLocal.Write(QStringLiteral("a.jpg"), "a");
  Start({}, QStringLiteral("/www"));
  PublishEverything();
  const QString lStray = QStringLiteral("/www/") + UploadTemporaryName(QStringLiteral("kelno_files.zxml"));
  fLocal.Write(QStringLiteral("a.jpg"), "changed");
  QProcess lRefusing;
  UseTestServer(
      TFtpTestServer::Start(lRefusing, {QStringLiteral("--root"), fServer->Root(), QStringLiteral("--refuse-rnto"),
                                        QStringLiteral("--refuse-delete"), QStringLiteral("*")}),
      fLocal.Path(), QStringLiteral("/www"));
  {
    TPublishController c;
    c.FindAndCompare();
    EXPECT_FALSE(PublishAndWait(c));
    ASSERT_TRUE(QFileInfo::exists(fServer->Root() + lStray));
    QStringList lNotices;
    QObject::connect(&c, &TPublishController::Notice, [&](const QString &aLine) { lNotices << aLine; });
    c.FindAndCompare();
    EXPECT_EQ(lNotices, QStringList{QStringLiteral("Warning: Unable to remove \"%1\", left on the server by a publish "
                                                   "cut short. 550 Delete refused on purpose.")
                                        .arg(lStray)});
  }
  lRefusing.kill();
  lRefusing.waitForFinished();
  fLocal.Write(QStringLiteral("a.jpg"), "a"); // as the server's log has it
  UseTestServer(fServer->Port(), fLocal.Path(), QStringLiteral("/www"));
  TPublishController c;
  c.FindAndCompare();
  EXPECT_EQ(Types(c)[QStringLiteral("a.jpg")], fpsUnchanged);
  EXPECT_FALSE(QFileInfo::exists(fServer->Root() + lStray));
  EXPECT_EQ(c.LogLines()
                .filter(QStringLiteral("Removed \"%1\", left on the server by a publish cut short.").arg(lStray))
                .size(),
            1);
  EXPECT_EQ(c.LeftoversText(), QStringLiteral("1 leftover removed"));
}

// Publishes and is killed, in a process of its own.
KELNO_TEST_CHILD(Publisher)
{
  const QList<QByteArray> lParts = qgetenv("KELNO_PUBLISH_CHILD").split('|');
  if (lParts.size() != 2)
    return 2;
  TUnattendedDialogService lDialogs;
  const TScopedDialogService lScope(&lDialogs);
  UseTestServer(lParts[0].toInt(), QString::fromUtf8(lParts[1]), QStringLiteral("/www"));
  TPublishController c;
  c.FindAndCompare();
  c.Publish();
  c.WaitForPublishFinish();
  return 0;
}

TEST_F(PublishFlow, KilledRunLeavesNoFalseDigests)
{
  // The slow server takes twice its rate at once, then pauses: the first
  // two files go up whole at once, the others in parts.
  const auto lBytes = [](int aFile, char aVersion) { return QByteArray(aFile < 2 ? 4000 : 40000, aVersion); };
  const auto lWrite = [&](char aVersion) {
    for (int i = 0; i < 12; ++i)
      fLocal.Write(QStringLiteral("f%1.bin").arg(i, 2, 10, QLatin1Char('0')), lBytes(i, aVersion));
  };
  lWrite('1');
  Start({}, QStringLiteral("/www"));
  {
    TPublishController c;
    c.FindAndCompare();
    ASSERT_TRUE(PublishAndWait(c));
  }
  lWrite('2');
  QProcess lSlow;
  const int lSlowPort = TFtpTestServer::Start(
      lSlow, {QStringLiteral("--root"), fServer->Root(), QStringLiteral("--throttle"), QStringLiteral("8000")});
  QProcess lChild;
  QProcessEnvironment lEnv = QProcessEnvironment::systemEnvironment();
  lEnv.insert(QStringLiteral("KELNO_PUBLISH_CHILD"), QString::number(lSlowPort) + QLatin1Char('|') + fLocal.Path());
  lChild.setProcessEnvironment(TestChildEnvironment("Publisher", lEnv));
  lChild.start(QCoreApplication::applicationFilePath(), QStringList());
  ASSERT_TRUE(lChild.waitForStarted());
  // Kill it once some files went up, others not, and one is part-way.
  const auto lIsNew = [](const auto &f) { return UploadRealName(f.first).isEmpty() && f.second.startsWith('2'); };
  const auto lPartWay = [](const auto &f) { return !UploadRealName(f.first).isEmpty() && !f.second.isEmpty(); };
  for (int i = 0; i < 600; ++i) {
    const auto lTree = Tree(fRemote);
    if (std::count_if(lTree.begin(), lTree.end(), lIsNew) >= 2 && std::any_of(lTree.begin(), lTree.end(), lPartWay))
      break;
    QThread::msleep(20);
  }
  lChild.kill();
  lChild.waitForFinished();
  lSlow.kill();
  lSlow.waitForFinished();
  // Each real name holds one version whole; the parts sent are under
  // temporary names.
  int lStrays = 0;
  for (const auto &[lName, lContent] : Tree(fRemote)) {
    if (!UploadRealName(lName).isEmpty()) {
      ++lStrays;
      continue;
    }
    const int lFile = lName.mid(1, 2).toInt();
    EXPECT_TRUE(lContent == lBytes(lFile, '1') || lContent == lBytes(lFile, '2'))
        << lName.toStdString() << " holds " << lContent.size() << " bytes";
  }
  EXPECT_GE(lStrays, 1);

  lWrite('1'); // back to what the old log said
  TPublishController c;
  c.FindAndCompare();
  int lDiffer = 0;
  const auto lServerFiles = Tree(fRemote);
  for (const TNodeData &d : c.Rows()) {
    const auto it = lServerFiles.find(d.GridFileName);
    if (it != lServerFiles.end() && it->second == TTempFolder::Read(d.FullFileName))
      continue;
    ++lDiffer;
    EXPECT_EQ(d.PublishType, fpsModified) << d.GridFileName.toStdString();
  }
  EXPECT_GE(lDiffer, 2);
  ASSERT_TRUE(PublishAndWait(c));
  EXPECT_EQ(Tree(fRemote), Tree(fLocal.Path()));
}

} // namespace
