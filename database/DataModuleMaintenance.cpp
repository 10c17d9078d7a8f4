// Clean-up, emptying, and the rows that follow copies and moves of files.

#include "database/DataModule1.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "database/DBPaths.h"
#include "database/DataModuleHooks.h"
#include "database/SQLiteQt.h"
#include "platform/SaveFileCommit.h"

#include <QFileInfo>
#include <functional>

namespace {

// Component-exact "at or below" as SQL: the parameter :Prefix is the folder
// with its trailing "/".
const char kBelowFiles[] = "SELECT FullFilename FROM Files WHERE substr(FullFilename, 1, length(:Prefix)) = :Prefix;";
// The folder's own row has no trailing "/", so the prefix alone would miss it; hence the extra
// equality. For "/a/b" the prefix "/a/b/" takes "/a/b/c" but not "/a/bc". Comparing with substr
// also keeps "%" and "_" in names as plain characters, which LIKE would treat as wildcards.
const char kAtOrBelowFolders[] =
    "SELECT Folder FROM Folders WHERE Folder = :Folder OR substr(Folder, 1, length(:Prefix)) = :Prefix;";

} // namespace

// ---- clean-up

bool TDataModule1::FileRowHoldsData(const TSQLiteQuery &q, QString &aLastFolder, bool &aLastFolderCustom)
{
  // The first finding ends the test with true; only a row that passes every check below may be
  // deleted by CleanTables.
  const QString lName = FieldText(q, "FullFilename");
  if (!FieldText(q, "Title1").isEmpty() || !FieldText(q, "Title2").isEmpty() || !FieldText(q, "Link").isEmpty())
    return true;
  // A missing row reads as checked, so deleting a row with any other value would check the picture
  // again.
  if (q.FieldAsText("Selected") != "1")
    return true;
  int32_t lExif = 0;
  const int32_t lStored = int32_t(q.FieldAsInt("Rotation"));
  const bool lKept = KeptRotationStands(lStored != 0 && !ReplaceRefusal(lName).isEmpty(), lStored);
  const bool lExplainedByEXIF = Settings.EXIFAutoRotate && !lKept && ImageRotationFromEXIF(lName, lExif);
  // A rotation that EXIF explains is no reason to keep the row, since NoRowRotation finds the same
  // value without it. A kept rotation always counts, upright too, because EXIF would otherwise
  // take over again. In the remaining cases the row counts if ShownRotation is not 0.
  if (!lExplainedByEXIF && (lKept || ShownRotation(lStored) != 0))
    return true;
  const QString lFolder = FolderOfFile(lName);
  // The caller owns this one-entry cache, so consecutive rows of the same folder cost a single
  // lookup of the sort type.
  if (lFolder != aLastFolder) {
    aLastFolder = lFolder;
    aLastFolderCustom = ImagesSortTypeFromDB(lFolder) == istCustom;
  }
  // In a custom-sorted folder the rows carry the order of the pictures in SortIndex, so none of
  // them can go.
  if (aLastFolderCustom)
    return true;
  auto lRect = [&](const char *l, const char *t, const char *r, const char *b) {
    return TRect{int32_t(q.FieldAsInt(l)), int32_t(q.FieldAsInt(t)), int32_t(q.FieldAsInt(r)),
                 int32_t(q.FieldAsInt(b))};
  };
  if (CropRectValid(lRect("TNCropLeft", "TNCropTop", "TNCropRight", "TNCropBottom"))
      || CropRectValid(lRect("ImageCropLeft", "ImageCropTop", "ImageCropRight", "ImageCropBottom")))
    return true;
  // A time of up to 0.001 counts as no poster frame chosen.
  return q.FieldAsDouble("MoviePosterFrameTime") > 0.001;
}

// Compares the row with the current default settings, so what counts as data changes with them: a
// row with SortReversed 1 is dispensable on this point while the default is reversed, and holds
// data once it is not.
bool TDataModule1::FolderRowHoldsData(const TSQLiteQuery &q)
{
  if (!FieldText(q, "Title").isEmpty() || !FieldText(q, "DefaultImageFileName").isEmpty()
      || !FieldText(q, "StyleFileName").isEmpty() || q.FieldAsText("Selected") != "1")
    return true;
  return (q.FieldAsInt("SortReversed") != 0) != Settings.ImageDefaultSort.Reversed
         || q.FieldAsInt("SortType") != Settings.ImageDefaultSort.SortType
         || q.FieldAsInt("FolderSortType") != Settings.FoldersDefaultSortType
         || (q.FieldAsInt("FolderSortReversed") != 0) != Settings.FoldersDefaultSortReversed;
}

namespace {

// One pass of the clean-up over a table: the rows aDoomed picks are decided
// on a walk and deleted afterwards in one transaction, so deleting never
// disturbs the walk. False when the user cancelled.
bool CleanTablePass(TSQLiteDatabase &db, TDBProgress &aProgress, const char *aTable, const char *aKey, int aFrom,
                    int aSpan, const std::function<bool(const TSQLiteQuery &)> &aDoomed)
{
  const std::string lTable = aTable;
  const int32_t n = int32_t(db.GetSingleInteger("SELECT COUNT(*) FROM " + lTable + ";"));
  std::vector<QString> lDoomed;
  int32_t r = 1;
  for (TSQLiteQuery q = db.Query("SELECT * FROM " + lTable + ";"); !q.Eof(); q.Next()) {
    ++r;
    // The pass fills its own part of the bar: for the folders aFrom is 60 and aSpan is 20. An
    // empty table never enters the loop, so n is not 0 here.
    aProgress.SetPosition(aFrom + MulDiv(aSpan, r, n));
    if (aProgress.Cancelled())
      break;
    if (aDoomed(q))
      lDoomed.push_back(FieldText(q, aKey));
  }
  // Cancelling stops the walk, but the rows picked up to then are still deleted below. The answer
  // is taken before deleting, so a later cancel does not count for this pass.
  const bool lCancelled = aProgress.Cancelled();
  // SQL cannot bind table or column names, so these are joined into the text and must stay
  // constants, as CleanTables passes them. The row's key is bound.
  const std::string lDelete = "DELETE FROM " + lTable + " WHERE " + aKey + "=:Key;";
  TSQLiteTransaction lTransaction(db);
  for (const QString &lName : lDoomed) {
    AddParam(db, "Key", lName);
    db.ExecSQL(lDelete);
  }
  lTransaction.Commit();
  return !lCancelled;
}

} // namespace

void TDataModule1::CleanTables()
{
  TSQLiteDatabase &db = *SQLiteDatabase;
  std::unique_ptr<TDBProgress> lProgress =
      ShowDBProgress(QString(), QStringLiteral("Cleaning images database"), true, 0);
  try {
    QString lLastFolder = QStringLiteral("\n"); // no folder has this name
    bool lLastCustom = false;
    const bool lFilesDone = CleanTablePass(db, *lProgress, "Files", "FullFilename", 0, 60, [&](const TSQLiteQuery &q) {
      // With DBCleanRemoveNonExistImg off, the row of a vanished file is judged by its data alone
      // and may survive.
      return (Settings.DBCleanRemoveNonExistImg && !QFileInfo::exists(FieldText(q, "FullFilename")))
             || !FileRowHoldsData(q, lLastFolder, lLastCustom);
    });
    if (!lFilesDone)
      return;
    const bool lFoldersDone = CleanTablePass(db, *lProgress, "Folders", "Folder", 60, 20, [&](const TSQLiteQuery &q) {
      // No setting is asked for folders: the row of a folder that is gone is dropped even if it
      // holds data.
      return !QFileInfo(FieldText(q, "Folder")).isDir() || !FolderRowHoldsData(q);
    });
    if (!lFoldersDone)
      return;
    lProgress->SetLabel(QStringLiteral("Optimizing images database"));
    lProgress->SetPosition(80);
    if (!lProgress->Cancelled())
      lProgress->SetPosition(100);
  } catch (const std::exception &e) {
    KelnoDialog(QStringLiteral("Unable to clean tables (CleanTables)\n") + QString::fromUtf8(e.what()), mtError,
                MsgDlgButtons({mbOK}));
  }
}

void TDataModule1::EmptyTables(bool aDeleteFiles, bool aDeleteFolders, bool aDeleteBookmarks)
{
  if (aDeleteFiles)
    SQLiteDatabase->ExecSQL("DELETE FROM Files;");
  if (aDeleteFolders)
    SQLiteDatabase->ExecSQL("DELETE FROM Folders;");
  if (aDeleteBookmarks)
    SQLiteDatabase->ExecSQL("DELETE FROM FolderBookmarks;");
}

// ---- rows that follow files and folders

void TDataModule1::GetFileNamesInFolder(const QString &aFromBaseFolder, const QString &aToBaseFolder,
                                        QStringList &aToFilenames, QStringList &aFromFilenames)
{
  AddParam(*SQLiteDatabase, "Prefix", WithTrailingSlash(aFromBaseFolder));
  // Both lists grow in step, so entry i of one belongs to entry i of the other: moving "/a" to
  // "/b" pairs "/a/x/1.jpg" with "/b/x/1.jpg". They are appended to, not cleared, and no row is
  // changed while the query is open.
  for (TSQLiteQuery q = SQLiteDatabase->Query(kBelowFiles); !q.Eof(); q.Next()) {
    const QString lName = FieldText(q, 0);
    aFromFilenames << lName;
    aToFilenames << ReplaceFolderInFileName(lName, ExcludeTrailingSlash(aFromBaseFolder),
                                            ExcludeTrailingSlash(aToBaseFolder));
  }
}

// Unlike GetFileNamesInFolder this also returns the base folder itself, which has a record of its
// own.
void TDataModule1::GetFolderNamesInFolder(const QString &aFromBaseFolder, const QString &aToBaseFolder,
                                          QStringList &aToFilenames, QStringList &aFromFilenames)
{
  const QString lFrom = ExcludeTrailingSlash(aFromBaseFolder);
  AddParam(*SQLiteDatabase, "Folder", lFrom);
  AddParam(*SQLiteDatabase, "Prefix", WithTrailingSlash(lFrom));
  for (TSQLiteQuery q = SQLiteDatabase->Query(kAtOrBelowFolders); !q.Eof(); q.Next()) {
    const QString lName = FieldText(q, 0);
    aFromFilenames << lName;
    aToFilenames << ReplaceFolderInFileName(lName, lFrom, ExcludeTrailingSlash(aToBaseFolder));
  }
}

void TDataModule1::MoveFolderRecord(const QString &aFrom, const QString &aTo)
{
  if (aFrom == aTo)
    return;
  AddParam(*SQLiteDatabase, "Folder", aTo);
  // Whatever is recorded under aTo belonged to a folder that is being replaced. It goes even if
  // aFrom has no record, so that the moved folder does not inherit foreign settings, and it has to
  // go before the UPDATE gives another row the same key.
  SQLiteDatabase->ExecSQL("DELETE FROM Folders WHERE Folder=:Folder;");
  if (!FolderExistsInDB(aFrom))
    return;
  AddParam(*SQLiteDatabase, "ToFolder", aTo);
  AddParam(*SQLiteDatabase, "FromFolder", aFrom);
  SQLiteDatabase->ExecSQL("UPDATE Folders SET Folder=:ToFolder WHERE Folder=:FromFolder;");
}

void TDataModule1::CopyFolderRecord(const QString &aFrom, const QString &aTo)
{
  if (aFrom == aTo)
    return;
  AddParam(*SQLiteDatabase, "Folder", aTo);
  SQLiteDatabase->ExecSQL("DELETE FROM Folders WHERE Folder=:Folder;");
  if (!FolderExistsInDB(aFrom))
    return;
  TFolderInfo lInfo;
  lInfo.FullName = aFrom;
  // FullName is the key for loading and then for saving, so it may change only between the two
  // calls. The copy carries what TFolderInfo holds.
  LoadFolderDBInfo(lInfo);
  lInfo.FullName = aTo;
  SaveFolderInfo(lInfo);
}

void TDataModule1::MoveFileRecord(const QString &aFromFileName, const QString &aToFileName, int32_t aNewSortId,
                                  bool aUpdateSortId)
{
  if (aFromFileName == aToFileName)
    return;
  TSQLiteDatabase &db = *SQLiteDatabase;
  AddParam(db, "FullFilename", aToFileName);
  // Clears the target name first, so that the rename below does not meet another row there.
  // Without a row for aFromFileName the updates then change nothing.
  db.ExecSQL("DELETE FROM Files WHERE FullFilename=:FullFilename;");
  AddParam(db, "aToFileName", aToFileName);
  AddParam(db, "aFromFileName", aFromFileName);
  db.ExecSQL("UPDATE Files SET FullFilename=:aToFileName WHERE FullFilename=:aFromFileName;");
  if (aUpdateSortId) {
    db.AddParamInt("SortIndex", aNewSortId);
    // The row already bears its new name at this point, so the sort position is written under
    // aToFileName.
    AddParam(db, "FullFilename", aToFileName);
    db.ExecSQL("UPDATE Files SET SortIndex=:SortIndex WHERE FullFilename=:FullFilename;");
  }
}

// Works in three passes so that swaps and chains come out right. For a to b and b to a, the rows
// first become aside 0 and aside 1, the delete then finds nothing under a or b, and finally aside
// 0 becomes b and aside 1 becomes a. Renaming directly would have let one row meet the other.
void TDataModule1::FollowFileRenames(const std::vector<std::pair<QString, QString>> &aRenamed, const QStringList &aGone)
{
  TSQLiteDatabase &db = *SQLiteDatabase;
  TSQLiteTransaction lTransaction(db);
  // Every row that moves first steps aside, under a key no file has (file
  // keys are absolute paths), so that no row meets another on the way.
  const auto lAside = [](size_t i) { return QStringLiteral("\x01renamed\x01%1").arg(i); };
  for (size_t i = 0; i < aRenamed.size(); ++i) {
    AddParam(db, "Aside", lAside(i));
    AddParam(db, "FullFilename", aRenamed[i].first);
    db.ExecSQL("UPDATE Files SET FullFilename=:Aside WHERE FullFilename=:FullFilename;");
  }
  // What is left under a new name was another file's.
  QStringList lLeft = aGone;
  for (const auto &r : aRenamed)
    lLeft << r.second;
  // Must run after the first pass: the rows to be moved are out of reach by then, and only
  // leftovers are deleted.
  for (const QString &lName : lLeft) {
    AddParam(db, "FullFilename", lName);
    db.ExecSQL("DELETE FROM Files WHERE FullFilename=:FullFilename;");
  }
  for (size_t i = 0; i < aRenamed.size(); ++i) {
    AddParam(db, "FullFilename", aRenamed[i].second);
    AddParam(db, "Aside", lAside(i));
    db.ExecSQL("UPDATE Files SET FullFilename=:FullFilename WHERE FullFilename=:Aside;");
  }
  lTransaction.Commit();
}

void TDataModule1::CopyFileRecord(const QString &aFromFileName, const QString &aToFileName, int32_t aNewSortId,
                                  bool aUpdateSortId)
{
  if (aFromFileName == aToFileName || !FileExistsInDB(aFromFileName))
    return;
  TSQLiteDatabase &db = *SQLiteDatabase;
  // Whole rows travel through a temporary copy, whatever columns they have.
  db.ExecSQL("DROP TABLE IF EXISTS temp.FilesCopy;");
  // Drops the temporary table on every way out, exceptions included. The destructor swallows
  // errors because one thrown during unwinding would end the program.
  struct TDropCopy {
    TSQLiteDatabase &Db;
    ~TDropCopy()
    {
      try {
        Db.ExecSQL("DROP TABLE IF EXISTS temp.FilesCopy;");
      } catch (...) {
      }
    }
  } lDrop{db};
  AddParam(db, "FullFilename", aFromFileName);
  db.ExecSQL("CREATE TEMP TABLE FilesCopy AS SELECT * FROM Files WHERE FullFilename=:FullFilename;");
  AddParam(db, "FullFilename", aToFileName);
  // Needs no WHERE, as the temporary table holds only the source's row.
  db.ExecSQL("UPDATE FilesCopy SET FullFilename=:FullFilename;");
  if (aUpdateSortId) {
    db.AddParamInt("SortIndex", aNewSortId);
    db.ExecSQL("UPDATE FilesCopy SET SortIndex=:SortIndex;");
  }
  // REPLACE removes a row that conflicts on a unique key, so an earlier record of the target gives
  // way. SELECT * fits because the copy was created with the columns of Files in their order.
  db.ExecSQL("INSERT OR REPLACE INTO Files SELECT * FROM FilesCopy;");
}

// Moves or copies the records of a folder, its subfolders and their files as one unit.
// DBFileOperation gets here with its own TSQLiteTransaction open, so the two nest.
void TDataModule1::TransferRecordsInFolder(const QString &aFromFolder, const QString &aToFolder, bool aMove)
{
  TSQLiteTransaction lTransaction(*SQLiteDatabase);
  QStringList lTos, lFroms;
  GetFolderNamesInFolder(aFromFolder, aToFolder, lTos, lFroms);
  for (qsizetype i = 0; i < lFroms.size(); ++i)
    aMove ? MoveFolderRecord(lFroms[i], lTos[i]) : CopyFolderRecord(lFroms[i], lTos[i]);
  // The collecting methods append, so without clearing the folder names would be handled again as
  // files.
  lTos.clear();
  lFroms.clear();
  GetFileNamesInFolder(aFromFolder, aToFolder, lTos, lFroms);
  for (qsizetype i = 0; i < lFroms.size(); ++i)
    aMove ? MoveFileRecord(lFroms[i], lTos[i], 0, false) : CopyFileRecord(lFroms[i], lTos[i], 0, false);
  lTransaction.Commit();
}

void TDataModule1::MoveFolderInDB(const QString &aFromFolder, const QString &aToFolder)
{
  const QString lFrom = ExcludeTrailingSlash(aFromFolder), lTo = ExcludeTrailingSlash(aToFolder);
  // From "/" the prefix would match every absolute path in the tables.
  if (lFrom == QStringLiteral("/") || lFrom == lTo)
    return;
  TransferRecordsInFolder(lFrom, lTo, true);
}

bool TDataModule1::DBFileOperation(const QStringList &aFromFileNames, const QString &aToFolder,
                                   TFileOperation aFileOperation)
{
  if (aFromFileNames.isEmpty())
    return false;
  const QString lToFolder = ExcludeTrailingSlash(aToFolder);
  // The folder of the first file decides for the whole list whether the custom order is carried
  // over.
  const bool lKeepOrder = ImagesSortTypeFromDB(FolderOfFile(aFromFileNames.first())) == istCustom;
  int64_t lMax = 0;
  if (lKeepOrder) {
    lMax = FolderMaxSortIDFromDB(lToFolder);
    const auto &lContains = DataModuleHooks().ContainsImages;
    // Has to be asked before the files arrive, since afterwards the target would hold pictures in
    // any case. A target without pictures takes over the custom sorting; one that has some keeps
    // its own.
    if (lContains && !lContains(lToFolder))
      SaveImageCustomSortType(lToFolder);
  }
  const auto &lOperation = DataModuleHooks().FileOperation;
  // Without a hook, or when the operation reports failure, no file or folder record is
  // transferred.
  if (!lOperation || !lOperation(aFromFileNames, lToFolder, aFileOperation))
    return false;
  // One commit for the records of all the files, however many; also when a
  // record fails, since the files before it have moved already.
  TSQLiteTransaction lTransaction(*SQLiteDatabase);
  const auto lTransfer = [&] {
    for (qsizetype i = 0; i < aFromFileNames.size(); ++i) {
      const QString lSource = ExcludeTrailingSlash(aFromFileNames[i]);
      const QString lTarget = WithTrailingSlash(lToFolder) + LastPathPart(lSource);
      if (lSource == lTarget)
        continue;
      // From here on the disk tells what happened, not aFileOperation: a source that still exists
      // was copied, one that is gone was moved.
      if (QFileInfo(lTarget).isDir()) {
        if (QFileInfo(lSource).isDir()) {
          TransferRecordsInFolder(lSource, lTarget, false);
        } else {
          MoveFolderInDB(lSource, lTarget);
        }
        continue;
      }
      int32_t lPosition = NoSortInteger;
      // New files line up behind the existing ones: with a maximum of 7 the first three get 8, 9
      // and 10, and with no position in the target yet 0, 1 and 2. Without custom order
      // NoSortInteger is written, which clears the position brought from the old folder.
      if (lKeepOrder)
        lPosition = int32_t(lMax == NoSortInteger ? i : lMax + 1 + i);
      if (QFileInfo::exists(lSource))
        CopyFileRecord(lSource, lTarget, lPosition, true);
      else
        MoveFileRecord(lSource, lTarget, lPosition, true);
    }
  };
  try {
    lTransfer();
  } catch (...) {
    // A failure of this commit is swallowed so that the throw below passes on the original error.
    try {
      lTransaction.Commit();
    } catch (...) {
    }
    throw;
  }
  lTransaction.Commit();
  return true;
}
