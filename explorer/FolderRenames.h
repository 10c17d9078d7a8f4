#pragma once
// The files another program renamed in the folder shown. A rename moves a
// file to a new name and keeps its inode; the folder is read whole each time
// (names and inodes, as the folder lists them, without a look at each file),
// and a file is taken as renamed only when its inode left its old name and
// took one that was not there before. A file replaced under its name, one
// deleted beside a new one, or a name that swapped files is no rename.

#include <QHash>
#include <QString>
#include <utility>
#include <vector>

class TFolderRenames {
public:
  // Reads the folder as it is now: the names later renames start from.
  void Read(const QString &aFolder);
  // The renames since the last read of the same folder, as full names from
  // and to; the folder as it is now becomes the next start. Nothing for a
  // folder read before under another name, or one that cannot be read.
  std::vector<std::pair<QString, QString>> Renamed();

private:
  QString fFolder;
  QHash<QString, quint64> fInodes; // the regular files' inodes, by name
};
