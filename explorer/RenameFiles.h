#pragma once
// The checks before a batch rename and the rename itself: three passes that
// let names be swapped or changed in letter case only, each file's image
// database record moving along in one transaction.

#include <QString>
#include <QStringList>
#include <functional>

class TDataModule1;

// The rows of a batch rename, all in one folder.
struct TRenameRows {
  QString Folder;
  QStringList Names;    // current names, without folder
  QStringList NewNames; // in the same order
  QString FullName(const QString &aName) const;
};

enum TRenameCheck : int32_t {
  rcStop = 0,           // a message told why; nothing was renamed
  rcProceed = 1,        // the user confirmed
  rcPatternChanged = 2, // a counter went into the pattern (Settings.RenameFileName)
};

// The checks on "OK", in order, with their messages and the confirmation.
// aAdvanced: the pattern page (aPattern is its pattern).
TRenameCheck CheckNewNames(const TRenameRows &aRows, bool aAdvanced, bool aAnyAction, const QString &aPattern);

struct TRenameEvents {
  // A row now shows a temporary name.
  std::function<void(int aRow, const QString &aName)> RowRenamed;
  // Background loading in the folder shown stops before the first rename.
  std::function<void()> BeforeRename;
};

// Renames aRows (the database records move along when aDatabase is given).
// True only when it ran to the end without being cancelled. "Renaming
// cancelled." (KelnoException) when the user stops at a name taken by a
// file outside the rows.
bool RenameFileRows(TRenameRows &aRows, TDataModule1 *aDatabase, const TRenameEvents &aEvents = {});
