// Per-folder data of the image database.

#include "database/DataModule1.h"

#include "core/Globals.h"
#include "database/DBPaths.h"
#include "database/DataModuleHooks.h"
#include "database/SQLiteQt.h"
#include "database/UpdateElseInsert.h"

namespace {

// Binds the five sort values that SaveFolderInfo and SaveSortInfo share. The names must stay equal
// to the placeholders in both methods' SQL, and the flags are written as 1 or 0 because the
// loaders test for 1.
void AddSortParams(TSQLiteDatabase &db, const TFolderInfo &f)
{
  db.AddParamInt("SortType", f.ImageSort.SortType);
  AddParam(db, "SortField", f.ImageSort.FieldName);
  db.AddParamInt("SortReversed", f.ImageSort.Reversed ? 1 : 0);
  db.AddParamInt("FolderSortType", f.FoldersSortType);
  db.AddParamInt("FolderSortReversed", f.FoldersSortReversed ? 1 : 0);
}

} // namespace

// A folder without a row gives an empty title, the same as a row whose title is empty.
QString TDataModule1::LoadFolderTitle(const QString &aFolder)
{
  AddParam(*SQLiteDatabase, "Folder", ExcludeTrailingSlash(aFolder));
  TSQLiteQuery q = SQLiteDatabase->Query("SELECT Title FROM Folders WHERE Folder=:Folder;");
  return q.Eof() ? QString() : FieldText(q, 0);
}

bool TDataModule1::LoadFolderSelected(const QString &aFolder)
{
  AddParam(*SQLiteDatabase, "Folder", ExcludeTrailingSlash(aFolder));
  TSQLiteQuery q = SQLiteDatabase->Query("SELECT Selected FROM Folders WHERE Folder=:Folder;");
  // A folder without a row counts as checked. Once there is a row, only a stored 1 does; 0 and
  // NULL both mean unchecked. Eof is tested first because without a row there is no field to read.
  return q.Eof() || (!q.FieldIsNull(0) && q.FieldAsInt(0) == 1);
}

void TDataModule1::SaveFolderSelected(QObject *aSender, const QString &aFolder, bool aSelected)
{
  const QString lFolder = ExcludeTrailingSlash(aFolder);
  // The UPDATE names only Selected, so the title, sorting and other values of an existing row
  // survive. The values are bound in a callback, by name, so that the same code serves both the
  // UPDATE and the INSERT.
  UpdateElseInsert(*SQLiteDatabase, "UPDATE Folders SET Selected=:Selected WHERE Folder=:Folder;",
                   "INSERT INTO Folders (Folder, Selected) VALUES (:Folder, :Selected);", [&](TSQLiteDatabase &db) {
                     db.AddParamInt("Selected", aSelected ? 1 : 0);
                     AddParam(db, "Folder", lFolder);
                   });
  // Told after the write, so an exception from the database keeps the hook from hearing of a
  // change that was not stored. It gets the folder without its trailing slash.
  if (const auto &lHook = DataModuleHooks().FolderSelectedSaved)
    lHook(aSender, lFolder, aSelected);
}

// Fills the record from the row whose key is FullName, which the caller sets beforehand and which
// is left unchanged. FullName is not stripped here, so it must come without a trailing slash to
// match the rows the save methods write.
void TDataModule1::LoadFolderDBInfo(TFolderInfo &aFolderInfo)
{
  AddParam(*SQLiteDatabase, "Folder", aFolderInfo.FullName);
  TSQLiteQuery q = SQLiteDatabase->Query(
      "SELECT Title, Selected, SortIndex, SortType, SortReversed, SortField,  FolderSortType, FolderSortReversed, "
      "DefaultImageFileName, StyleFileName FROM Folders WHERE Folder=:Folder;");
  const TFolderInfo lDefaults = DefaultFolderInfo(aFolderInfo.FullName);
  // Each loaded field is reset, not just skipped, since the caller's record may still hold the
  // values of another folder.
  if (q.Eof()) {
    aFolderInfo.Title.clear();
    aFolderInfo.Selected = true;
    aFolderInfo.ImageSort = lDefaults.ImageSort;
    aFolderInfo.FoldersSortType = lDefaults.FoldersSortType;
    aFolderInfo.FoldersSortReversed = lDefaults.FoldersSortReversed;
    aFolderInfo.DefaultImage.clear();
    aFolderInfo.StyleFullFileName.clear();
    aFolderInfo.SortInteger = NoSortInteger;
    return;
  }
  aFolderInfo.Title = FieldText(q, "Title");
  aFolderInfo.Selected = !q.FieldIsNull("Selected") && q.FieldAsInt("Selected") == 1;
  aFolderInfo.SortInteger = int32_t(q.FieldAsInt("SortIndex"));
  // Type, direction and field name belong together: without a stored type all three come from the
  // settings, so a default type is never paired with a direction or field from the row.
  if (q.FieldIsNull("SortType")) {
    aFolderInfo.ImageSort = lDefaults.ImageSort;
  } else {
    // The number is cast without a range check and is the enumerator's own value, so renumbering
    // TImagesSortType would change the meaning of stored rows.
    aFolderInfo.ImageSort.SortType = static_cast<TImagesSortType>(q.FieldAsInt("SortType"));
    aFolderInfo.ImageSort.Reversed = q.FieldAsInt("SortReversed") == 1;
    aFolderInfo.ImageSort.FieldName = FieldText(q, "SortField");
  }
  aFolderInfo.FoldersSortType = q.FieldIsNull("FolderSortType")
                                    ? lDefaults.FoldersSortType
                                    : static_cast<TFoldersSortType>(q.FieldAsInt("FolderSortType"));
  aFolderInfo.FoldersSortReversed = q.FieldAsInt("FolderSortReversed") == 1;
  aFolderInfo.DefaultImage = FieldText(q, "DefaultImageFileName");
  aFolderInfo.StyleFullFileName = FieldText(q, "StyleFileName");
}

// Overwrites every value of the folder's row with the record's, so pass a record that is
// completely filled, for instance by LoadFolderDBInfo. With only a title set, the stored sorting,
// default image and style would be lost. To change just the check mark or the sorting, use
// SaveFolderSelected or SaveSortInfo.
void TDataModule1::SaveFolderInfo(const TFolderInfo &aFolderInfo)
{
  const QString lFolder = ExcludeTrailingSlash(aFolderInfo.FullName);
  UpdateElseInsert(
      *SQLiteDatabase,
      "UPDATE Folders SET Title=:Title, Selected=:Selected, SortType=:SortType, SortIndex=:SortIndex, "
      "SortField=:SortField, SortReversed=:SortReversed, FolderSortType=:FolderSortType, "
      "FolderSortReversed=:FolderSortReversed, DefaultImageFileName=:DefaultImageFileName, "
      "StyleFileName=:StyleFileName WHERE Folder=:Folder;",
      "INSERT INTO Folders (Folder, Title, Selected, SortType, SortIndex, SortField, SortReversed, FolderSortType, "
      "FolderSortReversed, DefaultImageFileName, StyleFileName)  VALUES(:Folder, :Title, :Selected, :SortType, "
      ":SortIndex, :SortField, :SortReversed, :FolderSortType, :FolderSortReversed, :DefaultImageFileName, "
      ":StyleFileName);",
      [&](TSQLiteDatabase &db) {
        AddParam(db, "Folder", lFolder);
        AddParam(db, "Title", aFolderInfo.Title);
        db.AddParamInt("Selected", aFolderInfo.Selected ? 1 : 0);
        db.AddParamInt("SortIndex", aFolderInfo.SortInteger);
        AddSortParams(db, aFolderInfo);
        AddParam(db, "DefaultImageFileName", aFolderInfo.DefaultImage);
        AddParam(db, "StyleFileName", aFolderInfo.StyleFullFileName);
      });
  // The hook receives the caller's record as it is, so its FullName may still end in a slash,
  // unlike the name SaveFolderSelected passes on.
  if (const auto &lHook = DataModuleHooks().FolderInfoSaved)
    lHook(aFolderInfo);
}

// Stores only the sorting of pictures and subfolders; title, check mark, SortIndex, default image
// and style of an existing row stay as they are.
void TDataModule1::SaveSortInfo(const TFolderInfo &aFolderInfo)
{
  TFolderInfo lInfo = aFolderInfo;
  // Sort types beyond istImageAge are not stored. The whole ImageSort is replaced by the default,
  // field name and direction included, while the subfolder sorting is kept. This works on a copy,
  // so the caller's record does not change.
  if (lInfo.ImageSort.SortType > istImageAge)
    lInfo.ImageSort = Settings.ImageDefaultSort;
  const QString lFolder = ExcludeTrailingSlash(lInfo.FullName);
  UpdateElseInsert(*SQLiteDatabase,
                   "UPDATE Folders SET SortType=:SortType, FolderSortType=:FolderSortType, SortField=:SortField, "
                   "SortReversed=:SortReversed, FolderSortReversed=:FolderSortReversed WHERE Folder=:Folder;",
                   "INSERT INTO Folders (Folder, SortType, SortField, SortReversed, FolderSortType, "
                   "FolderSortReversed)  VALUES(:Folder, :SortType, :SortField, :SortReversed, :FolderSortType, "
                   ":FolderSortReversed);",
                   [&](TSQLiteDatabase &db) {
                     AddParam(db, "Folder", lFolder);
                     AddSortParams(db, lInfo);
                   });
}

void TDataModule1::SaveImageCustomSortType(const QString &aFolder)
{
  // Sets sort type 0, not reversed. SortField and the subfolder sorting of an existing row are
  // left alone. The folder is used as given, so it must have no trailing slash, or a second row
  // could arise beside the right one.
  UpdateElseInsert(*SQLiteDatabase, "UPDATE Folders SET SortType=0, SortReversed=0 WHERE Folder=:Folder;",
                   "INSERT INTO Folders (Folder, SortType, SortReversed) VALUES (:Folder, 0, 0);",
                   [&](TSQLiteDatabase &db) { AddParam(db, "Folder", aFolder); });
}

TImagesSortType TDataModule1::ImagesSortTypeFromDB(const QString &aFolder)
{
  AddParam(*SQLiteDatabase, "Folder", aFolder);
  TSQLiteQuery q = SQLiteDatabase->Query("SELECT SortType FROM Folders WHERE Folder=:Folder;");
  // The same fallback as in LoadFolderDBInfo: no row, or a row without a type, means the default
  // from the settings.
  if (q.Eof() || q.FieldIsNull(0))
    return Settings.ImageDefaultSort.SortType;
  return static_cast<TImagesSortType>(q.FieldAsInt(0));
}

int64_t TDataModule1::FolderMaxSortIDFromDB(const QString &aFolder)
{
  // Whole path components and exact letters: "/a_b" must not catch "/aXb".
  AddParam(*SQLiteDatabase, "Path", WithTrailingSlash(aFolder));
  // For "/a" the path is "/a/", length 3. "/a/b.jpg" leaves "b.jpg", which has no slash and
  // counts; "/a/c/d.jpg" leaves "c/d.jpg", where instr gives 2, so files of subfolders are passed
  // over. MAX over no rows is NULL, which IFNULL turns into 0.
  return SQLiteDatabase->GetSingleInteger(
      "SELECT IFNULL(MAX(SortIndex), 0) FROM Files WHERE substr(FullFilename, 1, length(:Path)) = :Path "
      "AND instr(substr(FullFilename, length(:Path) + 1), '/') = 0;");
}

// Runs one query for each category. Those without a row get the defaults: empty title, checked,
// NoSortInteger.
void TDataModule1::LoadCategoriesDatabaseInfo(std::vector<TDBCategoryInfo> &aCategories)
{
  for (TDBCategoryInfo &c : aCategories) {
    TFolderInfo lInfo;
    // LoadFolderDBInfo looks the row up by this name, so it has to be set before the call.
    lInfo.FullName = c.Folder;
    LoadFolderDBInfo(lInfo);
    c.FolderTitle = lInfo.Title;
    c.FullFileName = lInfo.DefaultImage;
    c.FileName = LastPathPart(lInfo.DefaultImage);
    c.Selected = lInfo.Selected;
    c.SortInteger = lInfo.SortInteger;
  }
}

int64_t TDataModule1::BookmarkChildrenCount(int64_t aCategoryID)
{
  // Counts direct children only, as deeper bookmarks carry another ParentID; an unknown id gives
  // 0.
  SQLiteDatabase->AddParamInt("ParentID", aCategoryID);
  return SQLiteDatabase->GetSingleInteger("SELECT Count(*) FROM FolderBookmarks WHERE ParentID=:ParentID;");
}
