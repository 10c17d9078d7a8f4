#pragma once
// A private folder of ours among other people's files (the temporary
// folder), for files another program reads after we hand them over, so they
// need real names. While we use it we hold it (a lock on the folder), and
// once held it carries the mark of our temporary files
// (platform/HiddenTemporary.h): a marked folder that nobody holds was left by
// a process that died, and its files can go.
//
// Where the file system keeps no marks nothing is provably ours, and a
// folder a kill left stays.

#include <QString>

class THeldFolder {
public:
  // Makes aFolder (owner-only) and holds it; Held() is false when it could
  // not be made.
  explicit THeldFolder(const QString &aFolder);
  // Removes the files in it and the folder, unless it was let go.
  ~THeldFolder();
  THeldFolder(const THeldFolder &) = delete;
  THeldFolder &operator=(const THeldFolder &) = delete;

  bool Held() const { return fFd >= 0; }
  // Lets the folder go as it is, for a program that may still read it: it
  // stays marked, so a later look removes it once abandoned.
  void Leave();
  const QString &Path() const { return fPath; }

private:
  QString fPath;
  int fFd = -1;
};

// Removes aFolder with the plain files in it when it carries our mark,
// belongs to this user, nobody holds it and it has not changed for
// aMinAgeSeconds; anything else in it (a folder, a link) stays, and so does
// the folder then. True when the folder went.
bool RemoveAbandonedFolder(const QString &aFolder, int aMinAgeSeconds);
