#pragma once
// An exclusive lock between processes, and between threads of one process,
// on a lock file kept beside the file it guards. Whoever reads a file shared
// by several copies of Kelno, changes it by what it read and writes it back
// holds the lock from the read to the write, so that no change of another
// copy falls between them and is lost.

#include <QString>

class TFileLock {
public:
  // Waits until aLockFile (made owner-only when missing) is locked. Where no
  // lock file can be made (a folder this account may not write) nothing is
  // locked: the write that follows fails there on its own.
  explicit TFileLock(const QString &aLockFile);
  ~TFileLock();
  TFileLock(const TFileLock &) = delete;
  TFileLock &operator=(const TFileLock &) = delete;

  bool Held() const { return fFile >= 0; }

private:
  int fFile = -1;
};

// "<aFile>.lock": the lock file of a file of Kelno's own.
QString LockFileBeside(const QString &aFile);
