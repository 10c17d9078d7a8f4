#include "explorer/FolderRenames.h"

#include <QDir>
#include <QFile>
#include <dirent.h>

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

} // namespace

void TFolderRenames::Read(const QString &aFolder)
{
  fFolder = aFolder;
  if (!ReadInodes(aFolder, fInodes))
    fInodes.clear();
}

std::vector<std::pair<QString, QString>> TFolderRenames::Renamed()
{
  std::vector<std::pair<QString, QString>> lRenamed;
  QHash<QString, quint64> lNow;
  if (fFolder.isEmpty() || !ReadInodes(fFolder, lNow))
    return lRenamed;
  const QHash<quint64, QStringList> lBefore = NamesByInode(fInodes), lAfter = NamesByInode(lNow);
  for (auto it = lAfter.cbegin(); it != lAfter.cend(); ++it) {
    const QStringList lOld = lBefore.value(it.key());
    // One name gone, one name new, for the same file.
    if (lOld.size() != 1 || it.value().size() != 1 || lNow.contains(lOld.first())
        || fInodes.contains(it.value().first()))
      continue;
    const QDir lFolder(fFolder);
    lRenamed.emplace_back(lFolder.filePath(lOld.first()), lFolder.filePath(it.value().first()));
  }
  fInodes = std::move(lNow);
  return lRenamed;
}
