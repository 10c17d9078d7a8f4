#pragma once
// The image database module: the one connection to "kelno.sqlite", its
// start-up, and the operations on per-picture and per-folder data,
// maintenance, file operations, backup and restore. Everything runs on the
// user-interface thread; only the web-page shortcut queue is locked.

#include "core/UserDefs.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwUtils.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

class QObject;
class TSQLiteDatabase;
class TSQLiteQuery;

// What a start says of an image database file the user may not write: the
// file, and what to change on this system.
QString ReadOnlyDatabaseMessage(const QString &aFile);

// One picture's stored values, or the defaults when it has no row.
struct TDBImageValues {
  bool RowFound = false; // without a row the record's size is not yet known
  QString DBTitle1, DBTitle2, DBLink;
  bool Selected = true;
  int32_t Rotation = 0;
  TRect TNCropRect, ImageCropRect;
};

// What the loaders need of an image record.
class IDBImageRecord {
public:
  virtual ~IDBImageRecord() = default;
  virtual QString DBFullFileName() const = 0;
  virtual void SetDBValues(const TDBImageValues &aValues) = 0;
  virtual void SetDBSelected(bool aSelected) = 0;
};

// A subcategory of a gallery run as its folder row fills it.
struct TDBCategoryInfo {
  QString Folder;
  QString FolderTitle;
  QString FileName;
  QString FullFileName;
  bool Selected = true;
  int32_t SortInteger = NoSortInteger;
};

// The default record of a folder without a row (checked, default sorts).
TFolderInfo DefaultFolderInfo(const QString &aFullName);
// Left >= 0, top >= 0, left < right and top < bottom.
bool CropRectValid(const TRect &aRect);

class TDataModule1 {
public:
  // Opens, creates or converts the database at Settings.DatabaseFile.
  TDataModule1();
  ~TDataModule1();
  TDataModule1(const TDataModule1 &) = delete;
  TDataModule1 &operator=(const TDataModule1 &) = delete;

  std::unique_ptr<TSQLiteDatabase> SQLiteDatabase;

  // ---- schema and start-up
  void CreateDatabaseTables();
  bool UpdateTables() { return true; }
  void ImporteerDBISAMDatabase(const QString &aDBISAMFolder, const QString &aSQLiteFile);
  void AfterHTMLImageURLLoaded(QObject *aSender, const QString &aFileName);
  void ClearThumbnailCache_Pending_HTMLImage();
  int64_t GetSingleIntegerSQL(const QString &aSQL);
  int64_t FileTableRecordCount();
  bool FileExistsInDB(const QString &aFullfilename);
  bool FolderExistsInDB(const QString &aFolder);
  // The file a damaged database was moved to at the last start ("" when none).
  const QString &DamagedDatabaseFile() const { return fDamagedDatabaseFile; }

  // ---- pictures
  TDBImageValues LoadDatabaseImageValues(const QString &aFullFileName);
  void LoadDatabaseImageInfo(IDBImageRecord *aImageInfo);
  void LoadDatabaseImagesInfo(const std::vector<IDBImageRecord *> &aImages, TLoadDBInfo aLoadDBInfo);
  void LoadDatabase_ImageSelected_DBOpen(IDBImageRecord *aBaseImageInfo);
  int32_t LoadImageRotationInfoFromDB(const QString &aFullFileName);
  TRect LoadThumbnailRect(const QString &aFullFileName, TCropType aCropType);
  void SaveImageSelected(const QString &aImageFileName, bool aSelected);
  void SaveCropRect(const QString &aFullFileName, TCropType aCropType, const TRect &aNewRect);
  void SaveRotation(const QString &aFullFilename, int32_t aRotation, const TRect &aTNCrop, const TRect &aImageCrop,
                    bool aSavedInEXIF);
  void SaveMoviePosterFrameTime(const QString &aImageFileName, double aFrameTime);
  void ResetRotationFieldForEXIFImages();

  // ---- folders
  QString LoadFolderTitle(const QString &aFolder);
  bool LoadFolderSelected(const QString &aFolder);
  void SaveFolderSelected(QObject *aSender, const QString &aFolder, bool aSelected);
  void LoadFolderDBInfo(TFolderInfo &aFolderInfo);
  void SaveFolderInfo(const TFolderInfo &aFolderInfo);
  void SaveSortInfo(const TFolderInfo &aFolderInfo);
  void SaveImageCustomSortType(const QString &aFolder);
  TImagesSortType ImagesSortTypeFromDB(const QString &aFolder);
  int64_t FolderMaxSortIDFromDB(const QString &aFolder);
  void LoadCategoriesDatabaseInfo(std::vector<TDBCategoryInfo> &aCategories);
  int64_t BookmarkChildrenCount(int64_t aCategoryID);

  // ---- maintenance and file operations
  void CleanTables();
  void EmptyTables(bool aDeleteFiles, bool aDeleteFolders, bool aDeleteBookmarks);
  bool DBFileOperation(const QStringList &aFromFileNames, const QString &aToFolder, TFileOperation aFileOperation);
  void MoveFolderInDB(const QString &aFromFolder, const QString &aToFolder);
  void MoveFileRecord(const QString &aFromFileName, const QString &aToFileName, int32_t aNewSortId, bool aUpdateSortId);
  // Files another program renamed: each row goes with its file to the new
  // name, all at once (files that swapped names swap rows); a row left
  // under a new name, and the rows of aGone, files that are gone, were other
  // files' and go. One transaction.
  void FollowFileRenames(const std::vector<std::pair<QString, QString>> &aRenamed, const QStringList &aGone);
  void CopyFileRecord(const QString &aFromFileName, const QString &aToFileName, int32_t aNewSortId, bool aUpdateSortId);
  void MoveFolderRecord(const QString &aFrom, const QString &aTo);
  void CopyFolderRecord(const QString &aFrom, const QString &aTo);
  void GetFileNamesInFolder(const QString &aFromBaseFolder, const QString &aToBaseFolder, QStringList &aToFilenames,
                            QStringList &aFromFilenames);
  void GetFolderNamesInFolder(const QString &aFromBaseFolder, const QString &aToBaseFolder, QStringList &aToFilenames,
                              QStringList &aFromFilenames);

  // ---- backup and restore (interactive) and their working parts
  void BackupDatabase();
  void RestoreDatabase();
  // Copies the open database into aFileName (replacing it); raises on failure.
  void BackupDatabaseTo(const QString &aFileName);
  // Replaces the database by a backup; raises, the database left as it was,
  // when the backup is not a sound database or archive.
  void RestoreDatabaseFrom(const QString &aBackupFileName);

private:
  // The folder and file rows at or below aFromFolder moved or copied to aToFolder, in one transaction.
  void TransferRecordsInFolder(const QString &aFromFolder, const QString &aToFolder, bool aMove);
  void DataModuleCreate();
  void OpenDatabase();
  void MoveDamagedDatabaseAside();
  bool ImageRotationFromEXIF(const QString &aFullFileName, int32_t &aRotation) const;
  int32_t NoRowRotation(const QString &aFullFileName) const;
  bool FileRowHoldsData(const TSQLiteQuery &q, QString &aLastFolder, bool &aLastFolderCustom);
  bool FolderRowHoldsData(const TSQLiteQuery &q);
  void RestoreLegacyBackup(const QString &aBackupFileName);
  void RestorePlainBackup(const QString &aBackupFileName);

  std::set<QString> fClearImagesFromCache;
  std::mutex fHTMLImageCacheLock;
  QString fDamagedDatabaseFile;
};

// The one module; set while it lives.
extern TDataModule1 *DataModule1;

// A turn back to upright that the file did not take is stored as a full
// turn: the row then tells it from a picture never turned (0), which its
// EXIF orientation turns, and a reader that knows only quarter turns sees
// no turn in it.
inline constexpr int32_t KeptUprightRotation = 36000;
// The turn a stored rotation shows its picture with.
inline int32_t ShownRotation(int32_t aStoredRotation)
{
  return aStoredRotation == KeptUprightRotation ? 0 : aStoredRotation;
}

// Whether a picture's stored turn stands over the turn its EXIF orientation
// asks for. Elsewhere a turn goes into the file's orientation, or the user
// chose to keep it out of the file; a file this account may not write
// could not take it, so its turn lives in the image database alone, a turn
// back to upright too.
inline bool KeptRotationStands(bool aFileNotWritable, int32_t aStoredRotation)
{
  return aFileNotWritable && aStoredRotation != 0;
}

// The same for a title or link kept in the image database where the
// settings put it into the file's IPTC data: the file's value counts only
// where the file could have taken the edit.
inline bool KeptTitleStands(bool aFileNotWritable, const QString &aStoredTitle)
{
  return aFileNotWritable && !aStoredTitle.isEmpty();
}
