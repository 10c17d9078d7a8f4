#include "platform/HeldFolder.h"
#include "platform/HiddenTemporary.h"

#include <QFile>

#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int OpenFolder(const QByteArray &aPath)
{
  return ::open(aPath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Removes the plain files of the open folder aFd, never following a link;
// true when nothing else was in it.
bool RemoveFilesIn(int aFd)
{
  // A listing of its own, so the descriptor that holds the lock is untouched.
  const int lListing = ::openat(aFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR *lDir = lListing >= 0 ? ::fdopendir(lListing) : nullptr;
  if (!lDir) {
    if (lListing >= 0)
      ::close(lListing);
    return false;
  }
  bool lOnlyFiles = true;
  while (const dirent *e = ::readdir(lDir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
      continue;
    struct stat st;
    if (::fstatat(aFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
        || ::unlinkat(aFd, e->d_name, 0) != 0)
      lOnlyFiles = false;
  }
  ::closedir(lDir);
  return lOnlyFiles;
}

} // namespace

THeldFolder::THeldFolder(const QString &aFolder) : fPath(aFolder)
{
  const QByteArray lPath = QFile::encodeName(aFolder);
  if (::mkdir(lPath.constData(), 0700) != 0)
    return;
  fFd = OpenFolder(lPath);
  if (fFd < 0) {
    ::rmdir(lPath.constData());
    return;
  }
  // Held before it is marked: a marked folder that nobody holds is never
  // one still being made.
  ::flock(fFd, LOCK_EX | LOCK_NB);
  MarkTemporary(fFd);
}

THeldFolder::~THeldFolder()
{
  if (fFd < 0)
    return;
  if (RemoveFilesIn(fFd))
    ::rmdir(QFile::encodeName(fPath).constData());
  ::close(fFd);
}

void THeldFolder::Leave()
{
  if (fFd >= 0)
    ::close(fFd);
  fFd = -1;
}

bool RemoveAbandonedFolder(const QString &aFolder, int aMinAgeSeconds)
{
  const QByteArray lPath = QFile::encodeName(aFolder);
  const int lFd = OpenFolder(lPath);
  if (lFd < 0)
    return false;
  struct stat st;
  // Held by us from here on: no owner can come back to it.
  const bool lAbandoned = ::fstat(lFd, &st) == 0 && st.st_uid == ::geteuid()
                          && std::time(nullptr) - st.st_mtime >= aMinAgeSeconds && IsMarkedTemporary(lFd)
                          && ::flock(lFd, LOCK_EX | LOCK_NB) == 0;
  const bool lRemoved = lAbandoned && RemoveFilesIn(lFd) && ::rmdir(lPath.constData()) == 0;
  ::close(lFd);
  return lRemoved;
}
