// The folder model's current records and single-row changes, written both
// to the model and, where the data is kept, to the image database.

#include "database/DataModIE.h"

#include "core/twshared/TwDateTime.h"
#include "core/twshared/TwFileUtils.h"
#include "database/DBPaths.h"
#include "database/DataModule1.h"
#include "database/SQLiteQt.h"

#include <QFileInfo>

namespace {

// Turns a numeric ID or row number into decimal text for joining into a statement. Only integers
// enter SQL this way, so nothing needs quoting; names and titles go in as bound parameters
// instead.
std::string ID(int64_t aID)
{
  return std::to_string(aID);
}

// A NULL counts as false, and so does every stored number other than 1, so flags have to be
// written as exactly 1 to read back as set.
bool IsOne(const TSQLiteQuery &q, int aIndex)
{
  return !q.FieldIsNull(aIndex) && q.FieldAsInt(aIndex) == 1;
}

// The arguments are column indexes in the order left, top, right, bottom, whatever order the
// SELECT lists them in; the caller does the mapping.
TRect ReadRect(const TSQLiteQuery &q, int aLeft, int aTop, int aRight, int aBottom)
{
  return TRect{int32_t(q.FieldAsInt(aLeft)), int32_t(q.FieldAsInt(aTop)), int32_t(q.FieldAsInt(aRight)),
               int32_t(q.FieldAsInt(aBottom))};
}

// The model's crop columns of one kind, with the left, top, right, bottom order of TRect.
const char *const kTNCropSet = "TNCropLeft=:L, TNCropTop=:T, TNCropRight=:R, TNCropBottom=:B";
const char *const kImageCropSet = "ImageCropLeft=:L, ImageCropTop=:T, ImageCropRight=:R, ImageCropBottom=:B";

// Binds the four sides under the names that kTNCropSet and kImageCropSet refer to, so a statement
// built from either one can follow directly.
void AddRect(TSQLiteDatabase &db, const TRect &r)
{
  db.AddParamInt("L", r.Left);
  db.AddParamInt("T", r.Top);
  db.AddParamInt("R", r.Right);
  db.AddParamInt("B", r.Bottom);
}

} // namespace

// ---- current records

void TDataModIE::ReadMemImageRow(const TSQLiteQuery &q)
{
  // The indexes below are positions in the SELECT of LoadMemImageInfo. Adding or moving a column
  // there means renumbering here.
  TMemImageInfo &m = MemImageInfo;
  m.ID = int32_t(q.FieldAsInt(0));
  m.SortID = int32_t(q.FieldAsInt(1));
  m.Folder = FieldText(q, 2);
  m.FullFilename = FieldText(q, 3);
  m.FileName = FieldText(q, 4);
  m.Size = int32_t(q.FieldAsInt(5));
  m.Modified = DoubleToDateTime(q.FieldAsDouble(6));
  m.FileType = FieldText(q, 7);
  m.Selected = IsOne(q, 8);
  m.ReadOnly = IsOne(q, 9);
  m.IsImage = IsOne(q, 10);
  m.Rotation = int32_t(q.FieldAsInt(11));
  m.Height = int32_t(q.FieldAsInt(12));
  m.Width = int32_t(q.FieldAsInt(13));
  // Index 14, the Pixels column, is passed over because the record computes its pixel count from
  // Width and Height.
  m.ImageAge = q.FieldAsDouble(15);
  // The thumbnail crop is selected as left, right, top, bottom (16 to 19), so top is 18 and right
  // is 17. The image crop after it is selected as left, top, right, bottom and is read straight
  // through from 20 to 23.
  m.TNCrop = ReadRect(q, 16, 18, 17, 19);
  m.ImageCrop = ReadRect(q, 20, 21, 22, 23);
  m.Title1 = FieldText(q, 24);
  m.Title2 = FieldText(q, 25);
  m.Link = FieldText(q, 26);
  m.JPEGComment = FieldText(q, 27);
  m.SortString = FieldText(q, 28);
  m.SortFloat = q.FieldAsDouble(29);
  m.SortInteger = int32_t(q.FieldAsInt(30));
  m.RowID = int32_t(q.FieldAsInt(31));
}

// Puts the picture's custom column values into the shared CustomDBFields list, not into
// MemImageInfo. The list therefore holds the values of the picture loaded last, and loading
// another one overwrites them.
void TDataModIE::LoadCustomFieldValues(int32_t aID)
{
  // Without custom fields the column list would be empty and the SELECT would not be valid SQL.
  if (CustomDBFields.Count() == 0)
    return;
  QStringList lColumns;
  for (int i = 0; i < CustomDBFields.Count(); ++i)
    lColumns << QuotedDBFieldName(CustomDBFields.Items(i)->DBFieldName);
  TSQLiteQuery q = SQLiteDatabase->Query(
      U8(QStringLiteral("SELECT ") + lColumns.join(QStringLiteral(" , ")) + QStringLiteral(" FROM Files WHERE ID="))
      + ID(aID) + ";");
  // Query column i belongs to field i, since both loops walk the list in the same order. Without a
  // row each value is emptied, so none remains from the previous picture.
  for (int i = 0; i < CustomDBFields.Count(); ++i)
    CustomDBFields.Items(i)->Value = q.Eof() ? QString() : FieldText(q, i);
}

// Makes a picture the current record and returns whether there is one. With aForceUpdate false, a
// repeated call for the same ID costs no query; pass true after the row was changed by a statement
// that did not also update MemImageInfo.
bool TDataModIE::LoadMemImageInfo(int32_t aID, bool aForceUpdate)
{
  // The record's ID is -1 when nothing is loaded, so asking for -1 then returns false without a
  // query.
  if (!aForceUpdate && aID == MemImageInfo.ID)
    return MemImageInfo.ID != -1;
  TSQLiteQuery q = SQLiteDatabase->Query(
      "SELECT ID, SortID, Folder, FullFilename, FileName, Size, Modified, FileType, Selected, ReadOnly, IsImage, "
      "Rotation, Height, Width, Pixels, ImageAge, TNCropLeft, TNCropRight, TNCropTop, TNCropBottom, ImageCropLeft, "
      "ImageCropTop, ImageCropRight, ImageCropBottom, Title1, Title2, Link, JPEGComment, SortString, SortFloat, "
      "SortInteger, RowID FROM Files WHERE ID = "
      + ID(aID) + ";");
  const bool lFound = !q.Eof();
  if (lFound) {
    ReadMemImageRow(q);
  } else {
    // A miss clears the whole record, which sets its ID back to -1. Asking again for the same
    // missing ID thus runs the query again, and the row is found if it has been added meanwhile.
    MemImageInfo = TMemImageInfo{};
    MemImageInfo.Modified = QDateTime::currentDateTime();
  }
  // Runs after a miss too, so that the custom values are emptied together with the record.
  LoadCustomFieldValues(aID);
  return lFound;
}

// The folder counterpart of LoadMemImageInfo, with the same shortcut for the current ID and the
// same reset to ID -1 on a miss. Folders have no custom columns to load.
bool TDataModIE::LoadMemFolderInfo(int32_t aID, bool aForceUpdate)
{
  if (!aForceUpdate && aID == MemFolderInfo.ID)
    return MemFolderInfo.ID != -1;
  TSQLiteQuery q = SQLiteDatabase->Query("SELECT ID, Folder, Foldername, Modified, Age, Selected, FolderTitle, "
                                         "StyleFileName, DefaultImageFilename, SortID FROM Folders WHERE ID = "
                                         + ID(aID) + ";");
  TMemFolderInfo &f = MemFolderInfo;
  if (q.Eof()) {
    f = TMemFolderInfo{};
    f.Modified = QDateTime::currentDateTime();
    return false;
  }
  // The indexes follow the SELECT above, where SortID comes last although it stands second in the
  // record.
  f.ID = int32_t(q.FieldAsInt(0));
  f.Folder = FieldText(q, 1);
  f.FolderName = FieldText(q, 2);
  f.Modified = DoubleToDateTime(q.FieldAsDouble(3));
  f.Age = q.FieldAsDouble(4);
  f.Selected = IsOne(q, 5);
  f.FolderTitle = FieldText(q, 6);
  f.StyleFileName = FieldText(q, 7);
  f.DefaultImageFilename = FieldText(q, 8);
  f.SortID = int32_t(q.FieldAsInt(9));
  return true;
}

void TDataModIE::LoadMemImageInfoByRowID(int32_t aRowID)
{
  const int64_t lID = SQLiteDatabase->GetSingleInteger("SELECT ID FROM Files WHERE RowID=" + ID(aRowID) + ";");
  // When no row has this number the current record stays as it was, unlike a miss by ID, which
  // clears it.
  if (lID != -1)
    LoadMemImageInfo(int32_t(lID), false);
}

void TDataModIE::LoadMemFolderInfoByRowID(int32_t aRowID)
{
  const int64_t lID = SQLiteDatabase->GetSingleInteger("SELECT ID FROM Folders WHERE RowID=" + ID(aRowID) + ";");
  if (lID != -1)
    LoadMemFolderInfo(int32_t(lID), false);
}

// ---- check marks

QString TDataModIE::ChangeSelected(const char *aTable, const char *aNameColumn, int32_t aID, bool aSelected,
                                   int32_t &aCount)
{
  // The table and column names are joined into the SQL as they are, so callers pass fixed
  // literals.
  const std::string lTable = aTable;
  QString lName;
  {
    // The block ends the query before the UPDATE below writes to the same table.
    TSQLiteQuery q = SQLiteDatabase->Query("SELECT " + std::string(aNameColumn) + ", Selected FROM " + lTable
                                           + " WHERE ID=" + ID(aID));
    // An unchanged mark stops here, which keeps the count right: with 5 checked, checking a sixth
    // picture gives 6, and checking it again leaves 6 instead of 7.
    if (q.Eof() || IsOne(q, 1) == aSelected)
      return QString();
    lName = FieldText(q, 0);
  }
  SQLiteDatabase->ExecSQL("UPDATE " + lTable + " SET Selected=" + std::string(aSelected ? "1" : "0")
                          + " WHERE ID=" + ID(aID) + ";");
  // aCount refers to the caller's own counter, ImagesCheckedCount or FoldersCheckedCount, so the
  // table and the counter passed in have to belong together.
  aCount += aSelected ? 1 : -1;
  return lName;
}

// The model row and count change first, then the current record, then the listener is told, and
// last the image database is written. A listener that reads the model therefore finds the new
// mark. The image database is addressed by file name, because the ID belongs to the model.
void TDataModIE::SaveImageSelected(int32_t aID, bool aSelected)
{
  const QString lFile = ChangeSelected("Files", "FullFileName", aID, aSelected, ImagesCheckedCount);
  // An empty name means that the row is missing or already has this mark, so neither the listener
  // nor the image database is troubled.
  if (lFile.isEmpty())
    return;
  if (MemImageInfo.ID == aID)
    MemImageInfo.Selected = aSelected;
  FilesChanged(aID);
  if (DataModule1)
    DataModule1->SaveImageSelected(lFile, aSelected);
}

void TDataModIE::SaveFolderSelected(int32_t aID, bool aSelected)
{
  const QString lFolder = ChangeSelected("Folders", "Folder", aID, aSelected, FoldersCheckedCount);
  if (lFolder.isEmpty())
    return;
  if (MemFolderInfo.ID == aID)
    MemFolderInfo.Selected = aSelected;
  // No sender window: the explorer follows its own folder's check mark.
  if (DataModule1)
    DataModule1->SaveFolderSelected(nullptr, lFolder, aSelected);
}

void TDataModIE::RereadCheckMarks()
{
  TSQLiteDatabase &db = *SQLiteDatabase;
  ImagesCheckedCount = int32_t(db.GetSingleInteger("SELECT COUNT(*) FROM Files WHERE Selected=1;"));
  FoldersCheckedCount = int32_t(db.GetSingleInteger("SELECT COUNT(*) FROM Folders WHERE Selected=1;"));
  // The reload is forced because the ID has not changed, and an ordinary load would return the
  // outdated record.
  if (MemImageInfo.ID != -1)
    LoadMemImageInfo(MemImageInfo.ID, true);
  if (MemFolderInfo.ID != -1)
    LoadMemFolderInfo(MemFolderInfo.ID, true);
  FilesChanged(-1);
}

// One set can hold both kinds because subfolder IDs start at FirstFolderID, above the picture IDs;
// a caller can tell them apart by that limit.
QSet<int32_t> TDataModIE::CheckedIDs() const
{
  QSet<int32_t> r;
  for (const char *lTable : {"Files", "Folders"})
    for (TSQLiteQuery q = SQLiteDatabase->Query(std::string("SELECT ID FROM ") + lTable + " WHERE Selected=1;");
         !q.Eof(); q.Next())
      r.insert(int32_t(q.FieldAsInt(0)));
  return r;
}

// ---- folder data, size, rotation, crop

void TDataModIE::SaveFolderInfo(const TFolderInfo &aFolderInfo)
{
  // The sort key is derived from the title, so both are written together. An empty title stores
  // "ZZZZZZ" as its key; changing the title alone would leave the folder sorted under its old one.
  // The check mark is not written to the model here.
  TSQLiteDatabase &db = *SQLiteDatabase;
  AddParam(db, "FolderTitle", aFolderInfo.Title);
  AddParam(db, "FolderTitleSort", FolderTitleSortKey(aFolderInfo.Title));
  AddParam(db, "StyleFilename", aFolderInfo.StyleFullFileName);
  AddParam(db, "DefaultImageFilename", aFolderInfo.DefaultImage);
  db.AddParamInt("SortReversed", aFolderInfo.ImageSort.Reversed ? 1 : 0);
  db.AddParamInt("FoldersSortReversed", aFolderInfo.FoldersSortReversed ? 1 : 0);
  db.AddParamInt("SortType", aFolderInfo.ImageSort.SortType);
  db.AddParamInt("FoldersSortType", aFolderInfo.FoldersSortType);
  db.ExecSQL("UPDATE Folders SET FolderTitle=:FolderTitle, FolderTitleSort=:FolderTitleSort, "
             "StyleFilename=:StyleFilename, DefaultImageFilename=:DefaultImageFilename, SortReversed=:SortReversed, "
             "FoldersSortReversed=:FoldersSortReversed, SortType=:SortType, FoldersSortType=:FoldersSortType "
             "WHERE ID="
             + ID(aFolderInfo.ID) + ";");
  // Reloads whichever folder is current, which need not be the one saved, so that the record
  // matches the rows again.
  LoadMemFolderInfo(MemFolderInfo.ID, true);
  if (DataModule1)
    DataModule1->SaveFolderInfo(aFolderInfo);
}

void TDataModIE::SaveWidthHeight(int32_t aID, int32_t aWidth, int32_t aHeight)
{
  // Once per thumbnail of a folder shown: the statement is prepared once.
  TSQLiteDatabase &db = *SQLiteDatabase;
  db.AddParamInt("Height", aHeight);
  db.AddParamInt("Width", aWidth);
  // Widened before multiplying: 50000 by 50000 is 2,500,000,000, more than a 32-bit integer holds.
  db.AddParamInt("Pixels", int64_t(aWidth) * aHeight);
  db.AddParamInt("ID", aID);
  db.ExecSQLPrepared("UPDATE Files SET Height=:Height, Width=:Width, Pixels=:Pixels WHERE ID=:ID;");
  if (MemImageInfo.ID == aID) {
    MemImageInfo.Width = aWidth;
    MemImageInfo.Height = aHeight;
  }
}

void TDataModIE::SaveWidthHeights(const std::vector<TPictureSize> &aSizes)
{
  if (aSizes.empty())
    return;
  // Outside a transaction SQLite would commit each UPDATE by itself. The sizes take effect
  // together at the Commit after the loop.
  TSQLiteTransaction lWrite(*SQLiteDatabase);
  for (const TPictureSize &s : aSizes)
    SaveWidthHeight(s.ID, s.Width, s.Height);
  lWrite.Commit();
}

// QFileInfo can keep facts it has read earlier, so the caller should pass one created or refreshed
// after the file was written.
void TDataModIE::SaveFileFacts(int32_t aID, const QFileInfo &aFile)
{
  TSQLiteDatabase &db = *SQLiteDatabase;
  db.AddParamInt("Size", aFile.size());
  db.AddParamFloat("Modified", DateTimeToDouble(aFile.lastModified()));
  db.ExecSQL("UPDATE Files SET Size=:Size, Modified=:Modified WHERE ID=" + ID(aID) + ";");
  if (MemImageInfo.ID == aID) {
    MemImageInfo.Size = int32_t(aFile.size());
    MemImageInfo.Modified = aFile.lastModified();
  }
}

// Works on the current record, so the picture has to be loaded first. It does nothing when both
// sides are already known; a side below 1 counts as unknown, as the 0 that the build writes does.
void TDataModIE::LoadHeightWidthFromFile()
{
  TMemImageInfo &m = MemImageInfo;
  if (m.ID == -1 || (m.Height >= 1 && m.Width >= 1))
    return;
  int lHeight = -1, lWidth = -1;
  if (ImageSizeReader)
    ImageSizeReader(m.FullFilename, m.Rotation, lHeight, lWidth);
  // Stores the size in the row and, as the ID is the current one, in MemImageInfo too.
  SaveWidthHeight(m.ID, lWidth, lHeight);
}

// Writes the rotation with the size and both crops, all taken from the record passed in, so the
// caller must already have adapted them to the new rotation. Only the model is written here.
void TDataModIE::SaveRotation(const TMemImageInfo &aMemImageInfo)
{
  const TMemImageInfo &r = aMemImageInfo;
  TSQLiteDatabase &db = *SQLiteDatabase;
  db.AddParamInt("Rotation", r.Rotation);
  db.AddParamInt("Height", r.Height);
  db.AddParamInt("Width", r.Width);
  db.AddParamInt("Pixels", r.Pixels());
  db.AddParamInt("TNCropLeft", r.TNCrop.Left);
  db.AddParamInt("TNCropTop", r.TNCrop.Top);
  db.AddParamInt("TNCropRight", r.TNCrop.Right);
  db.AddParamInt("TNCropBottom", r.TNCrop.Bottom);
  db.AddParamInt("ImageCropLeft", r.ImageCrop.Left);
  db.AddParamInt("ImageCropTop", r.ImageCrop.Top);
  db.AddParamInt("ImageCropRight", r.ImageCrop.Right);
  db.AddParamInt("ImageCropBottom", r.ImageCrop.Bottom);
  db.ExecSQL("UPDATE Files SET Rotation=:Rotation, Height=:Height, Width=:Width, Pixels=:Pixels, "
             "TNCropLeft=:TNCropLeft, TNCropTop=:TNCropTop, TNCropRight=:TNCropRight, TNCropBottom=:TNCropBottom, "
             "ImageCropLeft=:ImageCropLeft, ImageCropTop=:ImageCropTop, ImageCropRight=:ImageCropRight, "
             "ImageCropBottom=:ImageCropBottom WHERE ID="
             + ID(r.ID) + ";");
  // The argument may be MemImageInfo itself, which then needs no copying. When it is a separate
  // record for the same picture, the current one takes over the fields just written.
  if (MemImageInfo.ID == r.ID && &MemImageInfo != &r) {
    MemImageInfo.Rotation = r.Rotation;
    MemImageInfo.Height = r.Height;
    MemImageInfo.Width = r.Width;
    MemImageInfo.TNCrop = r.TNCrop;
    MemImageInfo.ImageCrop = r.ImageCrop;
  }
  FilesChanged(r.ID);
}

// Writes one kind of crop to the row of aID, which may be a picture other than the current one.
// Every type but ctThumbnail selects the image crop, so SaveCrop splits ctAll into two calls.
void TDataModIE::SetCurrentImageCrop(int32_t aID, TCropType aCropType, const TRect &aRect)
{
  AddRect(*SQLiteDatabase, aRect);
  SQLiteDatabase->ExecSQL(std::string("UPDATE Files SET ") + (aCropType == ctThumbnail ? kTNCropSet : kImageCropSet)
                          + " WHERE ID=" + ID(aID) + ";");
  // The conditional picks which of the two rectangles is assigned to.
  if (MemImageInfo.ID == aID)
    (aCropType == ctThumbnail ? MemImageInfo.TNCrop : MemImageInfo.ImageCrop) = aRect;
}

void TDataModIE::SaveCrop(int32_t aID, TCropType aCropType, const TRect &aCropRect)
{
  if (aCropType == ctImage || aCropType == ctAll)
    SetCurrentImageCrop(aID, ctImage, aCropRect);
  if (aCropType == ctThumbnail || aCropType == ctAll)
    SetCurrentImageCrop(aID, ctThumbnail, aCropRect);
}

// ---- renames and deletions

void TDataModIE::RenameFile(int32_t aID, const QString &aFullFileName)
{
  // Used to split the path: "/pics/a.jpg" gives the folder "/pics" and the name "a.jpg". The file
  // on disk is not renamed here. The row keeps its ID, so lists of IDs still refer to the picture.
  const QFileInfo lInfo(aFullFileName);
  TSQLiteDatabase &db = *SQLiteDatabase;
  AddParam(db, "Folder", lInfo.path());
  AddParam(db, "Filename", lInfo.fileName());
  AddParam(db, "FullFilename", aFullFileName);
  db.ExecSQL("UPDATE Files SET   Folder=:Folder,   Filename=:Filename,   FullFilename=:FullFilename  WHERE ID="
             + ID(aID));
  if (MemImageInfo.ID == aID) {
    MemImageInfo.Folder = lInfo.path();
    MemImageInfo.FileName = lInfo.fileName();
    MemImageInfo.FullFilename = aFullFileName;
  }
  FilesChanged(aID);
}

void TDataModIE::RenameFolder(int32_t aID, const QString &aNewName)
{
  // With a trailing slash QFileInfo would return an empty file name, and the folder would lose its
  // shown name: "/pics/a/" has to become "/pics/a" to give "a".
  const QString lPath = ExcludeTrailingSlash(aNewName);
  TSQLiteDatabase &db = *SQLiteDatabase;
  AddParam(db, "Folder", lPath);
  AddParam(db, "FolderName", QFileInfo(lPath).fileName());
  db.ExecSQL("UPDATE Folders SET   Folder=:Folder,   FolderName=:FolderName  WHERE ID=" + ID(aID) + ";");
}

void TDataModIE::DeleteItems(const QList<int32_t> &aImageIDs)
{
  // An empty list skips the deletion, but the counts are still read again and the listener is
  // still told.
  if (!aImageIDs.isEmpty()) {
    const QString lIDs = IntArrayToCSV(aImageIDs, false);
    TSQLiteTransaction lWrite(*SQLiteDatabase);
    // The same list runs against both tables. Picture and folder IDs do not overlap, so an ID
    // matches in one table at most.
    for (const char *lTable : {"Files", "Folders"})
      SQLiteDatabase->ExecSQL(
          U8(QStringLiteral("DELETE FROM %1 WHERE ID IN (").arg(QLatin1String(lTable)) + lIDs + QStringLiteral(")")));
    lWrite.Commit();
  }
  RefreshFileCount();
  // Counted from the rows instead of subtracting the list's length, which would be wrong for IDs
  // that are repeated or no longer exist.
  FolderCount = int32_t(SQLiteDatabase->GetSingleInteger("SELECT COUNT(*) FROM Folders;"));
  ImagesCheckedCount = int32_t(SQLiteDatabase->GetSingleInteger("SELECT COUNT(*) FROM Files WHERE Selected=1;"));
  FoldersCheckedCount = int32_t(SQLiteDatabase->GetSingleInteger("SELECT COUNT(*) FROM Folders WHERE Selected=1;"));
  FilesChanged(-1);
}

void TDataModIE::RefreshFileCount()
{
  FileCount = int32_t(SQLiteDatabase->GetSingleInteger("SELECT COUNT(*) FROM Files;"));
}

// ---- getters

void TDataModIE::GetFilenameAndRotationsFromID(int32_t aID, QString &aFullFileName, int32_t &aRotation)
{
  TSQLiteQuery q = SQLiteDatabase->Query("SELECT FullFileName, Rotation FROM Files WHERE ID=" + ID(aID));
  // Without a row both outputs keep what the caller put in them, so they should be initialised
  // before the call.
  if (q.Eof())
    return;
  aFullFileName = FieldText(q, 0);
  aRotation = int32_t(q.FieldAsInt(1));
}

void TDataModIE::GetTitlesFromMemTable(const QString &aFullFileName, QString &aTitle1, QString &aTitle2, QString &aLink)
{
  AddParam(*SQLiteDatabase, "FullFileName", aFullFileName);
  TSQLiteQuery q = SQLiteDatabase->Query("SELECT Title1, Title2, Link FROM Files WHERE FullFileName=:FullFileName;");
  // Here a missing row empties all three outputs, unlike GetFilenameAndRotationsFromID, which
  // leaves its outputs alone.
  aTitle1 = q.Eof() ? QString() : FieldText(q, 0);
  aTitle2 = q.Eof() ? QString() : FieldText(q, 1);
  aLink = q.Eof() ? QString() : FieldText(q, 2);
}

QString TDataModIE::GetStringFromMemTable(const QString &aSQL)
{
  // The text runs as given, so any value in it must already be quoted by the caller. An empty
  // result can mean no row or an empty field.
  TSQLiteQuery q = SQLiteDatabase->Query(U8(aSQL));
  return q.Eof() ? QString() : FieldText(q, 0);
}

int64_t TDataModIE::GetIntegerFromMemTable(const QString &aSQL)
{
  // A stored -1 cannot be told from the -1 that stands for no row.
  return SQLiteDatabase->GetSingleInteger(U8(aSQL));
}
