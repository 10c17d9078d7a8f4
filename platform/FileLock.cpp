#include "platform/FileLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TFileLock::TFileLock(const QString &aLockFile)
{
  const QByteArray lName = QFile::encodeName(aLockFile);
  fFile = ::open(lName.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fFile < 0)
    return;
  // Each open file has a lock of its own, so two threads of this process
  // wait for each other as two processes do.
  while (::flock(fFile, LOCK_EX) != 0) {
    if (errno != EINTR) {
      ::close(fFile);
      fFile = -1;
      return;
    }
  }
}

TFileLock::~TFileLock()
{
  if (fFile >= 0)
    ::close(fFile); // releases the lock
}

QString LockFileBeside(const QString &aFile)
{
  return aFile + QStringLiteral(".lock");
}
