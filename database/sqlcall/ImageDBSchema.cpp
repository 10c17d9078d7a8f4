#include "database/sqlcall/ImageDBSchema.h"

#include "database/sqlcall/SQLiteCall.h"

// Column order matters: rows are copied with "SELECT *".
const TImageDBTable ImageDBTables[3] = {
    {"Files", "CREATE TABLE Files (FullFilename TEXT PRIMARY KEY, Title1 TEXT, Title2 TEXT, Link TEXT, "
              "Selected INTEGER DEFAULT 1, SortIndex INTEGER DEFAULT 9999999, Rotation INTEGER DEFAULT 0, "
              "TNCropLeft INTEGER DEFAULT 0, TNCropRight INTEGER DEFAULT 0, TNCropTop INTEGER DEFAULT 0, "
              "TNCropBottom INTEGER DEFAULT 0, ImageCropLeft INTEGER DEFAULT 0, ImageCropRight INTEGER DEFAULT 0, "
              "ImageCropTop INTEGER DEFAULT 0, ImageCropBottom INTEGER DEFAULT 0, MoviePosterFrameTime FLOAT)"},
    {"Folders",
     "CREATE TABLE Folders (Folder TEXT PRIMARY KEY, Title TEXT, Selected INTEGER DEFAULT 1, "
     "SortType INTEGER DEFAULT 1, SortIndex INTEGER DEFAULT 9999999, SortField TEXT, "
     "SortReversed INTEGER DEFAULT 0, FolderSortType INTEGER DEFAULT 1, FolderSortReversed INTEGER DEFAULT 0, "
     "DefaultImageFileName TEXT, StyleFileName TEXT)"},
    {"FolderBookmarks", "CREATE TABLE FolderBookmarks (ID INTEGER PRIMARY KEY, ParentID INTEGER DEFAULT -1, "
                        "SortID INTEGER DEFAULT 999999, IsCategory INTEGER DEFAULT 0, Expanded INTEGER DEFAULT 0, "
                        "Name TEXT, Folder TEXT)"},
};

void CreateImageDBTables(TSQLiteDatabase &aDatabase)
{
  const auto lMissing = [&aDatabase] {
    for (const TImageDBTable &t : ImageDBTables)
      if (!aDatabase.TableExists(t.Name))
        return true;
    return false;
  };
  if (!lMissing())
    return;
  // Two first starts at once: the second waits for the first's tables and
  // then finds them, instead of failing on "already exists".
  TSQLiteTransaction lTransaction(aDatabase, true);
  for (const TImageDBTable &t : ImageDBTables)
    if (!aDatabase.TableExists(t.Name))
      aDatabase.ExecSQL(t.CreateSQL);
  lTransaction.Commit();
}
