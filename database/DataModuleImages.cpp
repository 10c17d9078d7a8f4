// Per-picture data of the image database.

#include "database/DataModule1.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "database/SQLiteQt.h"
#include "database/UpdateElseInsert.h"
#include "metadata/Exifrotation.h"
#include "platform/SaveFileCommit.h"

#include <vector>

namespace {

// The names serve twice: as parameter names when a rectangle is written and as result columns when
// it is read. They must therefore match both the column names and the ":" parameters in the SQL
// below.
struct TCropColumns {
  const char *Left, *Top, *Right, *Bottom;
};
const TCropColumns kTNCrop = {"TNCropLeft", "TNCropTop", "TNCropRight", "TNCropBottom"};
const TCropColumns kImageCrop = {"ImageCropLeft", "ImageCropTop", "ImageCropRight", "ImageCropBottom"};

void AddRectParams(TSQLiteDatabase &aDb, const TCropColumns &c, const TRect &r)
{
  aDb.AddParamInt(c.Left, r.Left);
  aDb.AddParamInt(c.Top, r.Top);
  aDb.AddParamInt(c.Right, r.Right);
  aDb.AddParamInt(c.Bottom, r.Bottom);
}

TRect ReadRect(const TSQLiteQuery &q, const TCropColumns &c)
{
  return TRect{int32_t(q.FieldAsInt(c.Left)), int32_t(q.FieldAsInt(c.Top)), int32_t(q.FieldAsInt(c.Right)),
               int32_t(q.FieldAsInt(c.Bottom))};
}

} // namespace

bool TDataModule1::ImageRotationFromEXIF(const QString &aFullFileName, int32_t &aRotation) const
{
  return GetEXIFOrientationCorrection(aFullFileName, aRotation);
}

// The rotation of a file without a row, shared by the two loaders below. EXIF counts only while
// EXIFAutoRotate is on, and a failed EXIF read gives 0, whatever it left in lRotation.
int32_t TDataModule1::NoRowRotation(const QString &aFullFileName) const
{
  int32_t lRotation = 0;
  if (Settings.EXIFAutoRotate && ImageRotationFromEXIF(aFullFileName, lRotation))
    return lRotation;
  return 0;
}

TDBImageValues TDataModule1::LoadDatabaseImageValues(const QString &aFullFileName)
{
  TDBImageValues r;
  // Parameters are added to the database object, not to a query, so this has to come before the
  // statement that names them.
  AddParam(*SQLiteDatabase, "FullFilename", aFullFileName);
  TSQLiteQuery q = SQLiteDatabase->Query(
      "SELECT Title1, Title2, Link, Selected, Rotation,  TNCropLeft, TNCropRight, TNCropTop, TNCropBottom,  "
      "ImageCropLeft, ImageCropRight, ImageCropTop, ImageCropBottom  FROM Files WHERE FullFilename=:FullFilename;");
  if (q.Eof()) {
    r.Rotation = NoRowRotation(aFullFileName);
  } else {
    r.RowFound = true;
    r.DBTitle1 = FieldText(q, "Title1");
    r.DBTitle2 = FieldText(q, "Title2");
    r.DBLink = FieldText(q, "Link");
    // A NULL in an existing row reads as not selected.
    r.Selected = q.FieldAsInt("Selected") == 1 && !q.FieldIsNull("Selected");
    int32_t lExif = 0;
    const int32_t lStored = int32_t(q.FieldAsInt("Rotation"));
    // EXIF wins over the stored value only if three things hold in turn: the setting is on, the
    // stored rotation is not one that stands on its own, and the file yields an EXIF correction. A
    // stored 90 that does not stand thus gives way to an EXIF 180, but is shown through
    // ShownRotation when the EXIF read fails. ReplaceRefusal is asked for a non-zero rotation
    // only, which spares the check for upright pictures.
    r.Rotation = Settings.EXIFAutoRotate
                         && !KeptRotationStands(lStored != 0 && !ReplaceRefusal(aFullFileName).isEmpty(), lStored)
                         && ImageRotationFromEXIF(aFullFileName, lExif)
                     ? lExif
                     : ShownRotation(lStored);
    r.TNCropRect = ReadRect(q, kTNCrop);
    r.ImageCropRect = ReadRect(q, kImageCrop);
  }
  // Outside the row branch on purpose: a .url file without a row gets its link from the file too,
  // while a link stored in the database takes precedence.
  if (r.DBLink.isEmpty() && aFullFileName.endsWith(QStringLiteral(".url"), Qt::CaseInsensitive))
    r.DBLink = ExtractURLFromURLFile(aFullFileName);
  return r;
}

void TDataModule1::LoadDatabaseImageInfo(IDBImageRecord *aImageInfo)
{
  if (aImageInfo)
    aImageInfo->SetDBValues(LoadDatabaseImageValues(aImageInfo->DBFullFileName()));
}

void TDataModule1::LoadDatabase_ImageSelected_DBOpen(IDBImageRecord *aBaseImageInfo)
{
  if (!aBaseImageInfo)
    return;
  AddParam(*SQLiteDatabase, "FullFilename", aBaseImageInfo->DBFullFileName());
  TSQLiteQuery q = SQLiteDatabase->Query("SELECT Selected FROM Files WHERE FullFilename=:FullFilename;");
  // No row means selected, whereas a row with NULL means not selected. SaveImageSelected relies on
  // the first half when it skips the insert for a check.
  aBaseImageInfo->SetDBSelected(q.Eof() || (!q.FieldIsNull(0) && q.FieldAsInt(0) == 1));
}

void TDataModule1::LoadDatabaseImagesInfo(const std::vector<IDBImageRecord *> &aImages, TLoadDBInfo aLoadDBInfo)
{
  // Tested outside the try block, so a wrong argument is not reported as a database that needs
  // repair.
  if (aLoadDBInfo != ldiAll && aLoadDBInfo != ldiSelectedOnly)
    InternalError(QStringLiteral("Unknown aLoadDBInfo in TDataModule1.LoadDatabaseImagesInfo()"));
  try {
    // The try block surrounds the whole loop: the first failure ends it with a single message, and
    // the pictures after it are not loaded.
    for (IDBImageRecord *lImage : aImages) {
      if (aLoadDBInfo == ldiAll)
        LoadDatabaseImageInfo(lImage);
      else
        LoadDatabase_ImageSelected_DBOpen(lImage);
    }
  } catch (const std::exception &e) {
    KelnoDialog(QStringLiteral("Unable to load image database information (thumbnail: LoadDatabaseImagesInfo)\n")
                    + QString::fromUtf8(e.what())
                    + QStringLiteral("\n\nTry to repair the database in the Image Explorer database options."),
                mtError, MsgDlgButtons({mbOK}));
  }
}

int32_t TDataModule1::LoadImageRotationInfoFromDB(const QString &aFullFileName)
{
  AddParam(*SQLiteDatabase, "FullFilename", aFullFileName);
  TSQLiteQuery q = SQLiteDatabase->Query("SELECT Rotation FROM Files WHERE FullFilename=:FullFilename;");
  // Once a row exists its rotation decides here; EXIF is consulted only through NoRowRotation.
  return q.Eof() ? NoRowRotation(aFullFileName) : ShownRotation(int32_t(q.FieldAsInt(0)));
}

TRect TDataModule1::LoadThumbnailRect(const QString &aFullFileName, TCropType aCropType)
{
  AddParam(*SQLiteDatabase, "FullFilename", aFullFileName);
  TSQLiteQuery q = SQLiteDatabase->Query(
      aCropType == ctThumbnail
          ? "SELECT TNCropLeft, TNCropTop, TNCropRight, TNCropBottom FROM Files WHERE FullFilename=:FullFilename;"
          : "SELECT ImageCropLeft, ImageCropTop, ImageCropRight, ImageCropBottom FROM Files WHERE "
            "FullFilename=:FullFilename;");
  // No row gives the default rectangle, as for a picture that was never cropped.
  if (q.Eof())
    return TRect{};
  // Read by position, so both SELECT lists above must keep the order left, top, right, bottom.
  return TRect{int32_t(q.FieldAsInt(0)), int32_t(q.FieldAsInt(1)), int32_t(q.FieldAsInt(2)), int32_t(q.FieldAsInt(3))};
}

void TDataModule1::SaveImageSelected(const QString &aImageFileName, bool aSelected)
{
  // A missing row already means checked: only an uncheck creates one.
  UpdateElseInsert(
      *SQLiteDatabase, "UPDATE Files SET Selected=:Selected WHERE FullFilename=:FullFilename;",
      "INSERT INTO Files (FullFilename, Selected) VALUES (:FullFilename, :Selected);",
      [&](TSQLiteDatabase &db) {
        db.AddParamInt("Selected", aSelected ? 1 : 0);
        AddParam(db, "FullFilename", aImageFileName);
      },
      !aSelected);
}

void TDataModule1::SaveCropRect(const QString &aFullFileName, TCropType aCropType, const TRect &aNewRect)
{
  // The order matters: the loop below takes entry 0 for the thumbnail and entry 1 for the image.
  static const struct {
    const TCropColumns *Columns;
    const char *Update, *Insert;
  } kCrops[] = {
      {&kTNCrop,
       "UPDATE Files SET TNCropLeft=:TNCropLeft, TNCropRight=:TNCropRight, TNCropTop=:TNCropTop, "
       "TNCropBottom=:TNCropBottom WHERE FullFilename=:FullFilename;",
       "INSERT INTO Files (FullFilename, TNCropLeft, TNCropRight, TNCropTop, TNCropBottom) VALUES (:FullFilename, "
       ":TNCropLeft, :TNCropRight, :TNCropTop, :TNCropBottom);"},
      {&kImageCrop,
       "UPDATE Files SET ImageCropLeft=:ImageCropLeft, ImageCropRight=:ImageCropRight, ImageCropTop=:ImageCropTop, "
       "ImageCropBottom=:ImageCropBottom WHERE FullFilename=:FullFilename;",
       "INSERT INTO Files (FullFilename, ImageCropLeft, ImageCropRight, ImageCropTop, ImageCropBottom) VALUES "
       "(:FullFilename, :ImageCropLeft, :ImageCropRight, :ImageCropTop, :ImageCropBottom);"},
  };
  // Both rectangles are written together or not at all.
  TSQLiteTransaction lTransaction(*SQLiteDatabase);
  for (int i = 0; i < 2; ++i) {
    const bool lThumb = i == 0;
    // ctThumbnail passes only i = 0 and ctImage only i = 1; another crop type passes both, so the
    // same rectangle goes into both sets of columns.
    if ((lThumb && aCropType == ctImage) || (!lThumb && aCropType == ctThumbnail))
      continue;
    // One binder is enough because the UPDATE and the INSERT name the same five parameters.
    UpdateElseInsert(*SQLiteDatabase, kCrops[i].Update, kCrops[i].Insert, [&](TSQLiteDatabase &db) {
      AddRectParams(db, *kCrops[i].Columns, aNewRect);
      AddParam(db, "FullFilename", aFullFileName);
    });
  }
  lTransaction.Commit();
}

// Writes the rotation together with both crop rectangles. A rotation of 0 with aSavedInEXIF false
// is stored as KeptUprightRotation, which tells a deliberate upright from a plain 0; with
// aSavedInEXIF true it stays 0.
void TDataModule1::SaveRotation(const QString &aFullFilename, int32_t aRotation, const TRect &aTNCrop,
                                const TRect &aImageCrop, bool aSavedInEXIF)
{
  // A rotation written into the file's EXIF orientation needs no row. One
  // kept here alone is kept as it is, upright too.
  const int32_t lStored = aRotation == 0 && !aSavedInEXIF ? KeptUprightRotation : aRotation;
  // The two statements need separate binders, as the INSERT names only the rotation and the key.
  // The last argument decides whether a missing row is created: with aSavedInEXIF true an existing
  // row is updated but none is added.
  UpdateElseInsert(
      *SQLiteDatabase,
      "UPDATE Files SET Rotation=:Rotation, TNCropLeft=:TNCropLeft, TNCropRight=:TNCropRight, TNCropTop=:TNCropTop, "
      "TNCropBottom=:TNCropBottom, ImageCropLeft=:ImageCropLeft, ImageCropRight=:ImageCropRight, "
      "ImageCropTop=:ImageCropTop, ImageCropBottom=:ImageCropBottom WHERE FullFilename=:FullFilename;",
      "INSERT INTO Files (FullFilename, Rotation) VALUES (:FullFilename, :Rotation);",
      [&](TSQLiteDatabase &db) {
        db.AddParamInt("Rotation", lStored);
        AddRectParams(db, kTNCrop, aTNCrop);
        AddRectParams(db, kImageCrop, aImageCrop);
        AddParam(db, "FullFilename", aFullFilename);
      },
      [&](TSQLiteDatabase &db) {
        db.AddParamInt("Rotation", lStored);
        AddParam(db, "FullFilename", aFullFilename);
      },
      !aSavedInEXIF);
}

void TDataModule1::SaveMoviePosterFrameTime(const QString &aImageFileName, double aFrameTime)
{
  UpdateElseInsert(*SQLiteDatabase,
                   "UPDATE Files SET MoviePosterFrameTime=:MoviePosterFrameTime WHERE FullFilename=:FullFilename;",
                   "INSERT INTO Files (FullFilename, MoviePosterFrameTime) VALUES (:FullFilename, "
                   ":MoviePosterFrameTime);",
                   [&](TSQLiteDatabase &db) {
                     db.AddParamFloat("MoviePosterFrameTime", aFrameTime);
                     AddParam(db, "FullFilename", aImageFileName);
                   });
}

// Brings the stored rotations in line with EXIFAutoRotate in three steps: collect the rows, work
// out the changes from the files, write the changes. Rows whose file gives no EXIF correction are
// left as they are.
void TDataModule1::ResetRotationFieldForEXIFImages()
{
  TSQLiteDatabase &db = *SQLiteDatabase;
  struct TRow {
    QString Name;
    int32_t Rotation;
  };
  // Every file is read before the write begins: no lock is held while the
  // disk is searched.
  std::vector<TRow> lRows, lChanges;
  // The query lives only as long as this loop, so it is closed before the slow EXIF reads start.
  for (TSQLiteQuery q = db.Query("SELECT FullFileName, Rotation FROM Files;"); !q.Eof(); q.Next())
    lRows.push_back({FieldText(q, 0), int32_t(q.FieldAsInt(1))});
  for (const TRow &r : lRows) {
    int32_t lExif = 0;
    // A turn kept for a file that could not take it is the user's own.
    if (KeptRotationStands(r.Rotation != 0 && !ReplaceRefusal(r.Name).isEmpty(), r.Rotation)
        || !ImageRotationFromEXIF(r.Name, lExif))
      continue;
    // With the setting on the EXIF value is stored, with it off 0. For a stored 90 and an EXIF 90
    // that means no change when on, and a change to 0 when off.
    const int32_t lNew = Settings.EXIFAutoRotate ? lExif : 0;
    if (lNew != r.Rotation)
      lChanges.push_back({r.Name, lNew});
  }
  if (lChanges.empty())
    return;
  // One transaction for all changes: either every row gets its new rotation or none does, and
  // SQLite commits once instead of per row.
  db.BeginTransaction();
  try {
    for (const TRow &r : lChanges) {
      db.AddParamInt("Rotation", r.Rotation);
      AddParam(db, "FullFileName", r.Name);
      db.ExecSQL("UPDATE Files SET Rotation=:Rotation WHERE FullFileName=:FullFileName");
    }
    db.Commit();
  } catch (const std::exception &e) {
    // SQLite can end a transaction by itself on some errors, so there may be nothing left to roll
    // back. A failing rollback is swallowed to let the first error be the one reported.
    if (db.InTransaction()) {
      try {
        db.Rollback();
      } catch (...) {
      }
    }
    KelnoException(QStringLiteral("Unable to update the rotation of pictures with an EXIF orientation: ")
                   + QString::fromUtf8(e.what()));
  }
}
