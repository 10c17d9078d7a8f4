#pragma once
// Hidden temporary names of our own beside a file being written:
// ".NAME.kelno-XXXXXX". Whoever writes under such a name holds a lock on the
// file until it is renamed into place, so a file under such a name that
// nobody holds and that has not changed for a while was left by a process
// that died, and can go.
//
// A name is no proof: a user may name a file of their own like that. So the
// file also carries a mark that only we set (the extended attribute
// "user.kelno.temporary"), and only a file with both goes. Where the file
// system keeps no such attributes nothing is provably ours and nothing goes:
// a leftover that stays costs far less than a user's file deleted.

#include <QString>
#include <QStringList>

// A new hidden file beside aTarget, created (mode 0666 less the umask) and
// locked. Fd is -1 when it could not be made, with errno telling why.
struct THiddenTemporary {
  int Fd = -1;
  QString Name;
};
THiddenTemporary CreateHiddenTemporary(const QString &aTarget);

// A hidden name beside aTarget that nobody held a moment ago; the caller
// makes the entry (link, symlink) and tries another name on EEXIST. A file
// linked there is marked first (MarkTemporary), or it stays if left.
QString HiddenTemporaryName(const QString &aTarget);

// Sets or takes away the mark of our temporary files on the open file aFd;
// false where the file system keeps no mark. A file put in place carries
// none, so it never passes for a leftover under any later name.
bool MarkTemporary(int aFd);
void UnmarkTemporary(int aFd);
// True when the open file or folder aFd carries the mark.
bool IsMarkedTemporary(int aFd);

bool IsHiddenTemporaryName(const QString &aFileName);

// Removes the files under our hidden names in aFolder (not below) that carry
// our mark and whose writer is gone; returns their names. Symbolic links
// and folders always stay.
QStringList RemoveStaleTemporaries(const QString &aFolder);
