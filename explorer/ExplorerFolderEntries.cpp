/*
 * Reads the Folders and Files tables of the model's database into one list of entries for the
 * view. ExplorerFolderEntries puts the folders first, when asked, and then the files; the sorting
 * is left to SQL through the model's ORDER clauses. The filter text touches files only, so folders
 * stay in the list whatever it is.
 */
#include "explorer/ExplorerFolderEntries.h"

#include "database/DataModIE.h"
#include "database/SQLiteQt.h"
#include "database/sqlcall/SQLiteCall.h"

namespace {

// aLeft is the first of four neighbouring columns, so the SELECT must keep each rectangle's
// columns together and in this order.
TRect CropRect(const TSQLiteQuery &q, int aLeft)
{
  // Columns left, top, right, bottom.
  return TRect{int32_t(q.FieldAsInt(aLeft)), int32_t(q.FieldAsInt(aLeft + 1)), int32_t(q.FieldAsInt(aLeft + 2)),
               int32_t(q.FieldAsInt(aLeft + 3))};
}

void AddFolders(TDataModIE &aModel, const TFolderInfo &aFolder, std::vector<TExplorerEntry> &aEntries)
{
  // Fields are read by position below, so a change to this column list must be followed in the
  // FieldAsInt, FieldAsDouble and FieldText calls.
  TSQLiteQuery q = aModel.SQLiteDatabase->Query(
      U8(QStringLiteral("SELECT ID, Folder, FolderName, Modified, Age, Selected FROM Folders ")
         + TDataModIE::GetFoldersORDERClause(aFolder.FoldersSortType, aFolder.FoldersSortReversed)));
  for (; !q.Eof(); q.Next()) {
    TExplorerEntry e;
    e.ID = int32_t(q.FieldAsInt(0));
    e.IsFolder = true;
    e.FullFileName = FieldText(q, 1);
    e.Caption = FieldText(q, 2);
    e.Modified = q.FieldAsDouble(3);
    e.Age = q.FieldAsDouble(4);
    e.Selected = q.FieldAsInt(5) == 1;
    aEntries.push_back(e);
  }
}

void AddFiles(TDataModIE &aModel, const TFolderInfo &aFolder, const QString &aFilter,
              std::vector<TExplorerEntry> &aEntries)
{
  const bool lFiltered = !aFilter.trimmed().isEmpty();
  // Must come before the loop, which asks FileInFilter about each ID. A filter of blanks counts as
  // none and skips both.
  if (lFiltered)
    aModel.UpdateSortedFileIDs(aFolder, aFilter.trimmed());
  // The clause may run statements of its own: built before the query.
  const QString lOrder = aModel.GetImageORDERClause(aFolder);
  TSQLiteQuery q = aModel.SQLiteDatabase->Query(
      U8(QStringLiteral("SELECT ID, Folder, Filename, Modified, Size, FileType, ImageAge, Selected, Rotation, "
                        "Height, Width, IsImage, TNCropLeft, TNCropTop, TNCropRight, TNCropBottom, ImageCropLeft, "
                        "ImageCropTop, ImageCropRight, ImageCropBottom FROM Files ")
         + lOrder));
  for (; !q.Eof(); q.Next()) {
    const int32_t lID = int32_t(q.FieldAsInt(0));
    if (lFiltered && !aModel.FileInFilter(lID))
      continue;
    TExplorerEntry e;
    e.ID = lID;
    e.Caption = FieldText(q, 2);
    QString lFolder = FieldText(q, 1);
    // Adds the slash only when it is missing: "/a" and "b.png" give "/a/b.png", and so does "/a/".
    if (!lFolder.endsWith(QLatin1Char('/')))
      lFolder += QLatin1Char('/');
    e.FullFileName = lFolder + e.Caption;
    e.Modified = q.FieldAsDouble(3);
    e.Size = q.FieldAsInt(4);
    e.Age = q.FieldAsDouble(6);
    e.Selected = q.FieldAsInt(7) == 1;
    e.Rotation = int32_t(q.FieldAsInt(8));
    // The SELECT names Height before Width, hence column 9 for the height and 10 for the width.
    e.Height = int32_t(q.FieldAsInt(9));
    e.Width = int32_t(q.FieldAsInt(10));
    e.IsImage = q.FieldAsInt(11) == 1;
    // Columns 12 to 15 hold the thumbnail's crop, 16 to 19 the picture's.
    e.TNCrop = CropRect(q, 12);
    e.ImageCrop = CropRect(q, 16);
    aEntries.push_back(e);
  }
}

} // namespace

std::vector<TExplorerEntry> ExplorerFolderEntries(TDataModIE &aModel, const TFolderInfo &aFolder, bool aWithFolders,
                                                  const QString &aFilter)
{
  std::vector<TExplorerEntry> lEntries;
  if (aWithFolders)
    AddFolders(aModel, aFolder, lEntries);
  AddFiles(aModel, aFolder, aFilter, lEntries);
  return lEntries;
}
