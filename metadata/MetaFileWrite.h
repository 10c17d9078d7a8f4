#pragma once
// How the metadata writers change a user's picture: the new content goes to a
// temporary file in the same folder and is renamed over the original, so a
// failure at any point leaves the original byte for byte as it was.

#include <QByteArray>
#include <QString>
#include <ctime>

// Remembers a file's access and modification times to put them back after a
// rewrite, to the nanosecond.
class TFileTimeKeeper {
public:
  explicit TFileTimeKeeper(const QString &aFileName);
  bool Restore() const;

private:
  QString fFileName;
  bool fValid = false;
  timespec fTimes[2] = {};
};

// True when this account may not replace the file: the question every
// writer of ours asks before a file is replaced (ReplaceRefusal,
// platform/SaveFileCommit.h), so root may write a file of mode 444 and no
// other account may write another's file that it has no write bit for.
bool IsReadOnlyFile(const QString &aFileName);

// The whole file; throws EExifError when it cannot be read.
QByteArray ReadWholeFile(const QString &aFileName);

// Replaces the file's content with aData (temporary file and rename), then
// puts its modification time back unless aUpdateFileModifiedTime. Throws
// EExifError when writing fails; the original is then unchanged.
void SaveFileSafely(const QString &aFileName, const QByteArray &aData, bool aUpdateFileModifiedTime);
