#include "platform/SaveFileCommit.h"

#include "platform/HiddenTemporary.h"
#include "platform/PlacedFiles.h"

#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<bool> gUnnamedAllowed{true};
std::function<void(const QString &)> gStepHook;

QString SystemReason(int aError)
{
  return QString::fromLocal8Bit(std::strerror(aError));
}

constexpr char kNotAFile[] = "Not a file";

// aReadOnly when the kernel would not let this process at aPath for aMode;
// else empty, also where the path itself fails (a file that is not there, a
// read-only file system): whoever writes meets that with its own reason.
QString AccessRefusal(const QString &aPath, int aMode, const char *aReadOnly)
{
  if (::faccessat(AT_FDCWD, QFile::encodeName(aPath).constData(), aMode, AT_EACCESS) == 0
      || (errno != EACCES && errno != EPERM))
    return QString();
  return QString::fromLatin1(aReadOnly);
}

// The account whose permissions the kernel checks for this thread's file
// operations: the file system id, which a test may set for one thread.
uid_t FileSystemUser()
{
  return uid_t(::setfsuid(uid_t(-1)));
}

// Whose file aStat is, in the words a user reads: their own made read-only,
// or another account's.
const char *FileReason(const struct stat &aStat)
{
  return aStat.st_uid == FileSystemUser() ? kReadOnlyFileReason : kAnotherAccountsFileReason;
}

// In a folder with the sticky bit, only the owner of an entry or of the
// folder (or root) may take its name away.
bool StickyRefuses(const QString &aFolder, const struct stat &aEntry)
{
  struct stat lFolder;
  const uid_t lMe = FileSystemUser();
  return lMe != 0 && ::stat(QFile::encodeName(aFolder).constData(), &lFolder) == 0 && (lFolder.st_mode & S_ISVTX)
         && lFolder.st_uid != lMe && aEntry.st_uid != lMe;
}

// Why the entry aPath (with aStat) may not be given another file or name in
// aFolder; empty where it may.
QString FolderRefusal(const QString &aFolder, const struct stat *aEntry)
{
  // Through "/.": a path above that is no folder fails on its own.
  const QString lRefusal = AccessRefusal(aFolder + QStringLiteral("/."), W_OK | X_OK, kReadOnlyFolderReason);
  if (!lRefusal.isEmpty())
    return lRefusal;
  if (aEntry && StickyRefuses(aFolder, *aEntry))
    return QString::fromLatin1(kAnotherAccountsFileReason);
  return QString();
}

// The file aFd takes the place of hands on its mode, and its owner and group
// where this process may give a file away (root); another account keeps at
// least the group where it belongs to it. The owner goes first: a change of
// owner clears the set-id bits, which the mode then puts back.
bool TakeModeAndOwner(int aFd, const struct stat &aReplaced)
{
  if (aReplaced.st_uid != ::geteuid() || aReplaced.st_gid != ::getegid()) {
    const bool lGivenAway =
        ::fchown(aFd, aReplaced.st_uid, aReplaced.st_gid) == 0 || ::fchown(aFd, uid_t(-1), aReplaced.st_gid) == 0;
    static_cast<void>(lGivenAway); // else the file stays ours, as any new file of ours is
  }
  return ::fchmod(aFd, aReplaced.st_mode & 07777) == 0;
}

// Writing through a link replaces the file it points to, not the link.
QString ResolvedTarget(const QString &aFileName)
{
  QFileInfo lInfo(aFileName);
  for (int lDepth = 0; lDepth < 128 && lInfo.isSymLink(); ++lDepth)
    lInfo.setFile(lInfo.symLinkTarget());
  return lInfo.isSymLink() ? aFileName : lInfo.filePath();
}

// An unnamed file is given its name through /proc; without it, or on a file
// system that has no unnamed files, -1.
int OpenUnnamed(const QString &aTarget)
{
  static const bool kProcMounted = ::access("/proc/self/fd", X_OK) == 0;
  if (!kProcMounted || !gUnnamedAllowed)
    return -1;
  return ::open(QFile::encodeName(QFileInfo(aTarget).absolutePath()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
                0666);
}

bool Link(int aFd, const QString &aName)
{
  const QByteArray lSource = "/proc/self/fd/" + QByteArray::number(aFd);
  return ::linkat(AT_FDCWD, lSource.constData(), AT_FDCWD, QFile::encodeName(aName).constData(), AT_SYMLINK_FOLLOW)
         == 0;
}

// A new file takes the name at once; one that replaces another is linked
// under a hidden name first, as a link never replaces, and renamed over it.
bool LinkIntoPlace(int aFd, const QString &aTarget)
{
  if (Link(aFd, aTarget))
    return true;
  if (errno != EEXIST)
    return false;
  // Left under the hidden name by a crash, it is known for ours; held, as
  // every file under our hidden names is while its writer lives, so that no
  // clean-up takes it meanwhile, however long ago it was last written.
  ::flock(aFd, LOCK_EX | LOCK_NB);
  MarkTemporary(aFd);
  errno = EEXIST;
  bool lPlaced = false;
  for (int lTry = 0; errno == EEXIST && lTry < 100; ++lTry) {
    const QString lStep = HiddenTemporaryName(aTarget);
    if (!Link(aFd, lStep))
      continue;
    if (gStepHook)
      gStepHook(lStep);
    lPlaced = std::rename(QFile::encodeName(lStep).constData(), QFile::encodeName(aTarget).constData()) == 0;
    if (!lPlaced) {
      const int lError = errno;
      ::unlink(QFile::encodeName(lStep).constData());
      errno = lError;
    }
    break;
  }
  const int lError = errno;
  UnmarkTemporary(aFd);
  errno = lError;
  return lPlaced;
}

} // namespace

QString ReplaceRefusal(const QString &aFileName)
{
  const QString lTarget = ResolvedTarget(aFileName);
  struct stat lFile;
  const bool lExists = ::stat(QFile::encodeName(lTarget).constData(), &lFile) == 0;
  if (lExists && !AccessRefusal(lTarget, W_OK, kReadOnlyFileReason).isEmpty())
    return QString::fromLatin1(FileReason(lFile));
  return FolderRefusal(QFileInfo(lTarget).absolutePath(), lExists ? &lFile : nullptr);
}

QString ReadRefusal(const QString &aFileName)
{
  struct stat lFile;
  const QByteArray lName = QFile::encodeName(aFileName);
  if (::stat(lName.constData(), &lFile) != 0 || AccessRefusal(aFileName, R_OK, kUnreadableFileReason).isEmpty())
    return QString();
  return QString::fromLatin1(lFile.st_uid == FileSystemUser() ? kUnreadableFileReason
                                                              : kAnotherAccountsUnreadableReason);
}

QString NameChangeRefusal(const QString &aPath)
{
  struct stat lEntry;
  const bool lExists = ::lstat(QFile::encodeName(aPath).constData(), &lEntry) == 0;
  return FolderRefusal(QFileInfo(aPath).absolutePath(), lExists ? &lEntry : nullptr);
}

bool ReplaceFileWith(const QString &aTarget, const QString &aComplete, QString &aReason)
{
  const QString lTarget = ResolvedTarget(aTarget);
  aReason = ReplaceRefusal(lTarget);
  if (!aReason.isEmpty())
    return false;
  const QByteArray lTargetName = QFile::encodeName(lTarget);
  const QByteArray lCompleteName = QFile::encodeName(aComplete);
  struct stat lExisting;
  if (::stat(lTargetName.constData(), &lExisting) == 0) {
    if (!S_ISREG(lExisting.st_mode)) {
      aReason = QString::fromLatin1(kNotAFile);
      return false;
    }
    const int lFd = ::open(lCompleteName.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    const bool lTaken = lFd >= 0 && TakeModeAndOwner(lFd, lExisting);
    const int lError = errno;
    if (lFd >= 0)
      ::close(lFd);
    if (!lTaken) {
      aReason = SystemReason(lError);
      return false;
    }
  }
  struct stat lComplete;
  const bool lKnown = ::stat(lCompleteName.constData(), &lComplete) == 0;
  if (std::rename(lCompleteName.constData(), lTargetName.constData()) != 0) {
    aReason = SystemReason(errno);
    return false;
  }
  if (lKnown)
    NotePlacedFile(lTarget, {quint64(lComplete.st_ino), qint64(lComplete.st_size)});
  return true;
}

void SetUnnamedSaveFiles(bool aAllowed)
{
  gUnnamedAllowed = aAllowed;
}

void SetSaveStepHook(std::function<void(const QString &)> aHook)
{
  gStepHook = std::move(aHook);
}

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
    ::unlink(QFile::encodeName(fTemporary).constData());
  fTemporary.clear();
  if (fHold >= 0)
    ::close(fHold);
  fHold = -1;
}

bool TSaveFile::open(OpenMode aMode)
{
  if (isOpen() || (aMode & (QIODevice::ReadOnly | QIODevice::Append))) {
    setErrorString(QStringLiteral("A file saved through a temporary name is opened for writing only"));
    return false;
  }
  fTarget = ResolvedTarget(fTarget);
  setFileName(fTarget);
  struct stat lExisting;
  const bool lExists = ::stat(QFile::encodeName(fTarget).constData(), &lExisting) == 0;
  if (lExists && !S_ISREG(lExisting.st_mode)) {
    setErrorString(QString::fromLatin1(kNotAFile));
    return false;
  }
  const QString lRefusal = ReplaceRefusal(fTarget);
  if (!lRefusal.isEmpty()) {
    setErrorString(lRefusal);
    return false;
  }
  // Beside the target, so that it stays on one file system.
  int lFd = OpenUnnamed(fTarget);
  if (lFd < 0) {
    const THiddenTemporary lHidden = CreateHiddenTemporary(fTarget);
    if (lHidden.Fd < 0) {
      setErrorString(SystemReason(errno));
      return false;
    }
    lFd = lHidden.Fd;
    fTemporary = lHidden.Name;
  }
  fHold = ::fcntl(lFd, F_DUPFD_CLOEXEC, 0);
  QString lReason;
  if (fHold < 0 || (lExists && !TakeModeAndOwner(lFd, lExisting)))
    lReason = SystemReason(errno);
  else if (!QFile::open(lFd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
    lReason = errorString();
  if (!lReason.isEmpty()) {
    if (!isOpen())
      ::close(lFd);
    Discard();
    setErrorString(lReason);
    return false;
  }
  fReason.clear();
  return true;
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

// The file is closed: the held handle keeps it, and its lock, until here.
bool TSaveFile::PutInPlace(QString &aReason)
{
  const bool lPlaced =
      fTemporary.isEmpty()
          ? LinkIntoPlace(fHold, fTarget)
          : std::rename(QFile::encodeName(fTemporary).constData(), QFile::encodeName(fTarget).constData()) == 0;
  if (!lPlaced) {
    aReason = SystemReason(errno);
    return false;
  }
  if (!fTemporary.isEmpty())
    UnmarkTemporary(fHold);
  fTemporary.clear();
  if (struct stat lPlaced; ::fstat(fHold, &lPlaced) == 0)
    NotePlacedFile(fTarget, {quint64(lPlaced.st_ino), qint64(lPlaced.st_size)});
  return true;
}

bool CommitSaveFile(TSaveFile &aFile)
{
  if (!aFile.isOpen() || aFile.fHold < 0)
    return false;
  QString lReason = aFile.fReason;
  if (lReason.isEmpty() && !aFile.flush())
    lReason = aFile.errorString();
  // A file system that cannot flush (EINVAL) holds nothing to wait for.
  if (lReason.isEmpty() && aFile.fSync == ssSync && ::fdatasync(aFile.handle()) != 0 && errno != EINVAL)
    lReason = SystemReason(errno);
  aFile.close();
  // A file opened by its handle forgets its name when closed.
  aFile.setFileName(aFile.fTarget);
  if (lReason.isEmpty() && aFile.error() != QFileDevice::NoError)
    lReason = aFile.errorString();
  if (lReason.isEmpty())
    aFile.PutInPlace(lReason);
  aFile.Discard();
  if (!lReason.isEmpty()) {
    aFile.setErrorString(lReason);
    return false;
  }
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
