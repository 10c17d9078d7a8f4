/*
 * Keeps the records of the image database in step with names on disk. RenameWithRecords follows a
 * fixed order: probe whether the database can be written, rename on disk, move the records in one
 * transaction, and rename back when the records fail. FollowOutsideRenames starts where the disk
 * has already changed, so it can only move the records or report the failure. Causes taken from
 * exceptions go through CauseOf into the messages that Tell shows.
 */
#include "database/RecordsFollow.h"

#include "core/KelnoErrors.h"
#include "database/DataModule1.h"
#include "database/sqlcall/SQLiteCall.h"
#include "platform/FileTransfer.h"

#include <climits>

namespace {

QString CauseOf(const std::exception &e)
{
  // A database error gives its Cause() for the messages; other exceptions give what(), read as
  // UTF-8.
  if (const auto *lSQLite = dynamic_cast<const ESQLiteError *>(&e))
    return QString::fromStdString(lSQLite->Cause());
  return QString::fromUtf8(e.what());
}

QString DataOf(bool aFolder)
{
  return aFolder ? QStringLiteral("the gallery data of the folder and of the pictures in it")
                 : QStringLiteral("its gallery data (titles, link, check mark, rotation, crop and order)");
}

void Tell(const QString &aMessage)
{
  KelnoDialog(aMessage, mtError, MsgDlgButtons({mbOK}));
}

void MoveRecords(TDataModule1 &aDatabase, const QString &aFrom, const QString &aTo, bool aFolder)
{
  TSQLiteTransaction lTransaction(*aDatabase.SQLiteDatabase);
  if (aFolder)
    aDatabase.MoveFolderInDB(aFrom, aTo);
  else
    aDatabase.MoveFileRecord(aFrom, aTo, INT_MAX, false);
  // Reached only when the move raised nothing: an exception leaves before the commit, and
  // RenameWithRecords then tries to undo the disk rename.
  lTransaction.Commit();
}

} // namespace

bool DatabaseWritable(TDataModule1 &aDatabase, QString *aCause)
{
  TSQLiteDatabase &db = *aDatabase.SQLiteDatabase;
  // The write lock is what a change takes first: another program may hold it.
  try {
    db.RequireWritable();
    // SQLite does not nest transactions, so inside an open one the lock is not tried and
    // RequireWritable alone decides.
    if (!db.InTransaction()) {
      db.BeginTransaction(true);
      db.Rollback();
    }
    return true;
  } catch (const ESQLiteError &e) {
    if (aCause)
      *aCause = CauseOf(e);
    return false;
  }
}

bool RenameWithRecords(TDataModule1 *aDatabase, const QString &aFrom, const QString &aTo, bool aFolder,
                       const std::function<bool()> &aRename)
{
  if (!aDatabase)
    return aRename();
  const QString lDatabase = QString::fromStdString(aDatabase->SQLiteDatabase->FileName());
  QString lCause;
  if (!DatabaseWritable(*aDatabase, &lCause)) {
    Tell(QStringLiteral("\"%1\" was not renamed: the image database \"%2\" cannot be written (%3), so %4 could not "
                        "follow a new name.")
             .arg(aFrom, lDatabase, lCause, DataOf(aFolder)));
    return false;
  }
  // The records are untouched at this point, so a refused or failed rename needs no undoing.
  if (!aRename())
    return false;
  try {
    MoveRecords(*aDatabase, aFrom, aTo, aFolder);
    return true;
  } catch (const std::exception &e) {
    lCause = CauseOf(e);
  }
  QString lUndo;
  // The names are swapped: this renames aTo back to aFrom, and lUndo is there for the reason if
  // that fails.
  if (RenameCaseOnly(aTo, aFrom, &lUndo)) {
    Tell(QStringLiteral("\"%1\" was not renamed: %2 could not follow the new name into the image database \"%3\" (%4).")
             .arg(aFrom, DataOf(aFolder), lDatabase, lCause));
    return false;
  }
  Tell(QStringLiteral("\"%1\" has its new name, but %2 stayed with the old name \"%3\": the image database \"%4\" "
                      "could not be changed (%5), and the rename could not be undone (%6). Renamed back to its old "
                      "name, it has its data again.")
           .arg(aTo, DataOf(aFolder), aFrom, lDatabase, lCause, lUndo));
  // True although the records stayed behind: the result speaks of the disk, which has the new
  // name.
  return true;
}

bool FollowOutsideRenames(TDataModule1 *aDatabase, const std::vector<std::pair<QString, QString>> &aRenamed,
                          const QStringList &aGone)
{
  // No database or nothing to follow counts as success and shows no message.
  if (!aDatabase || (aRenamed.empty() && aGone.isEmpty()))
    return true;
  try {
    aDatabase->FollowFileRenames(aRenamed, aGone);
    return true;
  } catch (const std::exception &e) {
    QStringList lLines;
    for (const auto &[lFrom, lTo] : aRenamed)
      lLines << QStringLiteral("\"%1\" -> \"%2\"").arg(lFrom, lTo);
    Tell(QStringLiteral("Another program renamed files in the folder shown, but their gallery data (titles, link, "
                        "check mark, rotation, crop and order) stayed with the old names: the image database \"%1\" "
                        "could not be changed (%2). Renamed back, the files have their data again.\n\n%3")
             .arg(QString::fromStdString(aDatabase->SQLiteDatabase->FileName()), CauseOf(e),
                  lLines.join(QLatin1Char('\n'))));
    return false;
  }
}
