// The remote file log: its exact bytes, names with markup characters,
// names that would leave the folder, and the zipped file on a real server.

#include "FtpTestServer.h"

#include "platform/FtpClient.h"
#include "publishing/twPublish/PublishFileLog.h"
#include "publishing/twPublish/PublishServices.h"

#include <QCryptographicHash>
#include <QProcess>
#include <memory>
#include <gtest/gtest.h>

namespace {

const QString kRoot = QStringLiteral("/srv/site");
const QString kMD5a = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kMD5b = QStringLiteral("fedcba9876543210fedcba9876543210");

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
  const QString lText = t.FilesTableToXML(kRoot);
  EXPECT_EQ(lText, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<kelno_files>\r\n"
                                  "\r\n<file>\r\n  <filename>a.jpg</filename>\r\n  <md5sum>") + kMD5a +
                     QStringLiteral("</md5sum>\r\n</file>\r\n"
                                    "\r\n<file>\r\n  <filename>sub\\R&amp;D &lt;1&gt;.jpg</filename>\r\n  <md5sum>") +
                     kMD5b + QStringLiteral("</md5sum>\r\n</file>\r\n\r\n</kelno_files>"));

  // Read into a table that knows one of the files: it gets the digest, the
  // other is a file to delete from the server.
  TPublishFilesTable r;
  r.AddPublishFile(kRoot + QStringLiteral("/a.jpg"), 10, QString(), false);
  r.LogXMLToFilesTable(lText, kRoot);
  EXPECT_EQ(r.GetFileCount(), 2);
  EXPECT_EQ(r.GetRow(kRoot + QStringLiteral("/a.jpg")).RemoteMD5, kMD5a);
  EXPECT_FALSE(r.GetRow(kRoot + QStringLiteral("/a.jpg")).DeleteFromServer);
  const TPublishFileRow b = r.GetRow(kRoot + QStringLiteral("/sub/R&D <1>.jpg"));
  EXPECT_TRUE(b.Found && b.DeleteFromServer);
  EXPECT_EQ(b.RemoteMD5, kMD5b);
  EXPECT_THROW(r.SetRemoteMD5sum(kRoot + QStringLiteral("/none"), kMD5a), std::logic_error);
}

TEST_F(PublishFileLog, DropsNamesThatLeaveTheFolderAndRefusesNonLogs)
{
  const QString lXml = QStringLiteral(
    "<kelno_files><file><filename>..\\x</filename><md5sum>1</md5sum></file>"
    "<file><filename>/etc/passwd</filename><md5sum>2</md5sum></file>"
    "<file><filename>C:\\boot.ini</filename><md5sum>3</md5sum></file>"
    "<file><filename></filename><md5sum>4</md5sum></file>"
    "<file><filename>a\\..\\..\\y</filename><md5sum>5</md5sum></file>"
    "<file><filename>ok/x..y.jpg</filename><md5sum>6</md5sum></file></kelno_files>");
  TPublishFilesTable t;
  QStringList lDropped;
  t.LogXMLToFilesTable(lXml, kRoot, [&](const QString &aName) { lDropped << aName; });
  EXPECT_EQ(lDropped.size(), 5);
  EXPECT_EQ(t.GetFileCount(), 1);
  EXPECT_EQ(t.GetRow(kRoot + QStringLiteral("/ok/x..y.jpg")).RemoteMD5, QStringLiteral("6"));
  for (const QString &lBad : {QString(), QStringLiteral("not xml"), QStringLiteral("<kelno_files><file>")})
    EXPECT_THROW(t.LogXMLToFilesTable(lBad, kRoot), std::runtime_error) << lBad.toStdString();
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
  QString lText;
  EXPECT_FALSE(DownloadRemoteLog(c, lText));  // none yet

  const QString lLog = QStringLiteral("<kelno_files>\r\n\r\n<file>\r\n  <filename>\u00e9t\u00e9.jpg</filename>\r\n"
                                      "  <md5sum>1</md5sum>\r\n</file>\r\n</kelno_files>");
  UploadRemoteLog(c, QStringLiteral("old"));
  UploadRemoteLog(c, lLog);  // replaces the old one, though the server will not rename over it
  ASSERT_TRUE(DownloadRemoteLog(c, lText));
  EXPECT_EQ(lText, lLog);
  EXPECT_TRUE(lServer.Commands().contains(QStringLiteral("DELE kelno_files.zxml")));
  QProcess lList;
  lList.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(KELNO_TEST_DATA "/list_zip.py"),
                                                   lServer.Root() + QStringLiteral("/kelno_files.zxml")});
  ASSERT_TRUE(lList.waitForFinished(10000));
  const QByteArray lBytes = QByteArray("\xEF\xBB\xBF") + lLog.toUtf8();
  EXPECT_EQ(lList.readAllStandardOutput().trimmed(),
            QByteArray("kelno_files.zxml ") + QByteArray::number(lBytes.size()) + ' ' +
              QCryptographicHash::hash(lBytes, QCryptographicHash::Md5).toHex());
  EXPECT_FALSE(QFileInfo::exists(lServer.Root() + QStringLiteral("/kelno_files.zxml.upload")));

  for (const QStringList &lEntries : {QStringList{"file", "a", "1", "file", "b", "2"}, QStringList{}}) {
    QProcess lMake;
    lMake.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(KELNO_TEST_DATA "/make_zip.py"),
                                                                lServer.Root() + QStringLiteral("/kelno_files.zxml")} +
                                                      lEntries);
    ASSERT_TRUE(lMake.waitForFinished(10000));
    EXPECT_FALSE(DownloadRemoteLog(c, lText));
  }
  lServerOwner.reset();
  EXPECT_THROW(DownloadRemoteLog(c, lText), EFtpError);  // the line dropped: no "no log"
}

} // namespace
