#include "platform/SaveFileCommit.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString SystemReason(int aError)
{
  return QString::fromLocal8Bit(std::strerror(aError));
}

// Writing through a link replaces the file it points to, not the link.
QString ResolvedTarget(const QString &aFileName)
{
  QFileInfo lInfo(aFileName);
  for (int lDepth = 0; lDepth < 128 && lInfo.isSymLink(); ++lDepth)
    lInfo.setFile(lInfo.symLinkTarget());
  return lInfo.isSymLink() ? aFileName : lInfo.filePath();
}

QString RandomSuffix()
{
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  QString lSuffix(QLatin1Char('.'));
  for (int i = 0; i < 6; ++i)
    lSuffix += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof(kLetters) - 1))]);
  return lSuffix;
}

} // namespace

TSaveFile::TSaveFile(const QString &aFileName, TSaveSync aSync) : QFile(aFileName), fTarget(aFileName), fSync(aSync) {}

TSaveFile::~TSaveFile()
{
  Discard();
}

void TSaveFile::Discard()
{
  if (isOpen())
    close();
  if (!fTemporary.isEmpty())
    QFile::remove(fTemporary);
  fTemporary.clear();
}

bool TSaveFile::open(OpenMode aMode)
{
  if (isOpen() || (aMode & (QIODevice::ReadOnly | QIODevice::Append))) {
    setErrorString(QStringLiteral("A file saved through a temporary name is opened for writing only"));
    return false;
  }
  fTarget = ResolvedTarget(fTarget);
  const QFileInfo lExisting(fTarget);
  if (lExisting.exists() && !lExisting.isFile()) {
    setErrorString(QStringLiteral("Not a file"));
    return false;
  }
  // A name nobody else holds, beside the target so that the rename stays
  // inside one file system.
  for (int lTry = 0; lTry < 100; ++lTry) {
    const QString lTemporary = fTarget + RandomSuffix();
    setFileName(lTemporary);
    if (QFile::open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
      fTemporary = lTemporary;
      fReason.clear();
      if (lExisting.exists())
        setPermissions(lExisting.permissions());
      return true;
    }
    if (!QFileInfo::exists(lTemporary))
      break;
  }
  setFileName(fTarget);
  return false;
}

qint64 TSaveFile::writeData(const char *aData, qint64 aLength)
{
  qint64 lDone = 0;
  while (lDone < aLength) {
    const qint64 lWritten = QFile::writeData(aData + lDone, aLength - lDone);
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
  if (!aFile.isOpen() || aFile.fTemporary.isEmpty())
    return false;
  QString lReason = aFile.fReason;
  if (lReason.isEmpty() && !aFile.flush())
    lReason = aFile.errorString();
  // A file system that cannot flush (EINVAL) holds nothing to wait for.
  if (lReason.isEmpty() && aFile.fSync == ssSync && ::fdatasync(aFile.handle()) != 0 && errno != EINVAL)
    lReason = SystemReason(errno);
  aFile.close();
  if (lReason.isEmpty() && aFile.error() != QFileDevice::NoError)
    lReason = aFile.errorString();
  if (lReason.isEmpty()
      && std::rename(QFile::encodeName(aFile.fTemporary).constData(), QFile::encodeName(aFile.fTarget).constData())
             != 0)
    lReason = SystemReason(errno);
  if (!lReason.isEmpty()) {
    aFile.Discard();
    aFile.setFileName(aFile.fTarget);
    aFile.setErrorString(lReason);
    return false;
  }
  aFile.fTemporary.clear();
  aFile.setFileName(aFile.fTarget);
  return true;
}

bool SyncFileSystemOf(const QString &aPath)
{
  const int lHandle = ::open(QFile::encodeName(aPath).constData(), O_RDONLY | O_CLOEXEC);
  if (lHandle < 0)
    return false;
  const bool lDone = ::syncfs(lHandle) == 0;
  ::close(lHandle);
  return lDone;
}
