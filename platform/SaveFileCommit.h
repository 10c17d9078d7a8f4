#pragma once
// Commits a QSaveFile only when every buffered byte reached the disk. Qt's
// own commit renames the temporary file into place even when its final
// flush failed (a full disk), which would replace the original with a cut
// or empty file.

#include <QSaveFile>

inline bool CommitSaveFile(QSaveFile &aFile)
{
  if (!aFile.flush()) {
    aFile.cancelWriting();
    return false;
  }
  return aFile.commit();
}
