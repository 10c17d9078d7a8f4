#pragma once
// The folder model: the explorer's picture of the folder it shows, one row
// per picture and per subfolder merged with the image database, held in an
// in-memory SQLite database so that the explorer sorts, filters, counts and
// pages through it with SQL. Everything runs on the user-interface thread.

#include "core/ExplorerServices.h"
#include "core/UserDefs.h"
#include "core/twshared/TwUtils.h"
#include "database/DBCustomFields.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QFileInfo;
class QIODevice;
class TByteView;
class TFolderFiles;
class TIPTC;
struct TDBFileRow;
struct TIEFileRow;
class TSQLiteDatabase;
class TSQLiteQuery;

// Subfolder ids start above every picture id.
constexpr int32_t FirstFolderID = 100000001;

struct TMemImageInfo {
  int32_t ID = -1;
  int32_t RowID = 0;
  int32_t SortID = -1;
  QString Folder, FullFilename, FileName;
  int32_t Size = 0;
  QDateTime Modified;
  QString FileType;
  bool Selected = false, ReadOnly = false, IsImage = true;
  int32_t Rotation = 0, Height = 0, Width = 0;
  double ImageAge = 0;
  TRect TNCrop, ImageCrop;
  QString Title1, Title2, Link, JPEGComment, SortString;
  double SortFloat = 0;
  int32_t SortInteger = 0;
  int64_t Pixels() const { return int64_t(Width) * Height; }
};

struct TMemFolderInfo {
  int32_t ID = -1;
  int32_t SortID = -1;
  QString Folder, FolderName;
  QDateTime Modified;
  double Age = 0;
  bool Selected = false;
  QString FolderTitle, StyleFileName, DefaultImageFilename;
};

class TDataModIE {
public:
  TDataModIE();
  ~TDataModIE();
  TDataModIE(const TDataModIE &) = delete;
  TDataModIE &operator=(const TDataModIE &) = delete;

  std::unique_ptr<TSQLiteDatabase> SQLiteDatabase;
  TMemImageInfo MemImageInfo;
  TMemFolderInfo MemFolderInfo;
  QList<int32_t> FileSortIDs, FolderSortIDs;
  int32_t FileCount = 0, FolderCount = 0, ImagesCheckedCount = 0, FoldersCheckedCount = 0;
  TCustomDBFieldList CustomDBFields;
  // The size of a picture for a rotation (swapped for 90 and 270 degrees),
  // -1 for web pages and unreadable files. The imaging code installs its
  // reader; by default the picture's header is read.
  std::function<void(const QString &aFileName, int aRotation, int &aHeight, int &aWidth)> ImageSizeReader;
  // Told after a picture's row changed here (its ID) or after rows went,
  // came back or took another order (-1): its check mark, titles, name,
  // rotation, place, or whether it is shown. What shows a picture of the
  // folder elsewhere (the viewer) follows through this alone.
  std::function<void(int32_t aID)> OnFilesChanged;

  // ---- tables (DataModIE.cpp)
  void CreateIEMemTables();
  void DropMemoryTables();
  void RecreateMemTables();
  void ClearIEMemtables();
  void Create_MemoryTable_EmailImages();
  void GetEXIFFieldNames(QStringList &aList) const;
  void GetIPTCFieldNames(QStringList &aList) const;
  bool IPTCUsed() const;
  // ---- the build (DataModIEBuild.cpp)
  void FindFilesAndFolders(const TFolderInfo &aFolder);
  bool ImagesWithoutSortIndexExist() const { return fImagesWithoutSortIndexExist; }

  // ---- current records and row changes (DataModIERecords.cpp)
  bool LoadMemImageInfo(int32_t aID, bool aForceUpdate);
  bool LoadMemFolderInfo(int32_t aID, bool aForceUpdate);
  void LoadMemImageInfoByRowID(int32_t aRowID);
  void LoadMemFolderInfoByRowID(int32_t aRowID);
  void SaveImageSelected(int32_t aID, bool aSelected);
  void SaveFolderSelected(int32_t aID, bool aSelected);
  // The checked counts and the current records read again from the rows,
  // after check-mark changes were rolled back.
  void RereadCheckMarks();
  // The IDs of the checked files and folders.
  QSet<int32_t> CheckedIDs() const;
  void SaveFolderInfo(const TFolderInfo &aFolderInfo);
  void SaveWidthHeight(int32_t aID, int32_t aWidth, int32_t aHeight);
  struct TPictureSize {
    int32_t ID, Width, Height;
  };
  // Many at once, as a folder's cache look-ups give them: one transaction.
  void SaveWidthHeights(const std::vector<TPictureSize> &aSizes);
  void LoadHeightWidthFromFile();
  // After the file was rewritten in place: its byte size and time.
  void SaveFileFacts(int32_t aID, const QFileInfo &aFile);
  void SaveRotation(const TMemImageInfo &aMemImageInfo);
  void SaveCrop(int32_t aID, TCropType aCropType, const TRect &aCropRect);
  void RenameFile(int32_t aID, const QString &aFullFileName);
  void RenameFolder(int32_t aID, const QString &aNewName);
  // Files and folders alike; the counts follow.
  void DeleteItems(const QList<int32_t> &aImageIDs);
  void RefreshFileCount();
  void GetFilenameAndRotationsFromID(int32_t aID, QString &aFullFileName, int32_t &aRotation);
  void GetTitlesFromMemTable(const QString &aFullFileName, QString &aTitle1, QString &aTitle2, QString &aLink);
  // First column of the first row of a query on the model: "" or -1 without a row.
  QString GetStringFromMemTable(const QString &aSQL);
  int64_t GetIntegerFromMemTable(const QString &aSQL);

  // ---- sorting, filtering and custom order (DataModIESort.cpp)
  void UpdateSortedFileIDs(const TFolderInfo &aFolderInfo, const QString &aFilter);
  void UpdateSortedFolderIDs(TFoldersSortType aFoldersSortType, bool aSortReversed, const QString &aFilter);
  QString GetImageORDERClause(const TFolderInfo &aFolderInfo);
  static QString GetFoldersORDERClause(TFoldersSortType aFoldersSortType, bool aSortReversed);
  QString CreateCustomExifSortField(TDBCustomExifFieldType aCustomFieldType, const QString &aCustomTagName);
  void LoadJPEGCommentData();
  bool FileInFilter(int32_t aID) const { return FileSortIndex(aID) >= 0; }
  int FileSortIndex(int32_t aID) const;
  int FolderSortIndex(int32_t aID) const;
  void GetFileIDsFromNames(const QStringList &aFullFileNames, QList<int32_t> &aFileIDs);
  void GetFolderIDsFromNames(const QStringList &aNames, QList<int32_t> &aFolderIDs);
  bool SortFilesCustom(const QStringList &aFiles, int32_t aDropID, bool aDropIsFolder);
  bool SortFoldersCustom(const QStringList &aFolders, int32_t aDropID, bool aDropIsFolder);
  void SaveFilesSortOrder(const QList<int32_t> &aSortedIDs);
  void SaveFoldersSortOrder(const QList<int32_t> &aSortedIDs);
  void ResaveCustomSortIndexes(const TFolderInfo &aFolder);

  // ---- title editing (DataModIETitles.cpp)
  void GetMultiTitles(const QList<int32_t> &aImageIDs, TImagePanel &aImagePanel);
  void SaveTitles(const QList<int32_t> &aImageIDs, const TImagePanel &aImagePanel);
  void SaveTitlesToIPTC(const QString &aFullFileName, const TImagePanel &aImagePanel);
  static bool AnyTitlesStoredInIPTC();

private:
  void AddEXIFAndIPTCFields();
  // What a picture's row takes from its file and the image database; run on
  // several threads at once, so it writes nothing but aRow.
  void ReadFileRow(const TFolderFiles &aFiles, const QHash<QString, TDBFileRow> &aDBRows, TIEFileRow &aRow);
  void AddFile(TIEFileRow &aRow);
  void AddFolder(const QFileInfo &aFolder);
  // Values of the custom columns (and the EXIF orientation, the age by
  // "DateTime", the titles kept in IPTC) read from one picture; unreadable
  // metadata leaves them as they are.
  void ReadMetadata(TIEFileRow &aRow, QIODevice *aJPEG);
  void ReadEXIFData(TByteView aTiff, bool aRotate, int32_t &aRotation, double &aImageAge, QList<QString> &aColumns);
  // aNotWritable: a title kept in the image database stands over the file's.
  void ReadIPTCColumns(const TIPTC &aIPTC, bool aNotWritable, QString &aTitle1, QString &aTitle2, QString &aLink,
                       QList<QString> &aColumns);
  std::string InsertFileSQL() const;
  void ReadMemImageRow(const TSQLiteQuery &q);
  void LoadCustomFieldValues(int32_t aID);
  void SetCurrentImageCrop(int32_t aID, TCropType aCropType, const TRect &aRect);
  QList<int32_t> IDsFromQuery(const QString &aSQL);
  QList<int32_t> IDsFromNames(const char *aTable, const char *aColumn, const QStringList &aNames);
  // The row's name when its check mark changes (the model row and the count
  // follow); empty when there is no row or nothing changes.
  QString ChangeSelected(const char *aTable, const char *aNameColumn, int32_t aID, bool aSelected, int32_t &aCount);
  void SaveSortOrder(const char *aTable, const char *aKeyColumn, const QList<int32_t> &aSortedIDs, bool aAllOrNothing);
  QString FileTypeName(const QFileInfo &aFile);
  void FilesChanged(int32_t aID) const
  {
    if (OnFilesChanged)
      OnFilesChanged(aID);
  }

  bool fLoadJPEGCommentInfo = false;
  bool fLoadJPEGCommentInfoLoaded = false;
  bool fExifInfoRequired = false;
  bool fIPTCInfoRequired = false;
  bool fImagesWithoutSortIndexExist = false;
  QHash<QString, QString> fFileTypeNames; // by lower-case suffix
  // Per build: the EXIF number of each custom column (-1 unknown or not EXIF).
  QList<int32_t> fColumnTagNos;
  std::string fInsertFileSQL;
  double fBuildTime = 0; // now, as a date-time, when the build began
  // Positions in FileSortIDs and FolderSortIDs, filled on the first look-up.
  mutable QHash<int32_t, int> fFileSortPositions, fFolderSortPositions;
};

// The sort key of a subfolder title: its first 250 characters, "ZZZZZZ" for
// none, so untitled folders come last.
QString FolderTitleSortKey(const QString &aTitle);

// The IPTC dataset (record 2) a title storage setting names; -1 for the
// image database.
int TitleStorageDataSet(TTitleStorage aStorage);

// The one module; set while it lives.
extern TDataModIE *DataModIE;
