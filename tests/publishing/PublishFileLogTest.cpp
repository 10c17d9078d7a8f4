// The remote file log: its exact bytes, names with markup characters,
// names that would leave the folder or hold control characters, the zipped
// file on a real server, and zip bombs in its place.

#include "FtpTestServer.h"

#include "platform/FtpClient.h"
#include "publishing/twPublish/PublishFileLog.h"
#include "publishing/twPublish/PublishModule.h"
#include "publishing/twPublish/UploadInPlace.h"

#include "core/KelnoDigestZip.h"

#include <QCryptographicHash>
#include <QIODevice>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>

namespace {

const QString kRoot = QStringLiteral("/srv/site");
const QString kMD5a = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kMD5b = QStringLiteral("fedcba9876543210fedcba9876543210");

long PeakMemoryKB()
{
  rusage lUsage{};
  getrusage(RUSAGE_SELF, &lUsage);
  return lUsage.ru_maxrss;
}

class PublishFileLog : public ::testing::Test {
protected:
  void SetUp() override
  {
    PublishLogFileName = QStringLiteral("kelno_files.zxml");
    PublishLogFile_FilesTag_ID = QStringLiteral("kelno_files");
  }
};

TEST_F(PublishFileLog, WritesTheExactBytesAndReadsThemBack)
{
  TPublishFilesTable t;
  EXPECT_EQ(t.FilesTableToXML(kRoot),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<kelno_files>\r\n\r\n</kelno_files>"));
  t.AddPublishFile(kRoot + QStringLiteral("/a.jpg"), 10, kMD5a, false);
  t.AddPublishFile(kRoot + QStringLiteral("/sub/R&D <1>.jpg"), 20, kMD5b, false);
  t.AddPublishFile(kRoot + QStringLiteral("/gone.jpg"), 0, kMD5a, true);
  t.MarkAsDeletedInMemTable(kRoot + QStringLiteral("/gone.jpg"));
  t.AddPublishFile(kRoot + QStringLiteral("/line\nbreak.jpg"), 5, kMD5a, false); // no log could hold it
  // "\" is part of this name: other readers would take it for a folder.
  t.AddPublishFile(kRoot + QStringLiteral("/sub/AC\\DC.jpg"), 30, kMD5a, false);
  const QString lText = t.FilesTableToXML(kRoot);
  EXPECT_EQ(lText, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<kelno_files>\r\n"
                                  "\r\n<file>\r\n  <filename>a.jpg</filename>\r\n  <md5sum>")
                       + kMD5a
                       + QStringLiteral("</md5sum>\r\n</file>\r\n"
                                        "\r\n<file>\r\n  <filename>sub\\R&amp;D &lt;1&gt;.jpg</filename>\r\n  <md5sum>")
                       + kMD5b
                       + QStringLiteral("</md5sum>\r\n</file>\r\n"
                                        "\r\n<posixfile>\r\n  <filename>sub/AC\\DC.jpg</filename>\r\n  <md5sum>")
                       + kMD5a + QStringLiteral("</md5sum>\r\n</posixfile>\r\n\r\n</kelno_files>"));

  // Read into a table that knows one of the files: it gets the digest, the
  // other is a file to delete from the server.
  TPublishFilesTable r;
  r.AddPublishFile(kRoot + QStringLiteral("/a.jpg"), 10, QString(), false);
  r.LogXMLToFilesTable(lText, kRoot);
  EXPECT_EQ(r.GetFileCount(), 3);
  EXPECT_EQ(r.GetRow(kRoot + QStringLiteral("/a.jpg")).RemoteMD5, kMD5a);
  EXPECT_FALSE(r.GetRow(kRoot + QStringLiteral("/a.jpg")).DeleteFromServer);
  const TPublishFileRow b = r.GetRow(kRoot + QStringLiteral("/sub/R&D <1>.jpg"));
  EXPECT_TRUE(b.Found && b.DeleteFromServer);
  EXPECT_EQ(b.RemoteMD5, kMD5b);
  const TPublishFileRow lBackslash = r.GetRow(kRoot + QStringLiteral("/sub/AC\\DC.jpg"));
  EXPECT_TRUE(lBackslash.Found && lBackslash.DeleteFromServer);
  EXPECT_EQ(lBackslash.RemoteMD5, kMD5a);
  EXPECT_THROW(r.SetRemoteMD5sum(kRoot + QStringLiteral("/none"), kMD5a), std::logic_error);
}

// A log is read for kMaxLogEntries entries at most. Up to there, the files
// only the server has are rows to delete; a log of more is cut, and then
// none of them is, whether listed before the cut or after it.
TEST_F(PublishFileLog, CutsALogBeyondItsBoundAndDeletesNothingOnItsWord)
{
  const QString lHere = kRoot + QStringLiteral("/here.jpg");
  for (const int lEntries : {TPublishFilesTable::kMaxLogEntries, TPublishFilesTable::kMaxLogEntries + 1}) {
    SCOPED_TRACE(lEntries);
    const bool lOver = lEntries > TPublishFilesTable::kMaxLogEntries;
    QString lXml = QStringLiteral("<kelno_files>");
    for (int i = 1; i < lEntries; ++i)
      lXml += QStringLiteral("<file><filename>only\\on\\server%1.jpg</filename><md5sum>%2</md5sum></file>")
                  .arg(i)
                  .arg(kMD5a);
    lXml += QStringLiteral("<file><filename>here.jpg</filename><md5sum>%1</md5sum></file></kelno_files>").arg(kMD5b);
    TPublishFilesTable t;
    t.AddPublishFile(lHere, 1, QString(), false);
    EXPECT_EQ(t.LogXMLToFilesTable(lXml, kRoot), lOver);
    EXPECT_EQ(t.GetFileCount(), lOver ? 1 : lEntries);
    // The last entry lies past the cut.
    EXPECT_EQ(t.GetRow(lHere).RemoteMD5, lOver ? QString() : kMD5b);
  }
}

TEST_F(PublishFileLog, DropsNamesThatLeaveTheFolderOrHoldControlCharactersOnceAndRefusesNonLogs)
{
  const QString kLeaves = QStringLiteral("the name leaves the folder");
  const QString kNoName = QStringLiteral("the entry names no file");
  const QString kControl = QStringLiteral("the name holds a control character");
  const struct {
    const char *Xml; // the file name as the log holds it
    QString Name;    // as read, "\\" made "/"
    QString Reason;  // empty: kept
  } kCases[] = {
      {"..\\x", QStringLiteral("../x"), kLeaves},
      {"/etc/passwd", QStringLiteral("/etc/passwd"), kLeaves},
      {"C:\\boot.ini", QStringLiteral("C:/boot.ini"), kLeaves},
      {"", QString(), kNoName},
      {"a\\..\\..\\y", QStringLiteral("a/../../y"), kLeaves},
      {"bad&#13;&#10;name.jpg", QStringLiteral("bad\r\nname.jpg"), kControl},
      {"bad&#13;&#10;name.jpg", QString(), QString()}, // the same entry again: told once
      {"raw\r\nbreak.jpg", QStringLiteral("raw\nbreak.jpg"), kControl},
      {"tab&#9;.jpg", QStringLiteral("tab\t.jpg"), kControl},
      {"c1&#x85;.jpg", QStringLiteral("c1\u0085.jpg"), kControl},
      {"ok/x..y.jpg", QString(), QString()},
  };
  QString lXml = QStringLiteral("<kelno_files>");
  QStringList lExpected;
  for (const auto &c : kCases) {
    lXml += QStringLiteral("<file><filename>%1</filename><md5sum>6</md5sum></file>").arg(QString::fromUtf8(c.Xml));
    if (!c.Reason.isEmpty())
      lExpected << c.Name + QStringLiteral(" | ") + c.Reason;
  }
  lXml += QStringLiteral("</kelno_files>");
  TPublishFilesTable t;
  QStringList lDropped;
  t.LogXMLToFilesTable(lXml, kRoot, [&](const QString &aName, const QString &aReason) {
    lDropped << aName + QStringLiteral(" | ") + aReason;
  });
  EXPECT_EQ(lDropped, lExpected);
  EXPECT_EQ(t.GetFileCount(), 1);
  // Where "\" is part of a name, a ".." between two of them still leaves
  // the folder on a server that separates with it.
  lDropped.clear();
  t.LogXMLToFilesTable(QStringLiteral("<kelno_files><posixfile><filename>a\\..\\..\\y</filename><md5sum>6</md5sum>"
                                      "</posixfile><posixfile><filename>ok\\x..y.jpg</filename><md5sum>6</md5sum>"
                                      "</posixfile></kelno_files>"),
                       kRoot, [&](const QString &aName, const QString &aReason) {
                         lDropped << aName + QStringLiteral(" | ") + aReason;
                       });
  EXPECT_EQ(lDropped, QStringList{QStringLiteral("a\\..\\..\\y | ") + kLeaves});
  EXPECT_EQ(t.GetFileCount(), 2);
  EXPECT_EQ(t.GetRow(kRoot + QStringLiteral("/ok/x..y.jpg")).RemoteMD5, QStringLiteral("6"));
  // A damaged log is refused whole, and an entry it cut off is no entry of its own.
  for (const QString &lBad : {QString(), QStringLiteral("not xml"), QStringLiteral("<kelno_files><file>"),
                              QStringLiteral("<kelno_files><file><filename>a.jpg"),
                              QStringLiteral("<kelno_files><file><md5sum>6</md5sum>")}) {
    lDropped.clear();
    EXPECT_THROW(t.LogXMLToFilesTable(lBad, kRoot,
                                      [&](const QString &aName, const QString &aReason) {
                                        lDropped << aName + QStringLiteral(" | ") + aReason;
                                      }),
                 std::runtime_error)
        << lBad.toStdString();
    EXPECT_EQ(lDropped, QStringList()) << lBad.toStdString();
  }
}

TEST_F(PublishFileLog, GoesUpZippedAndComesBackOnlyAsOneEntry)
{
  auto lServerOwner = std::make_unique<TFtpTestServer>(QStringList{QStringLiteral("--no-rename-over")});
  TFtpTestServer &lServer = *lServerOwner;
  TFtpClient c;
  c.Settings.Host = QStringLiteral("127.0.0.1");
  c.Settings.Port = lServer.Port();
  c.Settings.User = QStringLiteral("ann");
  c.Settings.Password = QStringLiteral("secret");
  c.Connect();
  TRemoteLogFile lRemote;
  EXPECT_FALSE(lRemote.Download(c)); // none yet

  const QString lLog = QStringLiteral("<kelno_files>\r\n\r\n<file>\r\n  <filename>\u00e9t\u00e9.jpg</filename>\r\n"
                                      "  <md5sum>1</md5sum>\r\n</file>\r\n</kelno_files>");
  UploadRemoteLog(c, QStringLiteral("old"));
  UploadRemoteLog(c, lLog); // replaces the old one, though the server will not rename over it
  ASSERT_TRUE(lRemote.Download(c));
  EXPECT_EQ(lRemote.MD5(), MD5SumFromString(lLog));
  EXPECT_EQ(lRemote.Open()->readAll(), QByteArray("\xEF\xBB\xBF") + lLog.toUtf8());
  TPublishFilesTable t;
  t.LogXMLToFilesTable(*lRemote.Open(), kRoot);
  EXPECT_EQ(t.GetRow(kRoot + QStringLiteral("/\u00e9t\u00e9.jpg")).RemoteMD5, QStringLiteral("1"));
  // The live log went aside, never deleted before the new one stood.
  EXPECT_FALSE(lServer.Commands().contains(QStringLiteral("DELE kelno_files.zxml")));
  EXPECT_TRUE(
      lServer.Commands().contains(QStringLiteral("DELE ") + UploadAsideName(QStringLiteral("kelno_files.zxml"))));
  QProcess lList;
  lList.start(QStringLiteral("/usr/bin/python3"),
              {QStringLiteral(KELNO_TEST_DATA "/list_zip.py"), lServer.Root() + QStringLiteral("/kelno_files.zxml")});
  ASSERT_TRUE(lList.waitForFinished(10000));
  const QByteArray lBytes = QByteArray("\xEF\xBB\xBF") + lLog.toUtf8();
  EXPECT_EQ(lList.readAllStandardOutput().trimmed(),
            QByteArray("kelno_files.zxml ") + QByteArray::number(lBytes.size()) + ' '
                + QCryptographicHash::hash(lBytes, QCryptographicHash::Md5).toHex());
  for (const QString &lLeftover :
       {UploadTemporaryName(QStringLiteral("kelno_files.zxml")), UploadAsideName(QStringLiteral("kelno_files.zxml"))})
    EXPECT_FALSE(QFileInfo::exists(lServer.Root() + QLatin1Char('/') + lLeftover)) << lLeftover.toStdString();

  // A damaged log is no log, and says why: an empty text, more or fewer
  // entries than one.
  const auto lReason = [&] {
    try {
      lRemote.Download(c);
    } catch (const ERemoteLogInvalid &e) {
      return QString::fromUtf8(e.what());
    }
    return QStringLiteral("read as a log");
  };
  UploadRemoteLog(c, QString());
  EXPECT_EQ(lReason(), QStringLiteral("it is empty."));
  const std::pair<QStringList, const char *> kArchives[] = {
      {{"file", "a", "1", "file", "b", "2"}, "its archive holds 2 files, not one."},
      {{}, "its archive holds 0 files, not one."}};
  for (const auto &[lEntries, lExpected] : kArchives) {
    QProcess lMake;
    lMake.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(KELNO_TEST_DATA "/make_zip.py"),
                                                                lServer.Root() + QStringLiteral("/kelno_files.zxml")}
                                                        + lEntries);
    ASSERT_TRUE(lMake.waitForFinished(10000));
    EXPECT_EQ(lReason(), QLatin1String(lExpected));
  }
  lServerOwner.reset();
  EXPECT_THROW(lRemote.Download(c), EFtpError); // the line dropped: no "no log"
}

// Zip bombs on the server: one that declares its size, one that lies about
// it, one whose single name is megabytes long. None is unzipped whole, in
// memory or on disk. An archive beyond any log's size is refused too.
TEST_F(PublishFileLog, RefusesAZipBombWithoutUnzippingIt)
{
  TFtpTestServer lServer;
  TFtpClient c;
  c.Settings.Host = QStringLiteral("127.0.0.1");
  c.Settings.Port = lServer.Port();
  c.Settings.User = QStringLiteral("ann");
  c.Settings.Password = QStringLiteral("secret");
  c.Connect();
  const QString kLarger = QString::number((TRemoteLogFile::kMaxTextSize >> 20) + 16);
  const QString kTooLarge = QStringLiteral("The remote file log is too large: it unzips to more than 128 MB.");
  const struct {
    const char *What;
    QStringList Bomb; // megabytes, kind, declared size
    QString Message;
  } kCases[] = {
      {"declares its size", {kLarger, QStringLiteral("entries")}, kTooLarge},
      {"declares a small size", {kLarger, QStringLiteral("entries"), QStringLiteral("1000")}, kTooLarge},
      {"one name of megabytes",
       {QStringLiteral("8"), QStringLiteral("name")},
       QStringLiteral("The remote file log is too large: it holds a name or text longer than 1 MB.")},
  };
  for (const auto &k : kCases) {
    SCOPED_TRACE(k.What);
    QProcess lMake;
    lMake.start(QStringLiteral("/usr/bin/python3"),
                QStringList{QStringLiteral(KELNO_TEST_DATA "/make_zip_bomb.py"),
                            lServer.Root() + QStringLiteral("/kelno_files.zxml"), QStringLiteral("kelno_files.zxml")}
                    + k.Bomb);
    ASSERT_TRUE(lMake.waitForFinished(120000));
    ASSERT_EQ(lMake.exitCode(), 0) << lMake.readAllStandardError().toStdString();
    ASSERT_LT(QFileInfo(lServer.Root() + QStringLiteral("/kelno_files.zxml")).size(), 1 << 20);
    const long lPeakBefore = PeakMemoryKB();
    TRemoteLogFile lRemote;
    try {
      lRemote.Download(c);
      ADD_FAILURE() << "the bomb was read";
    } catch (const ERemoteLogTooLarge &e) {
      EXPECT_EQ(QString::fromUtf8(e.what()), k.Message);
    }
    EXPECT_LT(PeakMemoryKB() - lPeakBefore, 64 * 1024);
    EXPECT_TRUE(lRemote.MD5().isEmpty());
  }
  // An archive too large to be a log is not even kept whole.
  {
    QFile lHuge(lServer.Root() + QStringLiteral("/kelno_files.zxml"));
    ASSERT_TRUE(lHuge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(lHuge.resize(TRemoteLogFile::kMaxArchiveSize + 1));
  }
  TRemoteLogFile lRemote;
  try {
    lRemote.Download(c);
    ADD_FAILURE() << "the archive was read";
  } catch (const ERemoteLogTooLarge &e) {
    EXPECT_EQ(QString::fromUtf8(e.what()),
              QStringLiteral("The remote file log is too large: its archive is larger than 32 MB."));
  }
}

} // namespace
