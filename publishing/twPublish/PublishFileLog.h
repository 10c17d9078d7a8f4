#pragma once
// The comparison table PublishFiles (a private temporary database) and the
// remote file log: one zipped XML file in the remote root that lists every
// published file with the MD5 of the bytes uploaded.

#include "database/sqlcall/SQLiteCall.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QIODevice;
class QXmlStreamReader;
class TFtpClient;
class TZipEntryStream;
class TZipReader;

struct TPublishFileRow {
  QString FullFilename;
  QString LocalMD5;
  QString RemoteMD5;
  bool LocalExists = false;
  bool Deleted = false;
  bool DeleteFromServer = false;
  int64_t Size = 0;
  bool Found = false; // the row exists
};

class TPublishFilesTable {
public:
  TPublishFilesTable();

  // Adds or replaces a row; the local digest is computed when the file exists.
  void AddPublishFile(const QString &aFullFileName, int64_t aFileSize, const QString &aRemoteMD5Sum,
                      bool aDeleteFromServer);
  void ClearFiles();
  // -1 when the count cannot be read.
  int GetFileCount();
  bool FileInDB(const QString &aFullFilename);
  void SetRemoteMD5sum(const QString &aFullFileName, const QString &aMD5sum);
  void MarkAsDeletedInMemTable(const QString &aFullFileName);
  void MarkAllUpToDate();
  // True when a row went.
  bool DeleteFile(const QString &aFullFileName);
  // Name and size of every row, in the table's order.
  std::vector<TPublishFileRow> ListFiles();
  TPublishFileRow GetRow(const QString &aFullFileName);

  // The log text of every row not deleted, names relative to aLocalRoot.
  // A name with a control character is left out: the log could not hold it.
  QString FilesTableToXML(const QString &aLocalRoot);
  // The most entries a log is read for. A gallery makes a few files of each
  // picture, so this is a gallery of some 25,000 pictures or more in one
  // place; a log that lists more comes from a broken or hostile server, and
  // reading all of it (each entry a row, each row a delete) held a publish
  // for minutes.
  static constexpr int kMaxLogEntries = 100000;

  // Merges a log text, from a string or read piece by piece. Names that are
  // empty, absolute, climb out of the root or hold a control character are
  // dropped and told to aDropped, each once, with the reason. Raises
  // ERemoteLogInvalid on a text that is no log, and then changes nothing.
  // A log of more than kMaxLogEntries entries is cut there: its first
  // entries give the digests of files the table holds, and none of its
  // files becomes a row to delete. True when the log was cut.
  // Of the files only the log names (full names), aShown gives those the
  // server holds: the others become no rows. Without it, all do.
  using TDroppedEntry = std::function<void(const QString &aName, const QString &aReason)>;
  using TServerShows = std::function<QSet<QString>(const QStringList &aFullNames)>;
  bool LogXMLToFilesTable(const QString &aXMLText, const QString &aLocalRoot, const TDroppedEntry &aDropped = {},
                          const TServerShows &aShown = {});
  bool LogXMLToFilesTable(QIODevice &aXMLText, const QString &aLocalRoot, const TDroppedEntry &aDropped = {},
                          const TServerShows &aShown = {});

  // The table's files the last merged log named, with a digest or without.
  const QSet<QString> &LoggedFiles() const { return fLogged; }
  void ForgetLoggedFiles() { fLogged.clear(); }

  TSQLiteDatabase &Database() { return fDb; }

private:
  bool MergeLog(QXmlStreamReader &aXml, const QString &aLocalRoot, const TDroppedEntry &aDropped,
                const TServerShows &aShown);

  TSQLiteDatabase fDb;
  QSet<QString> fLogged;
};

// A log that is no log: no archive of one file, empty, not XML, cut off,
// holding characters XML cannot hold, or with another first element. The
// message is the reason, as it follows "cannot be read: ".
class ERemoteLogInvalid : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A server log larger than TRemoteLogFile allows.
class ERemoteLogTooLarge : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The server's log: the archive (at most kMaxArchiveSize) is kept in memory
// and its text is read from it piece by piece, never whole, so a zip bomb
// costs neither memory nor disk, and a kill leaves no copy behind.
class TRemoteLogFile {
public:
  // Room for kMaxLogEntries entries of long names (some 1,300 bytes each);
  // a log's text zips to less than a quarter.
  static constexpr qint64 kMaxTextSize = qint64(128) << 20;
  static constexpr qint64 kMaxArchiveSize = qint64(32) << 20;
  // The longest name or text between two marks of markup ("<", ">").
  static constexpr qint64 kMaxRunSize = qint64(1) << 20;

  TRemoteLogFile();
  ~TRemoteLogFile();

  // Reads the log from the client's current folder. False when the server
  // has none (reply 550). A damaged log (no archive of one file, a text that
  // cannot be unzipped or is empty) raises ERemoteLogInvalid; an archive
  // above kMaxArchiveSize, a text that declares or holds more than
  // kMaxTextSize or a run above kMaxRunSize raises ERemoteLogTooLarge; other
  // failures raise.
  bool Download(TFtpClient &aFTP);
  // Of the text without its byte-order mark (as MD5SumFromString of it).
  QString MD5() const { return fMD5; }
  // The text from its start; valid while this object lives.
  std::unique_ptr<QIODevice> Open() const;

private:
  // Sets the digest; false when the text cannot be read.
  bool Digest(TZipEntryStream &aText);

  std::unique_ptr<TZipReader> fReader;
  size_t fEntry = 0;
  QString fMD5;
  bool fEmpty = true;
};

struct TServerHabits;

// Puts the log into the client's current folder in place, as every file
// goes up (UploadInPlace, with what the publish learnt of the server and
// aOnWarning), then reads it back and compares. Raises when any step fails.
void UploadRemoteLog(TFtpClient &aFTP, const QString &aText, TServerHabits *aHabits = nullptr,
                     const std::function<void(const QString &aWarning)> &aOnWarning = {});
