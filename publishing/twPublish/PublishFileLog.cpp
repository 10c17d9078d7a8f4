/*
 * Keeps an SQLite table with one row per published file, holding its local and its remote MD5, and
 * turns that table into the zipped XML log on the server and back. The local files go in first
 * through AddPublishFile, since a logged name without a row is taken for a file the server alone
 * has. TRemoteLogFile then fetches and checks the log, and LogXMLToFilesTable merges its digests
 * into the rows. Once a run has updated the rows, FilesTableToXML writes them out and
 * UploadRemoteLog puts the result in place. A log that cannot be used raises ERemoteLogInvalid or
 * ERemoteLogTooLarge.
 */
#include "publishing/twPublish/PublishFileLog.h"

#include "core/KelnoDigestZip.h"
#include "database/SQLiteQt.h"
#include "platform/FtpClient.h"
#include "platform/ZipArchive.h"
#include "publishing/twPublish/PublishModule.h"
#include "publishing/twPublish/UploadInPlace.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>

namespace {

// FullFilename is the key, so adding a name a second time replaces its row instead of making a
// duplicate.
const char kCreateTable[] =
    "CREATE TABLE IF NOT EXISTS PublishFiles (FullFilename TEXT PRIMARY KEY, FileKey TEXT, local_md5sum TEXT, "
    "remote_md5sum TEXT, LocalExists INTEGER DEFAULT 0, Deleted INTEGER DEFAULT 0, DeleteFromServer INTEGER DEFAULT 0, "
    "Size INTEGER DEFAULT 0)";

const QString kCRLF = QStringLiteral("\r\n");

// The entries other programs read too: their names separate folders with
// "\" (or "/"). A name holding a "\" of its own goes into an entry of the
// second kind, which they pass over, with "/" as its only separator: read
// as a folder, "AC\DC.jpg" would name another file.
const QString kFileTag = QStringLiteral("file");
const QString kPosixFileTag = QStringLiteral("posixfile");

// File names are text content: the markup characters are escaped.
QString XmlText(const QString &aText)
{
  // The ampersand goes first: done last, it would escape the markers just written, and "<" would
  // end as "&amp;lt;".
  QString s = aText;
  s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
  s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
  s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
  return s;
}

// A line break cannot go into an FTP command, and most other control
// characters cannot go into the log's XML at all.
bool HasControlCharacter(const QString &aName)
{
  // The category also takes in tab, DEL and U+0080 to U+009F, not just line breaks.
  return std::any_of(aName.begin(), aName.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// Why a log name cannot be used; empty when it can.
QString LogNameFault(const QString &aName)
{
  if (aName.isEmpty())
    return QStringLiteral("the entry names no file");
  if (HasControlCharacter(aName))
    return QStringLiteral("the name holds a control character");
  // A leading "/" or a colon in second place, as in "C:/a.jpg", makes a path of its own instead of
  // one below the root.
  const auto lLeaves = [&] {
    if (aName.startsWith(QLatin1Char('/')) || (aName.size() > 1 && aName[1] == QLatin1Char(':')))
      return true;
    // A server that takes "\" for a separator would climb out by a ".."
    // between two of them, even in a name where "\" is a character here.
    const QStringList lParts = aName.split(QLatin1Char('/'));
    // An empty part comes from "a//b" or a trailing "/". Dots count only as a whole piece:
    // "a/..\b" is refused, "a..b.jpg" passes.
    return std::any_of(lParts.begin(), lParts.end(), [](const QString &p) {
      const QStringList lPieces = p.split(QLatin1Char('\\'));
      return p.isEmpty() || lPieces.contains(QStringLiteral("..")) || lPieces.contains(QStringLiteral("."));
    });
  };
  return lLeaves() ? QStringLiteral("the name leaves the folder") : QString();
}

std::string InvalidXml(const QXmlStreamReader &aXml)
{
  QString lError = aXml.errorString().trimmed();
  // The reader's message may end in a full stop; it is cut because the text below closes with its
  // own.
  if (lError.endsWith(QLatin1Char('.')))
    lError.chop(1);
  return QStringLiteral("it is no valid XML (line %1: %2).").arg(aXml.lineNumber()).arg(lError).toStdString();
}

QString ReadChildText(QXmlStreamReader &aXml)
{
  // Markup nested in the element adds its text instead of raising an error: "a<b>c</b>" reads as
  // "ac".
  return aXml.readElementText(QXmlStreamReader::IncludeChildElements);
}

[[noreturn]] void LogTooLarge(const QString &aWhy)
{
  throw ERemoteLogTooLarge((QStringLiteral("The remote file log is too large: ") + aWhy).toStdString());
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

// Hashes the file as it is on disk at this moment. A missing or unreadable file gets a row too,
// with LocalExists 0 and an empty local digest, which is how files found on the server alone are
// kept.
void TPublishFilesTable::AddPublishFile(const QString &aFullFileName, int64_t aFileSize, const QString &aRemoteMD5Sum,
                                        bool aDeleteFromServer)
{
  // "\" is a character of a name here, never a separator.
  const QString &lName = aFullFileName;
  QString lLocal;
  bool lExists = QFileInfo(lName).isFile();
  if (lExists) {
    try {
      lLocal = MD5Sum(lName);
    } catch (const std::exception &) {
      lExists = false; // unreadable: as good as missing
    }
  }
  AddParam(fDb, ":FileKey", MD5SumFromString(lName));
  AddParam(fDb, ":FullFilename", lName);
  AddParam(fDb, ":local_md5sum", lLocal);
  AddParam(fDb, ":remote_md5sum", aRemoteMD5Sum);
  fDb.AddParamInt(":LocalExists", lExists ? 1 : 0);
  fDb.AddParamInt(":DeleteFromServer", aDeleteFromServer ? 1 : 0);
  fDb.AddParamInt(":Size", aFileSize);
  // Deleted is not among the columns, so replacing a row marked as deleted sets it back to 0 and
  // the file is logged again.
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

// The name must match exactly, upper and lower case included, as the column has SQLite's default
// collation.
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
  // SQLite counts the rows matched, even where the value stays the same, so 0 means the name has
  // no row. Callers must add or look up the file first.
  if (fDb.Changes() == 0)
    throw std::logic_error(
        QStringLiteral("Internal error: File \"%1\" not found in SetRemoteMD5sum.").arg(aFullFileName).toStdString());
}

// The row stays and still shows in ListFiles and GetFileCount; FilesTableToXML passes over it, so
// the next log no longer names the file. A name without a row changes nothing.
void TPublishFilesTable::MarkAsDeletedInMemTable(const QString &aFullFileName)
{
  AddParam(fDb, ":FullFilename", aFullFileName);
  fDb.ExecSQL("UPDATE PublishFiles SET Deleted=1 WHERE FullFilename=:FullFilename;");
}

// Nothing is sent: the next log simply claims the local digests as the server's. A row without a
// local digest ends with an empty remote one.
void TPublishFilesTable::MarkAllUpToDate()
{
  fDb.ExecSQL("UPDATE PublishFiles SET remote_md5sum=local_md5sum;");
}

// Forgets the row altogether, unlike MarkAsDeletedInMemTable, and leaves the file itself alone.
// False means there was no such row.
bool TPublishFilesTable::DeleteFile(const QString &aFullFileName)
{
  AddParam(fDb, ":FullFilename", aFullFileName);
  fDb.ExecSQL("DELETE FROM PublishFiles WHERE FullFilename=:FullFilename;");
  return fDb.Changes() > 0;
}

// Fills in just the name and the size; digests and flags have to come from GetRow. Rows marked as
// deleted are included.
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

// Size is not read here. For a name without a row, Found is not set, so callers test it before
// using the rest.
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

// Writes the remote digest, not the local one, so a file whose upload failed keeps its old digest
// in the log and still differs at the next comparison. PutLogFile skips the upload when the MD5 of
// this text equals that of the log on the server, so any change to the layout, even a blank line,
// sends the log again.
QString TPublishFilesTable::FilesTableToXML(const QString &aLocalRoot)
{
  QString lText = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<") + PublishLogFile_FilesTag_ID
                  + QStringLiteral(">") + kCRLF;
  for (TSQLiteQuery q = fDb.Query("SELECT FullFilename, Deleted, remote_md5sum From PublishFiles;"); !q.Eof();
       q.Next()) {
    if (q.FieldAsInt(1) == 1)
      continue;
    QString lRelative = GetLocalRelativeFileLocation(FieldText(q, 0), aLocalRoot);
    // A log it could not read back would stop every later publish.
    if (HasControlCharacter(lRelative))
      continue;
    // "sub/a.jpg" is written as "sub\a.jpg" in a plain entry, while "sub/AC\DC.jpg" goes unchanged
    // into the second kind. MergeLog reverses this by the tag alone.
    const bool lPosix = lRelative.contains(QLatin1Char('\\'));
    const QString &lTag = lPosix ? kPosixFileTag : kFileTag;
    if (!lPosix)
      lRelative.replace(QLatin1Char('/'), QLatin1Char('\\'));
    lText += kCRLF + QLatin1Char('<') + lTag + QLatin1Char('>') + kCRLF + QStringLiteral("  <filename>")
             + XmlText(lRelative) + QStringLiteral("</filename>") + kCRLF + QStringLiteral("  <md5sum>")
             + XmlText(FieldText(q, 2)) + QStringLiteral("</md5sum>") + kCRLF + QStringLiteral("</") + lTag
             + QLatin1Char('>') + kCRLF;
  }
  return lText + kCRLF + QStringLiteral("</") + PublishLogFile_FilesTag_ID + QStringLiteral(">");
}

bool TPublishFilesTable::LogXMLToFilesTable(const QString &aXMLText, const QString &aLocalRoot,
                                            const TDroppedEntry &aDropped, const TServerShows &aShown)
{
  QXmlStreamReader lXml(aXMLText);
  return MergeLog(lXml, aLocalRoot, aDropped, aShown);
}

bool TPublishFilesTable::LogXMLToFilesTable(QIODevice &aXMLText, const QString &aLocalRoot,
                                            const TDroppedEntry &aDropped, const TServerShows &aShown)
{
  // The reader pulls from the device as the merge goes on, so the unzipped text need not be in
  // memory as a whole.
  QXmlStreamReader lXml(&aXMLText);
  return MergeLog(lXml, aLocalRoot, aDropped, aShown);
}

// Returns true when the log was cut at kMaxLogEntries: the digests read so far are kept, but no
// file is marked for deletion. The commit comes after the last check, so a log refused halfway
// never reaches it.
bool TPublishFilesTable::MergeLog(QXmlStreamReader &aXml, const QString &aLocalRoot, const TDroppedEntry &aDropped,
                                  const TServerShows &aShown)
{
  if (!aXml.readNextStartElement()) {
    // A text that ends before its first element also counts as a reader error; it gets the plainer
    // message below.
    if (aXml.hasError() && aXml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
      throw ERemoteLogInvalid(InvalidXml(aXml));
    throw ERemoteLogInvalid("it holds no XML element.");
  }
  if (aXml.name() != PublishLogFile_FilesTag_ID)
    throw ERemoteLogInvalid(QStringLiteral("its first element is <%1>, not <%2>.")
                                .arg(aXml.name().toString().left(100), PublishLogFile_FilesTag_ID)
                                .toStdString());
  TSQLiteTransaction lTransaction(fDb);
  fLogged.clear();
  // The table holds the local files, a log may name a hundred thousand: one
  // look-up each in memory, not a query.
  QSet<QString> lInTable;
  for (const TPublishFileRow &r : ListFiles())
    lInTable.insert(r.FullFilename);
  QSet<QString> lDropped;
  // Files only the server has become rows to delete once the whole log is
  // read: a log cut short deletes nothing on its word.
  std::vector<std::pair<QString, QString>> lServerOnly;
  // Index into lServerOnly by name. A file logged twice keeps its one place and takes the later
  // digest, as a repeated SetRemoteMD5sum does for local files.
  QHash<QString, size_t> lServerOnlyAt;
  int lEntries = 0;
  bool lCut = false;
  while (aXml.readNextStartElement()) {
    const bool lPosix = aXml.name() == kPosixFileTag;
    if (!lPosix && aXml.name() != kFileTag) {
      aXml.skipCurrentElement();
      continue;
    }
    // Tested before counting, so a log of exactly kMaxLogEntries entries is read whole and one
    // more cuts it. Entries refused for their name count as well.
    if (lEntries == kMaxLogEntries) {
      lCut = true;
      break;
    }
    ++lEntries;
    QString lName, lMD5;
    // The children may come in either order. Without a filename the name stays empty, and
    // LogNameFault refuses the entry.
    while (aXml.readNextStartElement()) {
      if (aXml.name() == QLatin1String("filename"))
        lName = ReadChildText(aXml);
      else if (aXml.name() == QLatin1String("md5sum"))
        lMD5 = ReadChildText(aXml).trimmed();
      else
        aXml.skipCurrentElement();
    }
    // A log cut off or garbled inside an entry is refused as a whole below;
    // the half-read entry says nothing of its own.
    if (aXml.hasError())
      break;
    // Has to come before the look-up: the table holds "sub/a.jpg", the plain entry "sub\a.jpg".
    if (!lPosix)
      lName.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString lFault = LogNameFault(lName);
    if (!lFault.isEmpty()) {
      // A bad name repeated in the log is told once.
      if (aDropped && !lDropped.contains(lName))
        aDropped(lName, lFault);
      lDropped.insert(lName);
      continue;
    }
    // The root must be spelled as in the rows' names and have no slash at its end. Otherwise the
    // look-up misses, and a local file would be listed for deletion from the server.
    const QString lFull = aLocalRoot + QLatin1Char('/') + lName;
    if (lInTable.contains(lFull)) {
      SetRemoteMD5sum(lFull, lMD5);
      fLogged.insert(lFull);
    } else if (const auto lAt = lServerOnlyAt.constFind(lFull); lAt != lServerOnlyAt.cend()) {
      lServerOnly[*lAt].second = lMD5;
    } else {
      lServerOnlyAt.insert(lFull, lServerOnly.size());
      lServerOnly.emplace_back(lFull, lMD5);
    }
  }
  // The loop ends alike at the closing tag and at an error. This test must stay ahead of the rows
  // added below, or a truncated log would schedule deletions.
  if (aXml.hasError())
    throw ERemoteLogInvalid(InvalidXml(aXml));
  if (!lCut) {
    QSet<QString> lShown;
    if (aShown) {
      QStringList lNames;
      for (const auto &lEntry : lServerOnly)
        lNames << lEntry.first;
      lShown = aShown(lNames);
    }
    // Without a callback the log's word is enough. With one, a name it does not return gets no
    // row, so it also drops out of the next log.
    for (const auto &[lFull, lMD5] : lServerOnly)
      if (!aShown || lShown.contains(lFull))
        AddPublishFile(lFull, 0, lMD5, true);
  }
  lTransaction.Commit();
  return lCut;
}

TRemoteLogFile::TRemoteLogFile() = default;
TRemoteLogFile::~TRemoteLogFile() = default;

bool TRemoteLogFile::Download(TFtpClient &aFTP)
{
  // Cleared first, so that after a failed download Open raises an error instead of giving out the
  // log of an earlier one.
  fReader.reset();
  fMD5.clear();
  fEmpty = true;
  QByteArray lArchive;
  try {
    lArchive = aFTP.Get(PublishLogFileName, kMaxArchiveSize);
  } catch (const EFtpTooLarge &) {
    LogTooLarge(QStringLiteral("its archive is larger than %1 MB.").arg(kMaxArchiveSize >> 20));
  } catch (const EFtpError &e) {
    // 550 is the FTP reply for a file that is not available and is taken as "no log yet"; other
    // failures go on to the caller.
    if (e.ReplyCode() == 550)
      return false;
    throw;
  }
  std::unique_ptr<TZipReader> lReader;
  try {
    // Read where it is: a kill leaves no copy of the log behind.
    lReader = std::make_unique<TZipReader>(lArchive, PublishLogFileName);
  } catch (const std::exception &) {
    throw ERemoteLogInvalid("it is not a zip archive that can be read.");
  }
  const auto &lEntries = lReader->Entries();
  const auto lIsFile = [](const TZipEntry &aEntry) { return !aEntry.IsDirectory; };
  const auto lFiles = std::count_if(lEntries.begin(), lEntries.end(), lIsFile);
  if (lFiles != 1)
    throw ERemoteLogInvalid(QStringLiteral("its archive holds %1 files, not one.").arg(lFiles).toStdString());
  // The index counts folder entries too, since OpenEntry takes a position among all entries: with
  // a folder at 0 and the log at 1, this is 1.
  const size_t lEntry = size_t(std::find_if(lEntries.begin(), lEntries.end(), lIsFile) - lEntries.begin());
  try {
    if (!Digest(*lReader->OpenEntry(lEntry, kMaxTextSize)))
      throw ERemoteLogInvalid("its text cannot be unzipped.");
  } catch (const EZipTooLarge &) {
    LogTooLarge(QStringLiteral("it unzips to more than %1 MB.").arg(kMaxTextSize >> 20));
  }
  if (fEmpty)
    throw ERemoteLogInvalid("it is empty.");
  // Kept only after every check has passed, so a reader held here means a log that Open can
  // deliver.
  fReader = std::move(lReader);
  fEntry = lEntry;
  return true;
}

// Reads the whole text once, which also finds an entry holding more than it
// declares before anything is merged.
bool TRemoteLogFile::Digest(TZipEntryStream &aText)
{
  QCryptographicHash lHash(QCryptographicHash::Md5);
  QByteArray lHead; // the first bytes, until the byte-order mark is decided
  bool lDecided = false;
  qint64 lSize = 0;
  // The mark is left out of the hash because UploadRemoteLog adds it to a text that was hashed
  // without it; counted in, an unchanged log would look changed to PutLogFile.
  const auto lDecide = [&] {
    if (lHead.startsWith("\xEF\xBB\xBF"))
      lHead.remove(0, 3);
    lHash.addData(lHead);
    lSize += lHead.size();
    lDecided = true;
  };
  // The XML reader keeps a name or a text whole: one without end would cost
  // as much memory as the whole log.
  qint64 lRun = 0;
  QByteArray lChunk(1 << 16, Qt::Uninitialized);
  for (;;) {
    const qint64 n = aText.read(lChunk.data(), lChunk.size());
    // A negative read means either the size limit or damaged data; the first is reported as too
    // large, the second as a text that cannot be unzipped.
    if (n < 0 && aText.LimitPassed())
      throw EZipTooLarge(aText.errorString().toStdString());
    if (n < 0)
      return false;
    if (n == 0)
      break;
    for (qint64 i = 0; i < n; ++i) {
      // Counts the bytes since the last "<" or ">". The count carries over from chunk to chunk, so
      // a long run is found wherever the reads happen to split it.
      lRun = lChunk[i] == '<' || lChunk[i] == '>' ? 0 : lRun + 1;
      if (lRun > kMaxRunSize)
        LogTooLarge(QStringLiteral("it holds a name or text longer than %1 MB.").arg(kMaxRunSize >> 20));
    }
    if (lDecided) {
      lHash.addData(QByteArrayView(lChunk.constData(), n));
      lSize += n;
    } else if (lHead.append(lChunk.constData(), n).size() >= 3) {
      lDecide();
    }
  }
  // A text of fewer than three bytes ends undecided and is hashed here. A text of nothing but the
  // mark comes to size 0 and counts as empty.
  if (!lDecided)
    lDecide();
  fEmpty = lSize == 0;
  fMD5 = QString::fromLatin1(lHash.result().toHex());
  return true;
}

// Each call opens the entry anew from its start, as Digest has already used up a stream of its
// own. Download must have returned true before.
std::unique_ptr<QIODevice> TRemoteLogFile::Open() const
{
  if (!fReader)
    throw std::logic_error("Internal error: no remote log downloaded.");
  return fReader->OpenEntry(fEntry, kMaxTextSize);
}

// Without aHabits, what is learnt about the server is dropped on return.
void UploadRemoteLog(TFtpClient &aFTP, const QString &aText, TServerHabits *aHabits,
                     const std::function<void(const QString &aWarning)> &aOnWarning)
{
  const QByteArray lArchive = ZipSingleEntry("\xEF\xBB\xBF" + aText.toUtf8(), PublishLogFileName);
  TServerHabits lHabits;
  UploadInPlace(
      aFTP, PublishLogFileName,
      [&](const QString &aTemporary) { return aFTP.PutData(lArchive, aTemporary, PublishLogFileName); },
      aHabits ? *aHabits : lHabits, aOnWarning);
  // Compares the zipped bytes, so a change made in transfer is noticed. PutLogFile records the new
  // MD5 only after this returns, so on a mismatch the next call does not take the log for
  // unchanged because of this upload.
  if (Md5OfBytes(aFTP.Get(PublishLogFileName)) != Md5OfBytes(lArchive))
    throw std::runtime_error("The log file read back from the server differs from the one sent.");
}
