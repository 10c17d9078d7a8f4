#include "explorer/FolderRenames.h"

#include "platform/PlacedFiles.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The names of the folder's regular files (and of those whose kind the
// folder does not list) with their inodes; false when it cannot be read.
bool ReadInodes(const QString &aFolder, QHash<QString, quint64> &aInodes)
{
  aInodes.clear();
  DIR *lDir = ::opendir(QFile::encodeName(aFolder).constData());
  if (!lDir)
    return false;
  while (const dirent *e = ::readdir(lDir))
    if (e->d_type == DT_REG || e->d_type == DT_UNKNOWN) {
      const QString lName = QFile::decodeName(e->d_name);
      if (lName != QLatin1String(".") && lName != QLatin1String(".."))
        aInodes.insert(lName, quint64(e->d_ino));
    }
  ::closedir(lDir);
  return true;
}

// The names that hold each inode.
QHash<quint64, QStringList> NamesByInode(const QHash<QString, quint64> &aInodes)
{
  QHash<quint64, QStringList> lNames;
  for (auto it = aInodes.cbegin(); it != aInodes.cend(); ++it)
    lNames[it.value()] << it.key();
  return lNames;
}

// The clock file times are taken from, or one behind it: a file made after
// this moment never has an earlier birth time.
timespec CoarseNow()
{
  timespec t{0, 0};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &t);
  return t;
}

bool Before(const statx_timestamp &a, const timespec &b)
{
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && int64_t(a.tv_nsec) < int64_t(b.tv_nsec));
}

// The name part of a picture's full name when it lies in aFolder, else empty.
QString NameIn(const QString &aFolder, const QString &aFullFileName)
{
  const qsizetype lSlash = aFullFileName.lastIndexOf(QLatin1Char('/'));
  if (lSlash < 0)
    return QString();
  const QString lFolder = lSlash == 0 ? QStringLiteral("/") : aFullFileName.left(lSlash);
  return lFolder == aFolder ? aFullFileName.mid(lSlash + 1) : QString();
}

} // namespace

void TFolderRenames::Read(const QString &aFolder, const std::vector<TFolderPicture> &aPictures)
{
  fFolder = aFolder;
  fState = TState();
  fFollowed.reset();
  // Before the read: a file written meanwhile is told, or read.
  FollowPlacedFiles(aFolder);
  fState.ReadTime = CoarseNow();
  QHash<QString, quint64> lNow;
  if (!ReadInodes(aFolder, lNow))
    return;
  for (const TFolderPicture &p : aPictures) {
    const auto it = lNow.constFind(NameIn(aFolder, p.FullFileName));
    if (it != lNow.cend())
      fState.Known.insert(p.ID, TKnown{it.value(), -1});
  }
}

void TFolderRenames::Stop()
{
  if (fFolder.isEmpty())
    return;
  fFolder.clear();
  fState = TState();
  fFollowed.reset();
  FollowPlacedFiles(QString());
}

void TFolderRenames::TakeOwnWrites(TState &aState, const std::vector<TFolderPicture> &aPictures)
{
  const QHash<QString, TPlacedFile> lPlaced = TakePlacedFiles();
  if (lPlaced.isEmpty())
    return;
  for (const TFolderPicture &p : aPictures) {
    const auto it = lPlaced.constFind(p.FullFileName);
    if (it == lPlaced.cend())
      continue;
    aState.Known.insert(p.ID, TKnown{it->Inode, it->Size});
    aState.OwnWrites.insert(it->Inode);
  }
}

bool TFolderRenames::SameFile(const TState &aState, const QString &aName, quint64 aInode, const TKnown &aKnown,
                              qint64 aListedSize)
{
  if (aState.OwnWrites.contains(aInode))
    return true;
  struct statx s;
  if (::statx(AT_FDCWD, QFile::encodeName(aName).constData(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME | STATX_SIZE,
              &s)
          != 0
      || s.stx_ino != aInode)
    return false;
  if (s.stx_mask & STATX_BTIME)
    return Before(s.stx_btime, aState.ReadTime);
  // A file system that keeps no birth time: the size the file had, as a
  // new file seldom has the same.
  return qint64(s.stx_size) == (aKnown.Size >= 0 ? aKnown.Size : aListedSize);
}

TFolderMoves TFolderRenames::Follow(const std::vector<TFolderPicture> &aPictures)
{
  TFolderMoves r;
  fFollowed.reset();
  if (fFolder.isEmpty())
    return r;
  TState lState = fState;
  TakeOwnWrites(lState, aPictures);
  QHash<int32_t, TKnown> &lKnown = lState.Known;
  const timespec lReadTime = CoarseNow();
  QHash<QString, quint64> lNow;
  if (!ReadInodes(fFolder, lNow))
    return r;
  const QHash<quint64, QStringList> lNames = NamesByInode(lNow);
  QHash<quint64, int> lClaims; // pictures that were each inode
  for (const TKnown &k : std::as_const(lKnown))
    ++lClaims[k.Inode];
  const QDir lFolder(fFolder);

  // First the pictures whose file stayed or moved, so that the others know
  // which names a moved file took.
  QSet<int32_t> lSettled, lShown;
  QSet<QString> lTaken;
  for (const TFolderPicture &p : aPictures) {
    lShown.insert(p.ID);
    const QString lName = NameIn(fFolder, p.FullFileName);
    const auto k = lKnown.constFind(p.ID);
    if (lName.isEmpty() || k == lKnown.cend())
      continue;
    if (lNow.value(lName, ~quint64(0)) == k->Inode) {
      lSettled.insert(p.ID);
      continue;
    }
    // One name for the file, and no other picture was the same file.
    const QStringList lTo = lNames.value(k->Inode);
    if (lTo.size() != 1 || lClaims.value(k->Inode) != 1
        || !SameFile(lState, lFolder.filePath(lTo.first()), k->Inode, *k, p.Size))
      continue;
    r.Renamed.emplace_back(p.ID, lFolder.filePath(lTo.first()));
    lTaken.insert(lTo.first());
    lSettled.insert(p.ID);
  }
  for (const TFolderPicture &p : aPictures) {
    const QString lName = NameIn(fFolder, p.FullFileName);
    if (lName.isEmpty() || lSettled.contains(p.ID))
      continue;
    const auto lHeld = lNow.constFind(lName);
    if (lTaken.contains(lName)) {
      r.Gone << p.ID;
      lKnown.remove(p.ID);
    } else if (lHeld == lNow.cend()) {
      // Deleted, or moved out of the folder: a later read of the folder shows it.
      lKnown.remove(p.ID);
    } else {
      // Written anew under its name, or new to the model: the file of that name.
      struct stat s;
      const bool lStat = ::lstat(QFile::encodeName(lFolder.filePath(lName)).constData(), &s) == 0;
      lKnown.insert(p.ID, TKnown{lHeld.value(), lStat ? qint64(s.st_size) : -1});
    }
  }
  for (auto it = lKnown.begin(); it != lKnown.end();)
    it = lShown.contains(it.key()) ? std::next(it) : lKnown.erase(it);
  lState.OwnWrites.clear();
  lState.ReadTime = lReadTime;
  if (r.Empty())
    fState = std::move(lState);
  else
    fFollowed = std::move(lState);
  return r;
}

void TFolderRenames::Taken()
{
  if (fFollowed)
    fState = std::move(*fFollowed);
  fFollowed.reset();
}
