#pragma once
// Hidden temporary names of our own beside a file being written:
// ".NAME.kelno-XXXXXX". Whoever writes under such a name holds a lock on the
// file until it is renamed into place, so a file under such a name that
// nobody holds and that has not changed for a while was left by a process
// that died, and can go.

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
// makes the entry (link, symlink) and tries another name on EEXIST.
QString HiddenTemporaryName(const QString &aTarget);

bool IsHiddenTemporaryName(const QString &aFileName);

// Removes the files under our hidden names in aFolder (not below) whose
// writer is gone; returns their names.
QStringList RemoveStaleTemporaries(const QString &aFolder);
