/*
 * Reads and writes the FolderBookmarks table for the bookmark tree. Each method binds its
 * parameters on the database object and then runs the statement that uses them. LoadLevel sorts in
 * memory with BookmarkLess, which the tree also uses to re-sort its nodes. Changes to a whole
 * level run inside a transaction.
 */
#include "explorer/BookmarkStore.h"

#include "database/DataModule1.h"
#include "database/SQLiteQt.h"

#include <QFileInfo>
#include <algorithm>

// A bookmark at position 2 comes before a category at 999999, because the kind counts only between
// equal positions. Entries equal in all three keep their order through the stable sort.
bool BookmarkLess(const TBookmarkData &a, const TBookmarkData &b)
{
  if (a.SortID != b.SortID)
    return a.SortID < b.SortID;
  if (a.IsCategory != b.IsCategory)
    return a.IsCategory;
  return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
}

void SortBookmarkLevel(std::vector<TBookmarkData> &aLevel)
{
  std::stable_sort(aLevel.begin(), aLevel.end(), BookmarkLess);
}

std::vector<TBookmarkData> TBookmarkStore::LoadLevel(int64_t aParentID)
{
  TSQLiteDatabase &lDb = *fModule.SQLiteDatabase;
  lDb.AddParamInt("ParentID", aParentID);
  std::vector<TBookmarkData> lLevel;
  // The query has no ORDER BY, so the order comes only from SortBookmarkLevel below.
  for (TSQLiteQuery q = lDb.Query("SELECT ID, ParentID, SortID, IsCategory, Name, Folder FROM FolderBookmarks "
                                  "WHERE ParentID=:ParentID;");
       !q.Eof(); q.Next()) {
    TBookmarkData d;
    d.ID = q.FieldAsInt(0);
    d.ParentID = q.FieldAsInt(1);
    // Clamped because a stored integer can have 64 bits: 5000000000 becomes 2147483647 and still
    // sorts last instead of wrapping round.
    d.SortID = int32_t(std::clamp<int64_t>(q.FieldAsInt(2), INT32_MIN, INT32_MAX));
    d.IsCategory = q.FieldAsInt(3) == 1;
    d.Name = FieldText(q, 4).trimmed();
    d.Folder = FieldText(q, 5).trimmed();
    // Looks at the disk once for each row with a folder, so slow drives slow down the loading of a
    // level.
    d.FolderExists = !d.Folder.isEmpty() && QFileInfo(d.Folder).isDir();
    lLevel.push_back(std::move(d));
  }
  SortBookmarkLevel(lLevel);
  return lLevel;
}

int64_t TBookmarkStore::ChildrenCount(int64_t aID)
{
  return fModule.BookmarkChildrenCount(aID);
}

// SortID is not written, so the column's default applies until the caller numbers the level.
// Categories store NULL as their folder.
int64_t TBookmarkStore::Insert(const TBookmarkData &aEntry)
{
  TSQLiteDatabase &lDb = *fModule.SQLiteDatabase;
  lDb.AddParamInt("ParentID", aEntry.ParentID);
  lDb.AddParamInt("IsCategory", aEntry.IsCategory ? 1 : 0);
  AddParam(lDb, "Name", aEntry.Name);
  if (aEntry.IsCategory)
    lDb.AddParamNull("Folder");
  else
    AddParam(lDb, "Folder", aEntry.Folder);
  lDb.ExecSQL("INSERT INTO FolderBookmarks(ParentID, IsCategory, Name, Folder) "
              "VALUES (:ParentID, :IsCategory, :Name, :Folder);");
  return lDb.LastInsertRowID();
}

void TBookmarkStore::Rename(int64_t aID, const QString &aName)
{
  TSQLiteDatabase &lDb = *fModule.SQLiteDatabase;
  AddParam(lDb, "Name", aName);
  lDb.AddParamInt("ID", aID);
  lDb.ExecSQL("UPDATE FolderBookmarks SET Name=:Name WHERE ID=:ID;");
}

// Removes this one row and leaves any entries below it, so callers check for children first, as
// DeleteBookmark does with HasEntries.
void TBookmarkStore::Delete(int64_t aID)
{
  TSQLiteDatabase &lDb = *fModule.SQLiteDatabase;
  lDb.AddParamInt("ID", aID);
  lDb.ExecSQL("DELETE FROM FolderBookmarks WHERE ID=:ID;");
}

void TBookmarkStore::Move(int64_t aID, int64_t aParentID, const std::vector<int64_t> &aLevel)
{
  TSQLiteDatabase &lDb = *fModule.SQLiteDatabase;
  TSQLiteTransaction lTransaction(lDb);
  lDb.AddParamInt("ParentID", aParentID);
  lDb.AddParamInt("ID", aID);
  lDb.ExecSQL("UPDATE FolderBookmarks SET ParentID=:ParentID WHERE ID=:ID;");
  // Renumber opens a transaction of its own inside this one, so this method depends on
  // TSQLiteTransaction allowing nesting.
  Renumber(aLevel);
  lTransaction.Commit();
}

void TBookmarkStore::Renumber(const std::vector<int64_t> &aLevel)
{
  TSQLiteTransaction lTransaction(*fModule.SQLiteDatabase);
  // IDs 7, 3, 9 get positions 1, 2, 3. An empty level writes nothing.
  for (size_t i = 0; i < aLevel.size(); ++i)
    SetSortID(aLevel[i], int32_t(i + 1));
  lTransaction.Commit();
}

void TBookmarkStore::Unnumber(const std::vector<int64_t> &aLevel)
{
  TSQLiteTransaction lTransaction(*fModule.SQLiteDatabase);
  for (int64_t lID : aLevel)
    SetSortID(lID, kBookmarkUnnumbered);
  lTransaction.Commit();
}

// Runs once per entry of a level, hence the prepared statement. Both callers hold a transaction
// around the loop.
void TBookmarkStore::SetSortID(int64_t aID, int32_t aSortID)
{
  TSQLiteDatabase &lDb = *fModule.SQLiteDatabase;
  lDb.AddParamInt("SortID", aSortID);
  lDb.AddParamInt("ID", aID);
  lDb.ExecSQLPrepared("UPDATE FolderBookmarks SET SortID=:SortID WHERE ID=:ID;");
}
