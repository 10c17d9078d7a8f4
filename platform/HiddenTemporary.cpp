#include "platform/HiddenTemporary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr char kNameMark[] = ".kelno-";
// No person types it and no other program sets it.
constexpr char kFileMark[] = "user.kelno.temporary";
constexpr int kRandomLetters = 6;
// The longest folder entry the usual file systems allow.
constexpr qsizetype kMaxNameBytes = 255;
// A writer locks its file the moment after it made it: a file unchanged for
// this long that nobody holds is left over.
constexpr time_t kStaleSeconds = 10;
// Where the file system has no locks, only the age tells.
constexpr time_t kStaleWithoutLocksSeconds = 24 * 3600;

QString RandomLetters()
{
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  QString lLetters;
  for (int i = 0; i < kRandomLetters; ++i)
    lLetters += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof(kLetters) - 1))]);
  return lLetters;
}

// True when no writer holds the open file aFd.
bool Unheld(int aFd, time_t aAge)
{
  if (::flock(aFd, LOCK_EX | LOCK_NB) == 0)
    return true;
  return errno != EWOULDBLOCK && aAge >= kStaleWithoutLocksSeconds;
}

// A symbolic link carries no mark of ours, so it never goes.
bool RemoveIfStale(const QByteArray &aPath)
{
  struct stat st;
  if (::lstat(aPath.constData(), &st) != 0 || !S_ISREG(st.st_mode))
    return false;
  const time_t lAge = std::time(nullptr) - st.st_mtime;
  if (lAge < kStaleSeconds)
    return false;
  const int lFd = ::open(aPath.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (lFd < 0)
    return false;
  struct stat lOpened;
  // Still the same file under the name, and held by us now: no writer can
  // come back to it.
  const bool lRemoved = ::fstat(lFd, &lOpened) == 0 && lOpened.st_ino == st.st_ino && lOpened.st_dev == st.st_dev
                        && IsMarkedTemporary(lFd) && Unheld(lFd, lAge) && ::unlink(aPath.constData()) == 0;
  ::close(lFd);
  return lRemoved;
}

} // namespace

QString HiddenTemporaryName(const QString &aTarget)
{
  const QFileInfo lTarget(aTarget);
  QString lName = QLatin1Char('.') + lTarget.fileName() + QLatin1String(kNameMark) + RandomLetters();
  if (QFile::encodeName(lName).size() > kMaxNameBytes)
    lName = QLatin1String(kNameMark) + RandomLetters();
  return lTarget.absolutePath() + QLatin1Char('/') + lName;
}

THiddenTemporary CreateHiddenTemporary(const QString &aTarget)
{
  for (int lTry = 0; lTry < 100; ++lTry) {
    const QString lName = HiddenTemporaryName(aTarget);
    const int lFd = ::open(QFile::encodeName(lName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (lFd >= 0) {
      // Where the file system refuses locks the file's age alone tells.
      ::flock(lFd, LOCK_EX | LOCK_NB);
      MarkTemporary(lFd);
      return {lFd, lName};
    }
    if (errno != EEXIST)
      return {};
  }
  return {};
}

bool MarkTemporary(int aFd)
{
  return ::fsetxattr(aFd, kFileMark, "1", 1, 0) == 0;
}

void UnmarkTemporary(int aFd)
{
  ::fremovexattr(aFd, kFileMark);
}

bool IsMarkedTemporary(int aFd)
{
  return ::fgetxattr(aFd, kFileMark, nullptr, 0) >= 0;
}

bool IsHiddenTemporaryName(const QString &aFileName)
{
  static const QRegularExpression kName(QStringLiteral("^\\.(.+\\.)?kelno-[A-Za-z0-9]{%1}$").arg(kRandomLetters));
  return kName.match(aFileName).hasMatch();
}

QStringList RemoveStaleTemporaries(const QString &aFolder)
{
  QStringList lRemoved;
  const QStringList lNames =
      QDir(aFolder).entryList({QStringLiteral(".*kelno-*")}, QDir::Files | QDir::Hidden | QDir::System);
  for (const QString &lName : lNames)
    if (IsHiddenTemporaryName(lName) && RemoveIfStale(QFile::encodeName(aFolder + QLatin1Char('/') + lName)))
      lRemoved << lName;
  return lRemoved;
}
