#pragma once
// A file written to a temporary name beside it and renamed into place, which
// tells why it could not be written.
//
// Qt 6.4 loses the system's reason on a nearly full disk: a write that fits
// only in part comes back short with no error set, and the next one fails as
// "Unknown error". So the file is written unbuffered and the rest of a short
// write is tried at once, which makes the system say why (for instance "No
// space left on device"); that reason stays the file's error text, also after
// CommitSaveFile gave up.
//
// The rename alone already keeps a cut file from ever standing under the
// final name. Waiting for the disk as well is for what cannot be made again:
// the user's own files, databases, settings. Output that the next run makes
// anew (a gallery's pages and pictures) skips that wait; the run flushes its
// target once at the end (SyncFileSystemOf).

#include "platform/SaveSync.h"

#include <QFile>

class TSaveFile : public QFile {
public:
  explicit TSaveFile(const QString &aFileName, TSaveSync aSync = ssSync);
  // Without a successful CommitSaveFile the temporary file goes and the
  // target stays as it was.
  ~TSaveFile() override;
  TSaveFile(const TSaveFile &) = delete;
  TSaveFile &operator=(const TSaveFile &) = delete;
  // Write only, always unbuffered, whatever else aMode says.
  bool open(OpenMode aMode) override;

protected:
  qint64 writeData(const char *aData, qint64 aLength) override;

private:
  friend bool CommitSaveFile(TSaveFile &aFile);
  void Discard();
  QString fTarget, fTemporary;
  TSaveSync fSync;
  QString fReason; // of the first failed write
};

// Renames the file into place only when every byte was written (and, with
// ssSync, reached the disk); otherwise removes the temporary file and keeps
// the reason in errorString().
bool CommitSaveFile(TSaveFile &aFile);

// Writes back everything of the file system that holds aPath (one call for a
// whole run's output). False when the system refused.
bool SyncFileSystemOf(const QString &aPath);
