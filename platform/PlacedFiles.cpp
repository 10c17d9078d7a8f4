/*
 * Holds, behind one mutex, the inode and size last noted for each file name in a single followed
 * folder, until they are taken or a folder is set again.
 */
#include "platform/PlacedFiles.h"

#include <QFileInfo>
#include <mutex>
#include <utility>

namespace {

struct TPlacedFiles {
  std::mutex Lock;
  QString Folder;
  QHash<QString, TPlacedFile> Files;
};

TPlacedFiles &Placed()
{
  static TPlacedFiles lPlaced;
  return lPlaced;
}

} // namespace

void FollowPlacedFiles(const QString &aFolder)
{
  TPlacedFiles &p = Placed();
  std::lock_guard lGuard(p.Lock);
  // Compared as text with a file's absolute path, so a relative folder would match nothing.
  p.Folder = aFolder;
  p.Files.clear();
}

void NotePlacedFile(const QString &aFileName, const TPlacedFile &aFile)
{
  TPlacedFiles &p = Placed();
  std::lock_guard lGuard(p.Lock);
  // Bounded by the folder's own files: one entry a name.
  if (!p.Folder.isEmpty() && QFileInfo(aFileName).absolutePath() == p.Folder)
    p.Files.insert(aFileName, aFile);
}

QHash<QString, TPlacedFile> TakePlacedFiles()
{
  TPlacedFiles &p = Placed();
  std::lock_guard lGuard(p.Lock);
  // Handing out and emptying under one lock loses no entry noted meanwhile.
  return std::exchange(p.Files, {});
}
