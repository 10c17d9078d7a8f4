#include "database/sqlcall/ImageDBSchema.h"

#include "database/sqlcall/SQLiteCall.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

struct TColumnShape {
  std::string Name;
  std::string Type; // upper case
  int64_t Key = 0;  // position in the primary key, 0 for none
};

// The lambda takes unsigned char because std::toupper is undefined for negative values, which
// UTF-8 bytes above 127 would be as plain char.
std::string Upper(std::string s)
{
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return s;
}

// aTable is one of the names above, never outside text.
std::vector<TColumnShape> ColumnShapes(TSQLiteDatabase &aDatabase, const char *aTable)
{
  std::vector<TColumnShape> r;
  for (TSQLiteQuery q = aDatabase.Query(std::string("PRAGMA table_info(\"") + aTable + "\");"); !q.Eof(); q.Next())
    r.push_back({q.FieldAsText("name"), Upper(q.FieldAsText("type")), q.FieldAsInt("pk")});
  return r;
}

// Walks the wanted columns only, so extra columns in aHeld go unnoticed, and returns at the first
// mismatch; an empty string means none was found.
std::string TableDifference(const TImageDBTable &aTable, const std::vector<TColumnShape> &aWanted,
                            const std::vector<TColumnShape> &aHeld)
{
  for (const TColumnShape &c : aWanted) {
    const auto lHeld =
        std::find_if(aHeld.begin(), aHeld.end(), [&](const TColumnShape &h) { return Upper(h.Name) == Upper(c.Name); });
    const std::string lColumn = std::string("\"") + aTable.Name + "." + c.Name + "\"";
    if (lHeld == aHeld.end())
      return "it has no column " + lColumn;
    // Types compare as declared words: "text" matches TEXT through Upper, while VARCHAR in
    // Files.Title1 gives 'its column "Files.Title1" is not declared as TEXT'. Of the key only
    // membership counts, not the position in it.
    if (lHeld->Type != c.Type || (lHeld->Key != 0) != (c.Key != 0))
      return "its column " + lColumn + " is not declared as " + c.Type + (c.Key ? " PRIMARY KEY" : "");
  }
  return {};
}

} // namespace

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
  // This first look only reads, so a database that already has its tables is never asked for the
  // write lock.
  if (!lMissing())
    return;
  // Two first starts at once: the second waits for the first's tables and
  // then finds them, instead of failing on "already exists".
  TSQLiteTransaction lTransaction(aDatabase, true);
  // Asked again under the write lock, since another connection may have created tables after the
  // first look. If a statement raises, lTransaction rolls back what it began itself.
  for (const TImageDBTable &t : ImageDBTables)
    if (!aDatabase.TableExists(t.Name))
      aDatabase.ExecSQL(t.CreateSQL);
  lTransaction.Commit();
}

std::string ImageDBSchemaDifference(TSQLiteDatabase &aDatabase)
{
  // The declarations as SQLite reads them from our own statements.
  TSQLiteDatabase lReference;
  lReference.Open(":memory:");
  for (const TImageDBTable &t : ImageDBTables)
    lReference.ExecSQL(t.CreateSQL);
  for (const TImageDBTable &t : ImageDBTables) {
    // Must come before the column check: table_info gives no rows for an absent table, which would
    // be reported as a missing column.
    if (!aDatabase.TableExists(t.Name))
      return std::string("it has no table \"") + t.Name + "\"";
    const std::string lDifference =
        TableDifference(t, ColumnShapes(lReference, t.Name), ColumnShapes(aDatabase, t.Name));
    if (!lDifference.empty())
      return lDifference;
  }
  return {};
}
