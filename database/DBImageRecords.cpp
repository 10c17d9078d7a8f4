/*
 * Lets the image database module work on the gallery's records through the IDBImageRecord
 * interface, and answers custom sort order lookups from the Files table. The load functions wrap
 * each TBaseImageInfo in a short-lived adapter, which hands out the file name and writes the
 * values it receives straight into the wrapped record. Everything goes through the global
 * DataModule1, which may be null.
 */
#include "database/DBImageRecords.h"

#include "core/ImageInfo.h"
#include "core/ImageInfoList.h"
#include "core/ImageServicesForward.h"
#include "database/DataModule1.h"
#include "database/SQLiteQt.h"

#include <vector>

namespace {

class TDBImageRecord : public IDBImageRecord {
public:
  explicit TDBImageRecord(TBaseImageInfo &aInfo) : fInfo(aInfo) {}
  QString DBFullFileName() const override { return fInfo.FullFileName; }
  void SetDBValues(const TDBImageValues &aValues) override
  {
    fInfo.DBTitle1 = aValues.DBTitle1;
    fInfo.DBTitle2 = aValues.DBTitle2;
    fInfo.DBLink = aValues.DBLink;
    fInfo.SetSelected(aValues.Selected);
    fInfo.Rotation = aValues.Rotation;
    fInfo.TNCropRect = aValues.TNCropRect;
    fInfo.ImageCropRect = aValues.ImageCropRect;
  }
  void SetDBSelected(bool aSelected) override { fInfo.SetSelected(aSelected); }

private:
  // Refers to the caller's record without owning it, so an adapter must not outlive the record it
  // wraps.
  TBaseImageInfo &fInfo;
};

class TDatabaseImageServices : public TForwardingImageServices {
public:
  bool GetCustomSortIndex(const QString &aFullFileName, int32_t &aSortIndex) override
  {
    if (!DataModule1 || !DataModule1->SQLiteDatabase)
      return Previous().GetCustomSortIndex(aFullFileName, aSortIndex);
    TSQLiteDatabase &db = *DataModule1->SQLiteDatabase;
    AddParam(db, "FullFilename", aFullFileName);
    TSQLiteQuery q = db.Query("SELECT SortIndex FROM Files WHERE FullFilename=:FullFilename;");
    // A file without a row and a row with a NULL index both give false and leave aSortIndex
    // untouched; Previous() is not asked then.
    if (q.Eof() || q.FieldIsNull(0))
      return false;
    aSortIndex = int32_t(q.FieldAsInt(0));
    return true;
  }
};

} // namespace

void LoadDatabaseImageInfo(TBaseImageInfo &aInfo)
{
  if (!DataModule1)
    return;
  TDBImageRecord lRecord(aInfo);
  DataModule1->LoadDatabaseImageInfo(&lRecord);
}

void LoadDatabaseImagesInfo(TBaseImageInfoList &aList, TLoadDBInfo aLoadDBInfo)
{
  if (!DataModule1)
    return;
  std::vector<TDBImageRecord> lRecords;
  lRecords.reserve(size_t(aList.Count()));
  std::vector<IDBImageRecord *> lPointers;
  for (int i = 0; i < aList.Count(); ++i)
    lRecords.emplace_back(*aList.BaseItem(i));
  // The addresses are taken once lRecords is complete, since a later reallocation would leave the
  // pointers dangling.
  for (TDBImageRecord &r : lRecords)
    lPointers.push_back(&r);
  DataModule1->LoadDatabaseImagesInfo(lPointers, aLoadDBInfo);
}

void LoadFolderDBInfo(TFolderInfo &aFolderInfo)
{
  if (DataModule1)
    DataModule1->LoadFolderDBInfo(aFolderInfo);
  else
    aFolderInfo = DefaultFolderInfo(aFolderInfo.FullName);
}

void InstallDatabaseImageServices()
{
  // The static is initialised on the first call alone, so a repeated call creates no second
  // object.
  static TDatabaseImageServices *lServices = new TDatabaseImageServices;
  (void)lServices;
}
