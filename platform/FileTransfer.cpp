/*
 * Copies, moves, renames, trashes and deletes entries on the local file system. TransferFiles runs
 * one TTransfer: Run adds up the sizes, then Entry sends each source to Folder, which calls Entry
 * again for its contents, or to File, which renames it or goes through CopyFile and PutInPlace.
 * These steps share Outcome and the byte counts: an error is recorded and the job goes on with the
 * next entry, while Cancelled ends it at the next check. The functions for single entries report
 * through their result and an optional error text.
 */
#include "platform/FileTransfer.h"

#include "platform/HiddenTemporary.h"
#include "platform/SaveFileCommit.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Native(const QString &aPath)
{
  return QFile::encodeName(aPath);
}

// Gives false whether or not the caller wants the text, so that a failing function can return it
// directly.
bool Fail(QString *aError, const QString &aText)
{
  if (aError)
    *aError = aText;
  return false;
}

QString SystemText(int aErrno)
{
  return QString::fromLocal8Bit(std::strerror(aErrno));
}

// Why a name could not be taken away or given (a rename, a move, a delete):
// where the system says permission, the program's words for the folder or
// the owner that refused.
QString NameChangeText(int aErrno, const QString &aFrom, const QString &aTo = QString())
{
  if (aErrno == EACCES || aErrno == EPERM) {
    QString lRefusal = NameChangeRefusal(aFrom);
    if (lRefusal.isEmpty() && !aTo.isEmpty())
      lRefusal = NameChangeRefusal(aTo);
    if (!lRefusal.isEmpty())
      return lRefusal;
  }
  return SystemText(aErrno);
}

// Looks at the entry itself and does not follow a link. On false errno holds the reason, which
// callers read straight away.
bool LStat(const QString &aPath, struct stat &aStat)
{
  return ::lstat(Native(aPath).constData(), &aStat) == 0;
}

// Owns a descriptor and closes it at the end of the scope; a negative one is allowed and means
// nothing is open. It cannot be copied, as two owners would close the same number twice.
class TFd {
public:
  explicit TFd(int aFd) : fFd(aFd) {}
  ~TFd() { Close(); }
  TFd(const TFd &) = delete;
  TFd &operator=(const TFd &) = delete;
  int Get() const { return fFd; }
  // Gives the result of close, because some write errors show up only there. A second call, such
  // as the destructor's, does nothing and gives 0.
  int Close()
  {
    const int r = fFd >= 0 ? ::close(fFd) : 0;
    fFd = -1;
    return r;
  }

private:
  int fFd;
};

// The bytes a source adds to the progress total: the size of a regular file, or the sum of those
// below a folder, hidden ones included. Links, devices and missing names count as 0, which matches
// the 0 bytes CopyLink reports.
int64_t TreeSize(const QString &aPath)
{
  struct stat st;
  if (!LStat(aPath, st))
    return 0;
  if (!S_ISDIR(st.st_mode))
    return S_ISREG(st.st_mode) ? int64_t(st.st_size) : 0;
  int64_t lSize = 0;
  QDirIterator it(aPath, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    lSize += it.fileInfo().size();
  }
  return lSize;
}

// True when aInner is aOuter or lies below it (whole path components).
bool IsAtOrBelow(const QString &aInner, const QString &aOuter)
{
  const QString lInner = QDir::cleanPath(QFileInfo(aInner).absoluteFilePath());
  const QString lOuter = QDir::cleanPath(QFileInfo(aOuter).absoluteFilePath());
  // The slash keeps "/a/bc" from counting as below "/a/b". The root already ends in one; adding
  // another would make "//", which no cleaned path starts with.
  return lInner == lOuter || lInner.startsWith(lOuter == QLatin1String("/") ? lOuter : lOuter + QLatin1Char('/'));
}

class TTransfer {
public:
  TTransfer(bool aMove, const TTransferCallbacks &aCallbacks) : fMove(aMove), fCallbacks(aCallbacks) {}
  void Run(const std::vector<TTransferItem> &aItems);
  TTransferOutcome Outcome;

private:
  void Entry(const QString &aSource, const QString &aTarget);
  void Folder(const QString &aSource, const QString &aTarget, const struct stat &aStat);
  void File(const QString &aSource, const QString &aTarget, const struct stat &aStat);
  bool CopyFile(const QString &aSource, const QString &aTarget, const struct stat &aStat, bool aReplace);
  bool CopyData(int aIn, int aOut, const QString &aSource);
  bool CopyLink(const QString &aSource, const QString &aTarget, bool aReplace);
  bool PutInPlace(const QString &aTemp, const QString &aTarget, bool aReplace);
  bool Advance(int64_t aBytes, const QString &aCurrent);
  void Error(const QString &aPath, const QString &aText) { Outcome.Errors << aPath + QLatin1String(": ") + aText; }

  bool fMove;
  // Only a reference: the callbacks must outlive the transfer, as the parameter of TransferFiles
  // does.
  const TTransferCallbacks &fCallbacks;
  int64_t fTotal = 0;
  int64_t fDone = 0;
};

void TTransfer::Run(const std::vector<TTransferItem> &aItems)
{
  // Summed before anything moves, so that Progress hears the same total throughout and the sources
  // are still there to be measured.
  for (const TTransferItem &i : aItems)
    fTotal += TreeSize(i.Source);
  for (const TTransferItem &i : aItems) {
    if (Outcome.Cancelled)
      break;
    Entry(i.Source, i.Target);
  }
}

// Counts the bytes and asks the caller whether to go on. Cancelled stays set once it is, so each
// later call gives false as well; without a Progress callback this never cancels.
bool TTransfer::Advance(int64_t aBytes, const QString &aCurrent)
{
  fDone += aBytes;
  if (fCallbacks.Progress && !fCallbacks.Progress(fDone, fTotal, aCurrent))
    Outcome.Cancelled = true;
  return !Outcome.Cancelled;
}

// Since LStat does not follow links, a link to a folder goes to File and is copied as a link, not
// as the tree it points to.
void TTransfer::Entry(const QString &aSource, const QString &aTarget)
{
  struct stat st;
  if (!LStat(aSource, st))
    return Error(aSource, SystemText(errno));
  // Putting "/a" into "/a/b" would make the copy part of what is still being read. The inode
  // comparison also catches one file under two names, where replacing the target would hit the
  // source.
  if (IsSameFile(aSource, aTarget) || (S_ISDIR(st.st_mode) ? IsAtOrBelow(aTarget, aSource) : aSource == aTarget))
    return Error(aSource, QStringLiteral("source and target are the same or the target lies inside the source"));
  if (S_ISDIR(st.st_mode))
    Folder(aSource, aTarget, st);
  else
    File(aSource, aTarget, st);
}

// A move first tries to rename the whole folder, which works when the target is new and on the
// same file system. Otherwise the contents are merged one by one into the target, which is made
// when missing.
void TTransfer::Folder(const QString &aSource, const QString &aTarget, const struct stat &aStat)
{
  struct stat lTarget;
  const bool lExists = LStat(aTarget, lTarget);
  if (fMove && !lExists) {
    int e = 0;
    if (RenameNoReplace(aSource, aTarget, nullptr, &e)) {
      // Measured at the target, as the source name is gone after the rename.
      Advance(TreeSize(aTarget), aTarget);
      return;
    }
    // Only a target on another file system is worth copying to instead; another error would be no
    // better for it.
    if (e != EXDEV)
      return Error(aSource, NameChangeText(e, aSource, aTarget));
  }
  if (lExists && !S_ISDIR(lTarget.st_mode))
    return Error(aTarget, QStringLiteral("a file of that name exists"));
  // The owner must be able to fill the copy, even of a read-only folder.
  if (!lExists && ::mkdir(Native(aTarget).constData(), (aStat.st_mode & 07777) | S_IRWXU) != 0)
    return Error(aTarget, SystemText(errno));

  // Outcome is shared by the whole job, so the counts before and after tell whether anything below
  // this folder failed or was skipped.
  const int lErrorsBefore = Outcome.Errors.size();
  const int lSkippedBefore = Outcome.Skipped;
  const QStringList lNames =
      QDir(aSource).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString &n : lNames) {
    if (Outcome.Cancelled)
      return;
    Entry(aSource + QLatin1Char('/') + n, aTarget + QLatin1Char('/') + n);
  }
  const bool lAllDone =
      !Outcome.Cancelled && Outcome.Errors.size() == lErrorsBefore && Outcome.Skipped == lSkippedBefore;
  // rmdir takes only an empty folder: an entry that appeared in the source meanwhile is kept and
  // reported here.
  if (fMove && lAllDone && ::rmdir(Native(aSource).constData()) != 0)
    Error(aSource, SystemText(errno));
}

// Settles an existing target first (refuse, ask, skip or cancel), then renames for a move and
// copies otherwise. A move across file systems is a copy followed by removing the source.
void TTransfer::File(const QString &aSource, const QString &aTarget, const struct stat &aStat)
{
  struct stat lTarget;
  const bool lExists = LStat(aTarget, lTarget);
  const int64_t lSize = S_ISREG(aStat.st_mode) ? int64_t(aStat.st_size) : 0;
  if (lExists) {
    if (S_ISDIR(lTarget.st_mode))
      return Error(aTarget, QStringLiteral("a folder of that name exists"));
    // Not asked about a file this account may not write: no answer may
    // replace it.
    if (S_ISREG(lTarget.st_mode))
      if (const QString lRefusal = ReplaceRefusal(aTarget); !lRefusal.isEmpty())
        return Error(aTarget, lRefusal);
    const TOverwriteAnswer lAnswer = fCallbacks.AskOverwrite ? fCallbacks.AskOverwrite(aSource, aTarget) : oaSkip;
    if (lAnswer == oaCancel) {
      Outcome.Cancelled = true;
      return;
    }
    if (lAnswer != oaOverwrite) {
      ++Outcome.Skipped;
      // A skipped file counts as done in full; otherwise the progress could not reach its total.
      Advance(lSize, aSource);
      return;
    }
  }
  if (fMove) {
    // The user agreed to replace an existing target, so a plain rename may.
    int e = 0;
    bool lRenamed;
    if (lExists) {
      lRenamed = std::rename(Native(aSource).constData(), Native(aTarget).constData()) == 0;
      e = errno;
    } else {
      lRenamed = RenameNoReplace(aSource, aTarget, nullptr, &e);
    }
    if (lRenamed) {
      Advance(lSize, aTarget);
      return;
    }
    if (e != EXDEV)
      return Error(aSource, NameChangeText(e, aSource, aTarget));
  }
  // CopyFile has recorded the error or the cancel by now. Returning here keeps the source of a
  // move whenever its copy did not succeed.
  if (!CopyFile(aSource, aTarget, aStat, lExists))
    return;
  if (fMove && ::unlink(Native(aSource).constData()) != 0)
    Error(aSource, QStringLiteral("copied, but the source cannot be removed: ") + NameChangeText(errno, aSource));
}

// Fills a hidden temporary, gives it the source's mode and times, closes it and renames it to the
// target. Until that rename an existing target is untouched, and a failure or cancel on the way
// removes the temporary.
bool TTransfer::CopyFile(const QString &aSource, const QString &aTarget, const struct stat &aStat, bool aReplace)
{
  if (S_ISLNK(aStat.st_mode))
    return CopyLink(aSource, aTarget, aReplace);
  if (!S_ISREG(aStat.st_mode))
    return Error(aSource, QStringLiteral("not a regular file")), false;

  TFd lIn(::open(Native(aSource).constData(), O_RDONLY | O_CLOEXEC));
  if (lIn.Get() < 0)
    return Error(aSource, SystemText(errno)), false;
  const THiddenTemporary lHidden = CreateHiddenTemporary(aTarget);
  TFd lOut(lHidden.Fd);
  if (lOut.Get() < 0)
    return Error(aTarget, SystemText(errno)), false;
  // Holds the file's lock until it is in place: it carries the source's old
  // time, and a look at the folder must not take it for a leftover.
  TFd lHold(::fcntl(lOut.Get(), F_DUPFD_CLOEXEC, 0));
  if (lHold.Get() < 0) {
    Error(aTarget, SystemText(errno));
    ::unlink(Native(lHidden.Name).constData());
    return false;
  }
  bool lOk = CopyData(lIn.Get(), lOut.Get(), aSource);
  if (lOk) {
    // The times are set after the data, because writing would change them again.
    const struct timespec lTimes[2] = {aStat.st_atim, aStat.st_mtim};
    ::fchmod(lOut.Get(), aStat.st_mode & 07777);
    ::futimens(lOut.Get(), lTimes);
    // A move deletes the source next: the copy must be on disk first.
    if ((fMove && ::fsync(lOut.Get()) != 0) || lOut.Close() != 0) {
      Error(aTarget, SystemText(errno));
      lOk = false;
    }
  }
  if (!lOk) {
    ::unlink(Native(lHidden.Name).constData());
    return false;
  }
  if (!PutInPlace(lHidden.Name, aTarget, aReplace))
    return false;
  // Done last: the mark is taken off only once the file has its final name. lHold is still open
  // for this, although lOut was closed to learn of late write errors.
  UnmarkTemporary(lHold.Get());
  return true;
}

// The link itself is copied, as it reads (relative links stay relative). A
// link can carry no mark: one left under the hidden name by a crash stays.
bool TTransfer::CopyLink(const QString &aSource, const QString &aTarget, bool aReplace)
{
  // readlink adds no terminating zero, so one byte is held back for it.
  std::vector<char> lLink(PATH_MAX + 1);
  const ssize_t n = ::readlink(Native(aSource).constData(), lLink.data(), lLink.size() - 1);
  if (n < 0)
    return Error(aSource, SystemText(errno)), false;
  lLink[size_t(n)] = 0;
  // Only a name that is already taken is worth another try, up to 100 times; any other error ends
  // the loop and is reported below.
  for (int lTry = 0; lTry < 100; ++lTry) {
    const QString lName = HiddenTemporaryName(aTarget);
    if (::symlink(lLink.data(), Native(lName).constData()) == 0)
      return PutInPlace(lName, aTarget, aReplace) && Advance(0, aTarget);
    if (errno != EEXIST)
      break;
  }
  return Error(aTarget, SystemText(errno)), false;
}

// Copies in pieces of up to 1 MiB (1 << 20 bytes) and calls Advance after each, so a cancel takes
// effect between two pieces. False means either that a recorded error occurred or that the user
// cancelled.
bool TTransfer::CopyData(int aIn, int aOut, const QString &aSource)
{
  std::vector<char> lBuffer(1 << 20);
  for (;;) {
    const ssize_t n = ::read(aIn, lBuffer.data(), lBuffer.size());
    if (n == 0)
      return true;
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return Error(aSource, SystemText(errno)), false;
    }
    // write may take less than it was given, so the rest is offered again. A result of 0 is
    // treated as a full disk, as repeating it might never end.
    for (ssize_t lWritten = 0; lWritten < n;) {
      const ssize_t w = ::write(aOut, lBuffer.data() + lWritten, size_t(n - lWritten));
      if (w < 0 && errno == EINTR)
        continue;
      if (w <= 0)
        return Error(aSource, SystemText(w < 0 ? errno : ENOSPC)), false;
      lWritten += w;
    }
    if (!Advance(n, aSource))
      return false;
  }
}

// Without leave to replace, a target that appeared since File looked makes the rename fail instead
// of being overwritten. On failure the temporary is deleted, after errno has been used for the
// message.
bool TTransfer::PutInPlace(const QString &aTemp, const QString &aTarget, bool aReplace)
{
  QString lError;
  const bool lOk = aReplace ? std::rename(Native(aTemp).constData(), Native(aTarget).constData()) == 0
                            : RenameNoReplace(aTemp, aTarget, &lError);
  if (lOk)
    return true;
  Error(aTarget, aReplace ? SystemText(errno) : lError);
  ::unlink(Native(aTemp).constData());
  return false;
}

} // namespace

bool MoveToTrash(const QString &aPath, QString *aError)
{
  // Asked first for the system's own reason, such as a missing file, which moveToTrash's bool
  // cannot give.
  struct stat st;
  if (!LStat(aPath, st))
    return Fail(aError, aPath + QLatin1String(": ") + SystemText(errno));
  if (!QFile::moveToTrash(aPath))
    return Fail(aError, aPath + QLatin1String(": cannot be moved to the trash"));
  return true;
}

bool DeletePermanently(const QString &aPath, QString *aError)
{
  struct stat st;
  if (!LStat(aPath, st))
    return errno == ENOENT || Fail(aError, aPath + QLatin1String(": ") + SystemText(errno));
  // A link to a folder is no folder to lstat, so it goes to unlink below and the folder it names
  // stays.
  if (S_ISDIR(st.st_mode)) {
    if (QDir(aPath).removeRecursively())
      return true;
    return Fail(aError, aPath + QLatin1String(": cannot be deleted completely"));
  }
  if (::unlink(Native(aPath).constData()) != 0)
    return Fail(aError, QStringLiteral("Unable to delete \"%1\". %2.").arg(aPath, NameChangeText(errno, aPath)));
  return true;
}

bool RenameNoReplace(const QString &aFrom, const QString &aTo, QString *aError, int *aErrno)
{
  const QByteArray lFrom = Native(aFrom), lTo = Native(aTo);
  int r = ::renameat2(AT_FDCWD, lFrom.constData(), AT_FDCWD, lTo.constData(), RENAME_NOREPLACE);
  if (r != 0 && (errno == EINVAL || errno == ENOSYS)) {
    // File systems without the flag: check, then rename.
    struct stat st;
    if (::lstat(lTo.constData(), &st) == 0) {
      // r is still nonzero from the first call, so this takes the same error path as a refusal by
      // the kernel.
      errno = EEXIST;
    } else {
      r = std::rename(lFrom.constData(), lTo.constData());
    }
  }
  if (r == 0)
    return true;
  // Kept before the message is put together, which may make system calls of its own.
  const int e = errno;
  if (aErrno)
    *aErrno = e;
  return Fail(aError, aFrom + QLatin1String(": ") + NameChangeText(e, aFrom, aTo));
}

QString MoveAside(const QString &aFile, const QString &aTag, QString *aError)
{
  const QString lStem = aFile + QLatin1Char('.') + aTag + QLatin1Char('-')
                        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
  QString lTarget = lStem;
  for (int i = 2; QFileInfo::exists(lTarget); ++i)
    lTarget = lStem + QStringLiteral("-%1").arg(i);
  // Should the free name be taken between the check and the rename, nothing is replaced: the
  // result is empty and aError says why.
  return RenameNoReplace(aFile, lTarget, aError) ? lTarget : QString();
}

bool IsSameFile(const QString &aPath1, const QString &aPath2)
{
  struct stat a, b;
  return LStat(aPath1, a) && LStat(aPath2, b) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool RenameCaseOnly(const QString &aFrom, const QString &aTo, QString *aError)
{
  // Different entries, or no entry under the new name, mean an ordinary rename will do. Where both
  // names are one entry, RenameNoReplace would find the target existing and refuse.
  if (!IsSameFile(aFrom, aTo))
    return RenameNoReplace(aFrom, aTo, aError);
  const QFileInfo lFrom(aFrom);
  QByteArray lTemp = Native(lFrom.absolutePath() + QStringLiteral("/.kelno-rename-XXXXXX"));
  {
    // A free name to step through; removed again before use.
    TFd lPlace(::mkstemp(lTemp.data()));
    if (lPlace.Get() < 0)
      return Fail(aError, aFrom + QLatin1String(": ") + SystemText(errno));
  }
  ::unlink(lTemp.constData());
  const QString lTempName = QFile::decodeName(lTemp);
  if (!RenameNoReplace(aFrom, lTempName, aError))
    return false;
  if (RenameNoReplace(lTempName, aTo, aError))
    return true;
  // The second step failed, so the old name is given back; aError keeps the reason of that step.
  RenameNoReplace(lTempName, aFrom);
  return false;
}

TTransferOutcome TransferFiles(const std::vector<TTransferItem> &aItems, bool aMove,
                               const TTransferCallbacks &aCallbacks)
{
  TTransfer lTransfer(aMove, aCallbacks);
  lTransfer.Run(aItems);
  return lTransfer.Outcome;
}
