#include "publishing/twPublish/PublishFileLog.h"
#include "platform/SaveFileCommit.h"

#include "core/KelnoDigestZip.h"
#include "database/SQLiteQt.h"
#include "platform/FtpClient.h"
#include "publishing/twPublish/PublishServices.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

const char kCreateTable[] =
  "CREATE TABLE IF NOT EXISTS PublishFiles (FullFilename TEXT PRIMARY KEY, FileKey TEXT, local_md5sum TEXT, "
  "remote_md5sum TEXT, LocalExists INTEGER DEFAULT 0, Deleted INTEGER DEFAULT 0, DeleteFromServer INTEGER DEFAULT 0, "
  "Size INTEGER DEFAULT 0)";

const QString kCRLF = QStringLiteral("\r\n");

// File names are text content: the markup characters are escaped.
QString XmlText(const QString &aText)
{
  QString s = aText;
  s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
  s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
  s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
  return s;
}

// A log name must stay inside the local root.
bool SafeLogName(const QString &aName)
{
  if (aName.isEmpty() || aName.startsWith(QLatin1Char('/')) ||
      (aName.size() > 1 && aName[1] == QLatin1Char(':')))
    return false;
  const QStringList lParts = aName.split(QLatin1Char('/'));
  for (const QString &p : lParts)
    if (p.isEmpty() || p == QLatin1String("..") || p == QLatin1String("."))
      return false;
  return true;
}

QString ReadChildText(QXmlStreamReader &aXml)
{
  return aXml.readElementText(QXmlStreamReader::IncludeChildElements);
}

QString Md5OfBytes(const QByteArray &aBytes)
{
  return QString::fromLatin1(QCryptographicHash::hash(aBytes, QCryptographicHash::Md5).toHex());
}

} // namespace

TPublishFilesTable::TPublishFilesTable()
{
  fDb.Open(std::string());
  fDb.ExecSQL(kCreateTable);
}

void TPublishFilesTable::AddPublishFile(const QString &aFullFileName, int64_t aFileSize, const QString &aRemoteMD5Sum,
                                        bool aDeleteFromServer)
{
  const QString lName = QString(aFullFileName).replace(QLatin1Char('\\'), QLatin1Char('/'));
  QString lLocal;
  bool lExists = QFileInfo(lName).isFile();
  if (lExists) {
    try {
      lLocal = MD5Sum(lName);
    } catch (const std::exception &) {
      lExists = false;  // unreadable: as good as missing
    }
  }
  AddParam(fDb, ":FileKey", MD5SumFromString(lName));
  AddParam(fDb, ":FullFilename", lName);
  AddParam(fDb, ":local_md5sum", lLocal);
  AddParam(fDb, ":remote_md5sum", aRemoteMD5Sum);
  fDb.AddParamInt(":LocalExists", lExists ? 1 : 0);
  fDb.AddParamInt(":DeleteFromServer", aDeleteFromServer ? 1 : 0);
  fDb.AddParamInt(":Size", aFileSize);
  fDb.ExecSQL("INSERT OR REPLACE INTO PublishFiles (FileKey, FullFilename, local_md5sum, remote_md5sum, LocalExists, "
              "DeleteFromServer, Size)  VALUES (:FileKey, :FullFilename, :local_md5sum, :remote_md5sum, :LocalExists, "
              ":DeleteFromServer, :Size)");
}

void TPublishFilesTable::ClearFiles()
{
  fDb.ExecSQL("DELETE FROM PublishFiles;");
}

int TPublishFilesTable::GetFileCount()
{
  return int(fDb.GetSingleInteger("SELECT COUNT(*) FROM PublishFiles;"));
}

bool TPublishFilesTable::FileInDB(const QString &aFullFilename)
{
  AddParam(fDb, ":FullFilename", aFullFilename);
  return fDb.GetSingleInteger("SELECT COUNT(*) FROM PublishFiles WHERE FullFilename=:FullFilename;") > 0;
}

void TPublishFilesTable::SetRemoteMD5sum(const QString &aFullFileName, const QString &aMD5sum)
{
  AddParam(fDb, ":md5sum", aMD5sum);
  AddParam(fDb, ":FullFilename", aFullFileName);
  fDb.ExecSQL("UPDATE PublishFiles SET remote_md5sum=:md5sum WHERE FullFilename=:FullFilename;");
  if (fDb.Changes() == 0)
    throw std::logic_error(
      QStringLiteral("Internal error: File \"%1\" not found in SetRemoteMD5sum.").arg(aFullFileName).toStdString());
}

void TPublishFilesTable::MarkAsDeletedInMemTable(const QString &aFullFileName)
{
  AddParam(fDb, ":FullFilename", aFullFileName);
  fDb.ExecSQL("UPDATE PublishFiles SET Deleted=1 WHERE FullFilename=:FullFilename;");
}

void TPublishFilesTable::MarkAllUpToDate()
{
  fDb.ExecSQL("UPDATE PublishFiles SET remote_md5sum=local_md5sum;");
}

bool TPublishFilesTable::DeleteFile(const QString &aFullFileName)
{
  AddParam(fDb, ":FullFilename", aFullFileName);
  fDb.ExecSQL("DELETE FROM PublishFiles WHERE FullFilename=:FullFilename;");
  return fDb.Changes() > 0;
}

std::vector<TPublishFileRow> TPublishFilesTable::ListFiles()
{
  std::vector<TPublishFileRow> lRows;
  for (TSQLiteQuery q = fDb.Query("SELECT FullFilename, Size From PublishFiles;"); !q.Eof(); q.Next()) {
    TPublishFileRow r;
    r.FullFilename = FieldText(q, 0);
    r.Size = q.FieldAsInt(1);
    r.Found = true;
    lRows.push_back(r);
  }
  return lRows;
}

TPublishFileRow TPublishFilesTable::GetRow(const QString &aFullFileName)
{
  TPublishFileRow r;
  AddParam(fDb, ":FullFilename", aFullFileName);
  TSQLiteQuery q = fDb.Query("SELECT DeleteFromServer, LocalExists, Local_md5sum, Remote_md5sum FROM PublishFiles "
                             "WHERE FullFilename=:FullFilename;");
  if (q.Eof())
    return r;
  r.FullFilename = aFullFileName;
  r.DeleteFromServer = q.FieldAsInt(0) == 1;
  r.LocalExists = q.FieldAsInt(1) == 1;
  r.LocalMD5 = FieldText(q, 2);
  r.RemoteMD5 = FieldText(q, 3);
  r.Found = true;
  return r;
}

QString TPublishFilesTable::FilesTableToXML(const QString &aLocalRoot)
{
  QString lText = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<") + PublishLogFile_FilesTag_ID +
                  QStringLiteral(">") + kCRLF;
  for (TSQLiteQuery q = fDb.Query("SELECT FullFilename, Deleted, remote_md5sum From PublishFiles;"); !q.Eof(); q.Next()) {
    if (q.FieldAsInt(1) == 1)
      continue;
    const QString lRelative = GetLocalRelativeFileLocation(FieldText(q, 0), aLocalRoot).replace(QLatin1Char('/'), QLatin1Char('\\'));
    lText += kCRLF + QStringLiteral("<file>") + kCRLF + QStringLiteral("  <filename>") + XmlText(lRelative) +
             QStringLiteral("</filename>") + kCRLF + QStringLiteral("  <md5sum>") + XmlText(FieldText(q, 2)) +
             QStringLiteral("</md5sum>") + kCRLF + QStringLiteral("</file>") + kCRLF;
  }
  return lText + kCRLF + QStringLiteral("</") + PublishLogFile_FilesTag_ID + QStringLiteral(">");
}

void TPublishFilesTable::LogXMLToFilesTable(const QString &aXMLText, const QString &aLocalRoot,
                                            const std::function<void(const QString &)> &aDropped)
{
  QXmlStreamReader lXml(aXMLText);
  if (!lXml.readNextStartElement()) {
    if (lXml.hasError() && lXml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
      throw std::runtime_error(QStringLiteral("Internal error: Invalid publish XML. ").append(lXml.errorString()).toStdString());
    throw std::runtime_error("Internal error: Invalid publish XML. XML contains no root node.");
  }
  if (lXml.name() != PublishLogFile_FilesTag_ID)
    return;
  TSQLiteTransaction lTransaction(fDb);
  while (lXml.readNextStartElement()) {
    if (lXml.name() != QLatin1String("file")) {
      lXml.skipCurrentElement();
      continue;
    }
    QString lName, lMD5;
    while (lXml.readNextStartElement()) {
      if (lXml.name() == QLatin1String("filename"))
        lName = ReadChildText(lXml);
      else if (lXml.name() == QLatin1String("md5sum"))
        lMD5 = ReadChildText(lXml).trimmed();
      else
        lXml.skipCurrentElement();
    }
    lName.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!SafeLogName(lName)) {
      if (aDropped)
        aDropped(lName);
      continue;
    }
    const QString lFull = aLocalRoot + QLatin1Char('/') + lName;
    if (FileInDB(lFull))
      SetRemoteMD5sum(lFull, lMD5);
    else
      AddPublishFile(lFull, 0, lMD5, true);
  }
  if (lXml.hasError())
    throw std::runtime_error(QStringLiteral("Internal error: Invalid publish XML. ").append(lXml.errorString()).toStdString());
  lTransaction.Commit();
}

bool DownloadRemoteLog(TFtpClient &aFTP, QString &aText)
{
  aText.clear();
  QByteArray lArchive;
  try {
    lArchive = aFTP.Get(PublishLogFileName);
  } catch (const EFtpError &e) {
    if (e.ReplyCode() == 550)
      return false;
    throw;
  }
  QTemporaryDir lDir;
  if (!lDir.isValid())
    throw std::runtime_error("Cannot make a temporary folder for the log file");
  const QString lZip = lDir.filePath(QStringLiteral("log.zip"));
  const QString lPlain = lDir.filePath(PublishLogFileName);
  QFile lFile(lZip);
  if (!lFile.open(QIODevice::WriteOnly) || lFile.write(lArchive) != lArchive.size())
    throw std::runtime_error("Cannot write the log file to the temporary folder");
  lFile.close();
  try {
    UnzipFile(lZip, lPlain);
  } catch (const std::exception &) {
    return false;
  }
  QFile lText(lPlain);
  if (!lText.open(QIODevice::ReadOnly))
    return false;
  QByteArray lBytes = lText.readAll();
  if (lBytes.startsWith("\xEF\xBB\xBF"))
    lBytes.remove(0, 3);
  aText = QString::fromUtf8(lBytes);
  return true;
}

void UploadRemoteLog(TFtpClient &aFTP, const QString &aText)
{
  QTemporaryDir lDir;
  if (!lDir.isValid())
    throw std::runtime_error("Cannot make a temporary folder for the log file");
  const QString lPlain = lDir.filePath(PublishLogFileName);
  TSaveFile lFile(lPlain);
  if (!lFile.open(QIODevice::WriteOnly) || lFile.write("\xEF\xBB\xBF") != 3 || lFile.write(aText.toUtf8()) < 0 ||
      !CommitSaveFile(lFile))
    throw std::runtime_error(QStringLiteral("Cannot write \"%1\"").arg(lPlain).toStdString());
  const QString lZip = lDir.filePath(QStringLiteral("log.zip"));
  ZipFile(lPlain, lZip);
  QFile lZipFile(lZip);
  if (!lZipFile.open(QIODevice::ReadOnly))
    throw std::runtime_error("Cannot read the zipped log file");
  const QByteArray lArchive = lZipFile.readAll();
  const QString lTemporary = PublishLogFileName + QStringLiteral(".upload");
  aFTP.PutData(lArchive, lTemporary);
  try {
    aFTP.Rename(lTemporary, PublishLogFileName);
  } catch (const EFtpError &e) {
    if (e.ReplyCode() / 100 != 5)
      throw;
    // Servers that never replace on rename.
    try {
      aFTP.Delete(PublishLogFileName);
    } catch (const EFtpError &d) {
      if (d.ReplyCode() != 550)
        throw;
    }
    aFTP.Rename(lTemporary, PublishLogFileName);
  }
  if (Md5OfBytes(aFTP.Get(PublishLogFileName)) != Md5OfBytes(lArchive))
    throw std::runtime_error("The log file read back from the server differs from the one sent.");
}
