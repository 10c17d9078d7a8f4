#include "platform/SaveFileCommit.h"

bool TSaveFile::open(OpenMode aMode)
{
  return QSaveFile::open(aMode | QIODevice::Unbuffered);
}

qint64 TSaveFile::writeData(const char *aData, qint64 aLength)
{
  qint64 lDone = 0;
  while (lDone < aLength) {
    const qint64 lWritten = QSaveFile::writeData(aData + lDone, aLength - lDone);
    if (lWritten <= 0) {
      if (fReason.isEmpty())
        fReason = errorString();
      return -1;
    }
    lDone += lWritten;
  }
  return lDone;
}

bool CommitSaveFile(TSaveFile &aFile)
{
  if (!aFile.isOpen())
    return false;
  if (aFile.fReason.isEmpty() && !aFile.flush())
    aFile.fReason = aFile.errorString();
  if (aFile.fReason.isEmpty())
    return aFile.commit();
  aFile.cancelWriting();
  aFile.commit(); // only removes the temporary file
  aFile.setErrorString(aFile.fReason);
  return false;
}
