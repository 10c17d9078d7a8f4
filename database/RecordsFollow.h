#pragma once
// A file or folder renamed on disk with its records in the image database
// following it, or not renamed at all: gallery data that cannot follow a new
// name is never left behind under the old one, where nothing finds it.

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class TDataModule1;

// Whether the image database takes changes now; when not, aCause says why
// in plain words. Changes nothing.
bool DatabaseWritable(TDataModule1 &aDatabase, QString *aCause = nullptr);

// Renames aFrom to aTo with aRename (which asks and tells its own failures,
// true when the disk has the new name) and moves the records along. A
// database that cannot be written refuses before the disk changes; records
// that fail to follow undo the rename. Both are told in plain words, and the
// file keeps its name and its data. Without a database only the disk
// changes. True when the disk has the new name.
bool RenameWithRecords(TDataModule1 *aDatabase, const QString &aFrom, const QString &aTo, bool aFolder,
                       const std::function<bool()> &aRename);

// Files another program renamed (old and new full names) take their records
// along, and files gone because another took their name lose theirs
// (TDataModule1::FollowFileRenames). A database that cannot take the change
// is told in plain words, and the records stay under the old names: renamed
// back, the files have them again. False then.
bool FollowOutsideRenames(TDataModule1 *aDatabase, const std::vector<std::pair<QString, QString>> &aRenamed,
                          const QStringList &aGone);
