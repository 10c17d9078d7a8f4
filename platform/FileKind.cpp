/*
 * Explains in words why a path cannot be read as a file. NotAFileReason looks at the name itself
 * first and follows it when it is a link; KindOfNonFile turns the mode bits into the noun that
 * both kinds of message use.
 */
#include "platform/FileKind.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// What a stat of something other than a regular file shows.
QString KindOfNonFile(mode_t aMode)
{
  if (S_ISDIR(aMode))
    return QStringLiteral("a folder");
  if (S_ISFIFO(aMode))
    return QStringLiteral("a named pipe (FIFO)");
  if (S_ISCHR(aMode) || S_ISBLK(aMode))
    return QStringLiteral("a device");
  if (S_ISSOCK(aMode))
    return QStringLiteral("a socket");
  return QStringLiteral("no file");
}

} // namespace

QString NotAFileReason(const QString &aPath)
{
  const QByteArray lPath = QFile::encodeName(aPath);
  struct stat lLink {};
  // lstat describes a link itself, so a link to nothing passes this test and is explained further
  // down.
  if (::lstat(lPath.constData(), &lLink) != 0)
    return QString::fromLocal8Bit(std::strerror(errno));
  if (S_ISREG(lLink.st_mode))
    return QString();
  if (!S_ISLNK(lLink.st_mode))
    return QStringLiteral("it is %1, not a file").arg(KindOfNonFile(lLink.st_mode));
  const QString lTarget = QFileInfo(aPath).symLinkTarget();
  struct stat lTo {};
  if (::stat(lPath.constData(), &lTo) != 0) {
    // Kept at once, since building the text below may change errno.
    const int lError = errno;
    if (lError == ENOENT)
      return QStringLiteral("it links to \"%1\", which does not exist").arg(lTarget);
    return QStringLiteral("it links to \"%1\", which cannot be reached (%2)")
        .arg(lTarget, QString::fromLocal8Bit(std::strerror(lError)));
  }
  if (S_ISREG(lTo.st_mode))
    return QString();
  return QStringLiteral("it links to \"%1\", %2, not a file").arg(lTarget, KindOfNonFile(lTo.st_mode));
}
