#pragma once
// Files as an account other than root meets them. The tests run as root,
// whom the kernel lets write every file, so what must be refused to a user
// is run as the account nobody (uid and gid 65534): in this process by one
// thread that reaches files as nobody (TAsNobody), or as a program started
// as nobody (NobodyLauncher).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>
#include <sys/types.h>
#include <utility>
#include <vector>

inline constexpr uid_t kNobody = 65534;

// The files a user may not write, made from a file the test wrote: their
// own made read-only, and one of another account's that only its owner may
// write. The folder stays the user's to write, as theirs are.
enum TNotWritable { nwReadOnly, nwAnotherAccounts };
inline constexpr TNotWritable kNotWritableKinds[] = {nwReadOnly, nwAnotherAccounts};
// As nobody meets them: nobody's own file of mode 0444, root's of mode 0644.
void MakeNotWritable(const QString &aFileName, TNotWritable aKind);
const char *NotWritableName(TNotWritable aKind);
// Why a writer refuses such a file, as the user reads it.
QString NotWritableReason(TNotWritable aKind);

// What must stay of a file that is not to be written.
struct TFileState {
  QByteArray Bytes;
  uid_t Owner = 0;
  gid_t Group = 0;
  mode_t Mode = 0; // the permission bits
  bool operator==(const TFileState &) const = default;
};
TFileState FileState(const QString &aFileName);
void PrintTo(const TFileState &aState, std::ostream *aOut);

// Gives aPath (and with aBelow everything below it) to nobody.
bool GiveToNobody(const QString &aPath, bool aBelow = false);

// While it lives, nobody may pass through the folders above aFolders (as
// through those above a user's home) and, with aOpen, write aFolders and
// every folder below them (as a user's own); their modes are put back at
// the end.
class TOpenToNobody {
public:
  explicit TOpenToNobody(const QStringList &aFolders, bool aOpen = true);
  ~TOpenToNobody();
  TOpenToNobody(const TOpenToNobody &) = delete;
  TOpenToNobody &operator=(const TOpenToNobody &) = delete;

private:
  void Open(const QString &aFolder, bool aToPass);
  std::vector<std::pair<QByteArray, mode_t>> fOpened;
};

// While it lives, the calling thread reaches files as nobody (its file
// system ids, setfsuid and setfsgid): the kernel checks its opens,
// creations, renames, ownership changes and faccessat(AT_EACCESS) questions
// as that account's, without root's powers over files, while the other
// threads stay root. aOpenFolders are open to nobody meanwhile
// (TOpenToNobody). Active() is false where the system refused (the test
// then skips).
class TAsNobody {
public:
  explicit TAsNobody(const QStringList &aOpenFolders = QStringList());
  ~TAsNobody();
  TAsNobody(const TAsNobody &) = delete;
  TAsNobody &operator=(const TAsNobody &) = delete;
  bool Active() const { return fActive; }

private:
  TOpenToNobody fOpen;
  bool fActive = false;
};

// The program and arguments that start another program as nobody
// (setpriv), or empty, with aWhyNot, where that is not possible here.
QStringList NobodyLauncher(QString *aWhyNot = nullptr);
