/*
 * Reads whole files and replaces their content through TSaveFile, turning a failure to open, read,
 * write or commit into an EExifError with the quoted name and the file's error text.
 * SaveFileSafely notes the old times first and puts them back after the commit when asked to.
 */
#include "metadata/MetaFileWrite.h"
#include "platform/SaveFileCommit.h"

#include "metadata/TwExifDefs.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>

static std::string Quoted(const QString &aFileName)
{
  return ("\"" + aFileName + "\"").toStdString();
}

TFileTimeKeeper::TFileTimeKeeper(const QString &aFileName) : fFileName(aFileName)
{
  struct stat st {};
  // When stat fails, fValid stays false and Restore returns false without touching the file.
  fValid = ::stat(QFile::encodeName(aFileName).constData(), &st) == 0;
  if (fValid) {
    fTimes[0] = st.st_atim;
    fTimes[1] = st.st_mtim;
  }
}

bool TFileTimeKeeper::Restore() const
{
  return fValid && ::utimensat(AT_FDCWD, QFile::encodeName(fFileName).constData(), fTimes, 0) == 0;
}

bool IsReadOnlyFile(const QString &aFileName)
{
  return !ReplaceRefusal(aFileName).isEmpty();
}

QByteArray ReadWholeFile(const QString &aFileName)
{
  QFile file(aFileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EExifError("Unable to open file " + Quoted(aFileName) + ": " + file.errorString().toStdString());
  QByteArray data = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw EExifError("Unable to read file " + Quoted(aFileName) + ": " + file.errorString().toStdString());
  return data;
}

void SaveFileSafely(const QString &aFileName, const QByteArray &aData, bool aUpdateFileModifiedTime)
{
  // Taken before the commit, because afterwards the name belongs to a newly written file.
  const TFileTimeKeeper time(aFileName);
  TSaveFile file(aFileName);
  // The tests run in order, so a short write stops the chain before the commit.
  if (!file.open(QIODevice::WriteOnly) || file.write(aData) != aData.size() || file.error() != QFileDevice::NoError
      || !CommitSaveFile(file))
    throw EExifError("Unable to write file " + Quoted(aFileName) + ": " + file.errorString().toStdString());
  if (!aUpdateFileModifiedTime)
    time.Restore();
}
