#pragma once
// The comparison table PublishFiles (a private temporary database) and the
// remote file log: one zipped XML file in the remote root that lists every
// published file with the MD5 of the bytes uploaded.

#include "database/sqlcall/SQLiteCall.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class TFtpClient;

struct TPublishFileRow {
  QString FullFilename;
  QString LocalMD5;
  QString RemoteMD5;
  bool LocalExists = false;
  bool Deleted = false;
  bool DeleteFromServer = false;
  int64_t Size = 0;
  bool Found = false;  // the row exists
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
  QString FilesTableToXML(const QString &aLocalRoot);
  // Merges a log text. Names that are empty, absolute or climb out of the
  // root are dropped and told to aDropped. Raises on a text that is no log.
  void LogXMLToFilesTable(const QString &aXMLText, const QString &aLocalRoot,
                          const std::function<void(const QString &)> &aDropped = {});

  TSQLiteDatabase &Database() { return fDb; }

private:
  TSQLiteDatabase fDb;
};

// Reads the log from the client's current folder. False when the server has
// none (reply 550) or it is no archive of one file; other failures raise.
bool DownloadRemoteLog(TFtpClient &aFTP, QString &aText);

// Puts the log into the client's current folder: sent under a temporary
// name, renamed over the old one (deleted first where the server refuses),
// then read back and compared. Raises when any step fails.
void UploadRemoteLog(TFtpClient &aFTP, const QString &aText);
