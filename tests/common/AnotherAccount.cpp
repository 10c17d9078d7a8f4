/*
 * Gives files and folders owners and modes that make permission checks count for a test running as
 * root, and lets one thread or a started program act as nobody. TAsNobody opens its folders
 * through its TOpenToNobody member first, then switches the thread's file system ids; at its end
 * the two are undone in reverse. Changing owners takes root's powers, so MakeNotWritable and
 * GiveToNobody belong before that switch.
 */
#include "common/AnotherAccount.h"

#include "platform/SaveFileCommit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kOpenFolderMode = 0777;

bool Chmod(const QByteArray &aPath, mode_t aMode)
{
  return ::chmod(aPath.constData(), aMode) == 0;
}

} // namespace

// A failure is only printed: the caller gets no result and goes on with the file as it then is.
void MakeNotWritable(const QString &aFileName, TNotWritable aKind)
{
  const QByteArray lName = QFile::encodeName(aFileName);
  const bool lDone = aKind == nwReadOnly ? ::chown(lName.constData(), kNobody, kNobody) == 0 && Chmod(lName, 0444)
                                         : ::chown(lName.constData(), 0, 0) == 0 && Chmod(lName, 0644);
  if (!lDone)
    std::fprintf(stderr, "could not make %s not writable for nobody\n", lName.constData());
}

const char *NotWritableName(TNotWritable aKind)
{
  return aKind == nwReadOnly ? "a read-only file" : "another account's file";
}

QString NotWritableReason(TNotWritable aKind)
{
  return QString::fromLatin1(aKind == nwReadOnly ? kReadOnlyFileReason : kAnotherAccountsFileReason);
}

TFileState FileState(const QString &aFileName)
{
  TFileState lState;
  QFile lFile(aFileName);
  // An unreadable file leaves Bytes empty and a failed stat leaves owner, group and mode 0, so a
  // missing file equals a default TFileState.
  if (lFile.open(QIODevice::ReadOnly))
    lState.Bytes = lFile.readAll();
  struct stat st;
  if (::stat(QFile::encodeName(aFileName).constData(), &st) == 0) {
    lState.Owner = st.st_uid;
    lState.Group = st.st_gid;
    // Drops the file type but keeps the set-id and sticky bits: 0100644 becomes 0644.
    lState.Mode = st.st_mode & 07777;
  }
  return lState;
}

void PrintTo(const TFileState &aState, std::ostream *aOut)
{
  *aOut << aState.Bytes.size() << " bytes (md5 "
        << QCryptographicHash::hash(aState.Bytes, QCryptographicHash::Md5).toHex().constData() << "), owner "
        << aState.Owner << ":" << aState.Group << ", mode " << std::oct << aState.Mode << std::dec;
}

bool GiveToNobody(const QString &aPath, bool aBelow)
{
  // lchown changes a symbolic link itself, not its target. In the loop the call stands before
  // lDone, so an earlier failure does not stop later entries from being tried.
  bool lDone = ::lchown(QFile::encodeName(aPath).constData(), kNobody, kNobody) == 0;
  if (aBelow)
    for (QDirIterator it(aPath, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();)
      lDone = ::lchown(QFile::encodeName(it.next()).constData(), kNobody, kNobody) == 0 && lDone;
  return lDone;
}

TOpenToNobody::TOpenToNobody(const QStringList &aFolders, bool aOpen)
{
  for (const QString &f : aFolders) {
    // For /a/b/c this opens /a/b, then /a, and stops before the root folder.
    for (QDir d(QFileInfo(f).absolutePath()); !d.isRoot(); d.cdUp())
      Open(d.path(), true);
    if (!aOpen)
      continue;
    Open(f, false);
    for (QDirIterator it(f, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();)
      Open(it.next(), false);
  }
}

TOpenToNobody::~TOpenToNobody()
{
  // Backwards: a folder opened twice gets its first mode back.
  for (auto it = fOpened.rbegin(); it != fOpened.rend(); ++it)
    Chmod(it->first, it->second);
}

void TOpenToNobody::Open(const QString &aFolder, bool aToPass)
{
  struct stat st;
  const QByteArray lName = QFile::encodeName(aFolder);
  // lstat reports a link as a link, so a linked folder is skipped here; chmod would follow it and
  // change its target.
  if (::lstat(lName.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
    return;
  const mode_t lMode = st.st_mode & 07777;
  // To pass, only the search bit for others is added: 0700 becomes 0701. Only changes that
  // succeeded are noted for the destructor.
  if (Chmod(lName, aToPass ? lMode | S_IXOTH : kOpenFolderMode))
    fOpened.emplace_back(lName, lMode);
}

TAsNobody::TAsNobody(const QStringList &aOpenFolders) : fOpen(aOpenFolders)
{
  ::setfsgid(kNobody);
  ::setfsuid(kNobody);
  // Each call answers with the id it found: asking again tells what holds.
  fActive = ::setfsuid(kNobody) == int(kNobody) && ::setfsgid(kNobody) == int(kNobody);
}

// fOpen is destroyed after this body, and its chmod calls need the ids back at 0. The ids belong
// to one thread, so this must run on the thread that constructed the object.
TAsNobody::~TAsNobody()
{
  ::setfsuid(0);
  ::setfsgid(0);
}

QStringList NobodyLauncher(QString *aWhyNot)
{
  const auto lNot = [aWhyNot](const QString &aWhy) {
    if (aWhyNot)
      *aWhyNot = aWhy;
    return QStringList();
  };
  if (::geteuid() != 0)
    return lNot(QStringLiteral("the tests do not run as root, so they cannot start a program as nobody"));
  const QString lSetpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
  if (lSetpriv.isEmpty())
    return lNot(QStringLiteral("setpriv is not installed"));
  const QStringList lLauncher = {lSetpriv, QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                 QStringLiteral("--clear-groups"), QStringLiteral("--")};
  // A trial run of "true": setpriv may be installed and still be refused the change of ids, as in
  // a restricted container.
  if (QProcess::execute(lLauncher.first(), lLauncher.mid(1) + QStringList{QStringLiteral("true")}) != 0)
    return lNot(QStringLiteral("setpriv cannot start a program as nobody here"));
  return lLauncher;
}
