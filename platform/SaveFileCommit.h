#pragma once
// A file written to a temporary name and renamed into place, which tells
// why it could not be written.
//
// Qt 6.4 loses the system's reason on a nearly full disk: a write that fits
// only in part comes back short with no error set, and the next one fails as
// "Unknown error". So the file is written unbuffered and the rest of a short
// write is tried at once, which makes the system say why (for instance "No
// space left on device"); that reason stays the file's error text, also after
// CommitSaveFile gave up.

#include <QSaveFile>

class TSaveFile : public QSaveFile {
public:
  using QSaveFile::QSaveFile;
  // Always unbuffered, whatever aMode says.
  bool open(OpenMode aMode) override;

protected:
  qint64 writeData(const char *aData, qint64 aLength) override;

private:
  friend bool CommitSaveFile(TSaveFile &aFile);
  QString fReason; // of the first failed write
};

// Renames the file into place only when every byte reached the disk (Qt's own
// commit renames it even when its final flush failed, which would replace the
// original with a cut or empty file); otherwise removes the temporary file
// and keeps the reason in errorString().
bool CommitSaveFile(TSaveFile &aFile);
