// The folder model's build: the folder's pictures and subfolders merged with
// the image database, and the metadata columns read from the files.

#include "database/DataModIE.h"

#include "core/DesignerServices.h"
#include "core/Globals.h"
#include "core/KelnoUtils.h"
#include "core/twshared/TwDateTime.h"
#include "core/twshared/TwFileUtils.h"
#include "database/DBPaths.h"
#include "database/DataModule1.h"
#include "database/FolderFiles.h"
#include "database/SQLiteQt.h"
#include "imaging/Parallel.h"
#include "metadata/ExifUtils.h"
#include "metadata/Exifrotation.h"
#include "metadata/IPTCSegment.h"
#include "metadata/IPTCUtils.h"
#include "metadata/KelnoExif.h"
#include "metadata/twCCR.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <optional>

// What the image database keeps for a picture; the defaults without a row.
struct TDBFileRow {
  bool Found = false;
  QString Title1, Title2, Link;
  bool Selected = true;
  int32_t Rotation = 0;
  int32_t SortID = NoSortInteger;
  int32_t Crops[8] = {}; // TNCropLeft, TNCropRight, TNCropTop, TNCropBottom, ImageCropLeft, Right, Top, Bottom
};

namespace {

const char *const kCropColumns[8] = {"TNCropLeft",    "TNCropRight",    "TNCropTop",    "TNCropBottom",
                                     "ImageCropLeft", "ImageCropRight", "ImageCropTop", "ImageCropBottom"};

// The image database rows of the pictures directly in aFolder, by full name:
// one range scan of the key instead of a query per picture.
QHash<QString, TDBFileRow> ReadDBFileRows(const QString &aFolder)
{
  QHash<QString, TDBFileRow> r;
  if (!DataModule1 || aFolder.isEmpty())
    return r;
  const QString lPrefix = aFolder.endsWith(QLatin1Char('/')) ? aFolder : aFolder + QLatin1Char('/');
  TSQLiteDatabase &db = *DataModule1->SQLiteDatabase;
  AddParam(db, "From", lPrefix);
  // '0' follows '/': every name that starts with the prefix sorts below this one.
  AddParam(db, "To", lPrefix.chopped(1) + QLatin1Char('0'));
  for (TSQLiteQuery q = db.Query("SELECT FullFilename, Title1, Title2, Link, Selected, Rotation, SortIndex,  "
                                 "TNCropLeft, TNCropRight, TNCropTop, TNCropBottom,  ImageCropLeft, ImageCropRight, "
                                 "ImageCropTop, ImageCropBottom  FROM Files WHERE FullFilename>:From AND "
                                 "FullFilename<:To;");
       !q.Eof(); q.Next()) {
    const QString lName = FieldText(q, 0);
    if (lName.indexOf(QLatin1Char('/'), lPrefix.size()) >= 0)
      continue; // a picture of a subfolder
    TDBFileRow &d = r[lName];
    d.Found = true;
    d.Title1 = FieldText(q, 1);
    d.Title2 = FieldText(q, 2);
    d.Link = FieldText(q, 3);
    d.Selected = !q.FieldIsNull(4) && q.FieldAsInt(4) == 1;
    d.Rotation = int32_t(q.FieldAsInt(5));
    if (!q.FieldIsNull(6))
      d.SortID = int32_t(q.FieldAsInt(6));
    for (int i = 0; i < 8; ++i)
      d.Crops[i] = int32_t(q.FieldAsInt(7 + i));
  }
  return r;
}

QString NoLineBreaks(QString aText)
{
  return aText.replace(QLatin1String("\r\n"), QLatin1String(" "));
}

// A dataset's text as stored, line breaks included.
QString IPTCValue(const TIPTC &aIPTC, int aDataSet)
{
  TIPTCTag lTag;
  if (aDataSet < 0 || !aIPTC.TagByName(FindIPTCTagName(aDataSet), lTag))
    return QString();
  return lTag.ValueString.isEmpty() ? lTag.Data : lTag.ValueString;
}

// Reading a picture's file costs about this many pixel steps of a loop over
// a picture: a few files per thread at least.
constexpr double kFileReadWork = 2.0e5;

} // namespace

// One picture's row as the build writes it.
struct TIEFileRow {
  QFileInfo File;
  QString FullFileName, FileName, Folder, FileType, JPEGComment;
  double Modified = 0, ImageAge = 0;
  bool ReadOnly = false;
  qint64 Size = 0;
  TDBFileRow DB;
  QList<QString> Columns; // by custom column; null when the file has no value
};

std::string TDataModIE::InsertFileSQL() const
{
  QString lNames, lValues;
  for (int i = 0; i < CustomDBFields.Count(); ++i) {
    lNames += QStringLiteral(", ") + QuotedDBFieldName(CustomDBFields.Items(i)->DBFieldName);
    lValues += QStringLiteral(", :c%1").arg(i);
  }
  return U8(
      QStringLiteral("INSERT OR REPLACE INTO Files ( FullFileName, FileName, Folder, Modified, ReadOnly, SortID, Size, "
                     "FileType, IsImage,  Title1, Title2, Link, JPEGComment,  ImageAge, Selected, Rotation, Height, "
                     "Width, Pixels,  TNCropLeft, TNCropRight, TNCropTop, TNCropBottom,  ImageCropLeft, "
                     "ImageCropRight, ImageCropTop, ImageCropBottom")
      + lNames
      + QStringLiteral(
          ") VALUES (:FullFileName, :FileName, :Folder, :modified, :readonly, :SortID, :Size, :FileType, 1, "
          ":title1, :title2, :link, :JPEGComment, :imageage, :selected, :Rotation, 0, 0, 0, :TNCropLeft, "
          ":TNCropRight, :TNCropTop, :TNCropBottom, :ImageCropLeft, :ImageCropRight, :ImageCropTop, "
          ":ImageCropBottom")
      + lValues + QStringLiteral(")"));
}

QString TDataModIE::FileTypeName(const QFileInfo &aFile)
{
  const QString lSuffix = aFile.suffix().toLower();
  auto it = fFileTypeNames.constFind(lSuffix);
  if (it != fFileTypeNames.constEnd())
    return *it;
  static const QMimeDatabase lMimes;
  const QString lName = lMimes.mimeTypeForFile(aFile, QMimeDatabase::MatchExtension).comment();
  fFileTypeNames.insert(lSuffix, lName);
  return lName;
}

void TDataModIE::FindFilesAndFolders(const TFolderInfo &aFolder)
{
  FileCount = FolderCount = ImagesCheckedCount = FoldersCheckedCount = 0;
  fImagesWithoutSortIndexExist = false;
  ClearIEMemtables();
  fExifInfoRequired = CustomDBFields.HasKind(dbftExif) || CustomDBFields.HasKind(dbftExifMaker);
  fIPTCInfoRequired = IPTCUsed();
  fLoadJPEGCommentInfo = FormImageExplorer && FormImageExplorer->JPEGCommentRequired();
  fColumnTagNos.clear();
  for (int i = 0; i < CustomDBFields.Count(); ++i) {
    const TDBCustomField *f = CustomDBFields.Items(i);
    fColumnTagNos << (f->FieldType == dbftExif ? FindExifTagNo(f->TagName) : -1);
  }
  fInsertFileSQL = InsertFileSQL();
  fBuildTime = DateTimeToDouble(QDateTime::currentDateTime());
  const bool lSkipGalleryFiles = FormKelnoMain && FormKelnoMain->IsVisible();
  // One read transaction: the image database is locked once, not per row.
  std::optional<TSQLiteTransaction> lRead;
  if (DataModule1)
    lRead.emplace(*DataModule1->SQLiteDatabase);
  // The model's rows go in as one transaction: a statement each would be
  // one each.
  TSQLiteTransaction lWrite(*SQLiteDatabase);
  struct TLoadedFlag {
    TDataModIE &m;
    ~TLoadedFlag() { m.fLoadJPEGCommentInfoLoaded = m.fLoadJPEGCommentInfo; }
  } lFlag{*this};
  // Hidden entries stay out, as the file manager shows them. No folder is
  // no folder, not the working directory.
  const QFileInfoList lEntries =
      aFolder.FullName.isEmpty()
          ? QFileInfoList()
          : QDir(aFolder.FullName).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  const QHash<QString, TDBFileRow> lDBRows = ReadDBFileRows(ExcludeTrailingSlash(aFolder.FullName));
  std::vector<TIEFileRow> lRows;
  lRows.reserve(size_t(lEntries.size()));
  for (const QFileInfo &e : lEntries) {
    if (e.isDir()) {
      AddFolder(e);
      continue;
    }
    const QString lPath = e.absoluteFilePath();
    if ((!lSkipGalleryFiles || !IsKelnoWebImage(lPath)) && IsImage(lPath, true)) {
      TIEFileRow &r = lRows.emplace_back();
      r.File = e;
      r.FullFileName = lPath;
    }
  }
  // Reading the files is most of a large folder's cost, and it writes
  // nothing shared: several threads read while this one puts the rows read
  // into the model, in the folder's order.
  const TFolderFiles lFiles(aFolder.FullName);
  ParallelReadInOrder(
      int(lRows.size()), double(lRows.size()) * kFileReadWork,
      [&](int i) { ReadFileRow(lFiles, lDBRows, lRows[size_t(i)]); }, [&](int i) { AddFile(lRows[size_t(i)]); });
  lWrite.Commit();
  if (lRead)
    lRead->Commit();
  if (aFolder.ImageSort.SortType == istCustom && fImagesWithoutSortIndexExist)
    ResaveCustomSortIndexes(aFolder);
}

void TDataModIE::ReadFileRow(const TFolderFiles &aFiles, const QHash<QString, TDBFileRow> &aDBRows, TIEFileRow &r)
{
  const QFileInfo &aFile = r.File;
  r.FileName = aFile.fileName();
  r.Folder = aFile.absolutePath();
  // A JPEG file's metadata is read through the open its status takes.
  const bool lJPEG = FileSupportsIPTC(r.FullFileName);
  const bool lMetadata = fIPTCInfoRequired || fExifInfoRequired || Settings.EXIFAutoRotate;
  std::unique_ptr<QIODevice> lJPEGReader;
  const TFolderFiles::TStatus lStatus = aFiles.Status(r.FileName, lJPEG && lMetadata ? &lJPEGReader : nullptr);
  if (lStatus.Found) {
    r.Modified = lStatus.Modified;
    r.ImageAge = fBuildTime - r.Modified;
  }
  r.ReadOnly = !lStatus.Writable;
  r.Size = lStatus.Size;
  r.DB = aDBRows.value(r.FullFileName);
  if (r.DB.Link.isEmpty() && r.FileName.endsWith(QLatin1String(".url"), Qt::CaseInsensitive))
    r.DB.Link = ExtractURLFromURLFile(r.FullFileName);
  if (fLoadJPEGCommentInfo)
    r.JPEGComment = LoadJpegCommentSafe(r.FullFileName, jcsReturnError);
  r.Columns.resize(CustomDBFields.Count());
  if (!lJPEG || lJPEGReader)
    ReadMetadata(r, lJPEGReader.get());
  r.DB.Rotation = ShownRotation(r.DB.Rotation);
}

void TDataModIE::ReadMetadata(TIEFileRow &r, QIODevice *aJPEG)
{
  // The orientation is read from the same EXIF data as the columns; a TIFF
  // file is read whole only when columns need it.
  const bool lRotate = Settings.EXIFAutoRotate && !IsTiffFileName(r.FullFileName);
  const bool lWantExif = fExifInfoRequired || lRotate;
  QByteArray lExif;
  uint64_t lTiffStart = 0;
  QByteArray lIPTCData;
  if (aJPEG) {
    // One pass gives both segments.
    TJpegSection lExifSection;
    Get_EXIF_And_IPTC_Data(*aJPEG, lExifSection, lIPTCData);
    if (lWantExif && lExifSection.Marker == 225 && IsValidJPEGEXIFHeader(TByteView(lExifSection.Data))) {
      lExif = lExifSection.Data;
      lTiffStart = 8;
    }
    if (!fIPTCInfoRequired)
      lIPTCData.clear();
  } else if (lWantExif) {
    try {
      if (!ReadEXIFTiffOfFile(r.FullFileName, lExif, lTiffStart))
        lExif.clear();
    } catch (const std::exception &) {
      lExif.clear(); // a damaged segment leaves the columns empty
    }
  }
  if (!lExif.isEmpty())
    ReadEXIFData(TByteView(lExif).From(lTiffStart), lRotate && !KeptRotationStands(r.ReadOnly, r.DB.Rotation),
                 r.DB.Rotation, r.ImageAge, r.Columns);
  if (lIPTCData.isEmpty())
    return;
  TIPTC lIPTC;
  try {
    lIPTC.Parse_JPEG_IPTC_Data(TByteView(lIPTCData));
  } catch (const std::exception &) {
    return;
  }
  ReadIPTCColumns(lIPTC, r.ReadOnly, r.DB.Title1, r.DB.Title2, r.DB.Link, r.Columns);
}

void TDataModIE::AddFile(TIEFileRow &r)
{
  r.FileType = FileTypeName(r.File);
  if (r.DB.SortID == NoSortInteger)
    fImagesWithoutSortIndexExist = true;
  // One statement per picture: the row is whole or absent.
  TSQLiteDatabase &db = *SQLiteDatabase;
  for (int i = 0; i < r.Columns.size(); ++i) {
    const std::string lParam = "c" + std::to_string(i);
    if (r.Columns[i].isNull())
      db.AddParamNull(lParam);
    else
      db.AddParamText(lParam, U8(r.Columns[i]));
  }
  AddParam(db, "FullFileName", r.FullFileName);
  AddParam(db, "FileName", r.FileName);
  AddParam(db, "Folder", r.Folder);
  AddParam(db, "FileType", r.FileType);
  AddParam(db, "title1", r.DB.Title1);
  AddParam(db, "title2", r.DB.Title2);
  AddParam(db, "link", r.DB.Link);
  AddParam(db, "JPEGComment", r.JPEGComment);
  db.AddParamFloat("modified", r.Modified);
  db.AddParamFloat("imageage", r.ImageAge);
  db.AddParamInt("readonly", r.ReadOnly ? 1 : 0);
  db.AddParamInt("selected", r.DB.Selected ? 1 : 0);
  db.AddParamInt("SortID", r.DB.SortID);
  db.AddParamInt("Size", r.Size);
  db.AddParamInt("Rotation", r.DB.Rotation);
  for (int i = 0; i < 8; ++i)
    db.AddParamInt(kCropColumns[i], r.DB.Crops[i]);
  db.ExecSQLPrepared(fInsertFileSQL);
  ++FileCount;
  if (r.DB.Selected)
    ++ImagesCheckedCount;
}

void TDataModIE::ReadEXIFData(TByteView aTiff, bool aRotate, int32_t &aRotation, double &aImageAge,
                              QList<QString> &aColumns)
{
  if (aRotate)
    GetEXIFOrientationCorrectionFromTiff(aTiff, aRotation);
  if (!fExifInfoRequired)
    return;
  for (int i = 0; i < CustomDBFields.Count(); ++i) {
    const TDBCustomField *f = CustomDBFields.Items(i);
    if (f->FieldType != dbftExif)
      continue;
    TEXIFTag lTag;
    const int32_t lNo = fColumnTagNos.value(i, -1);
    if (!(lNo >= 0 && ReadEXIFGeneralTag_From_EXIFTiffSection(aTiff, lNo, lTag))
        && !ReadEXIFMakerTag_From_EXIFTiffSection(aTiff, f->TagName, lTag))
      continue;
    if (f->TagName == QLatin1String("DateTime")) {
      // An absent date (0) is a century old and does not count.
      const double lAge = fBuildTime - lTag.ValueDateTime;
      if (lAge < 36525)
        aImageAge = lAge;
    }
    aColumns[i] = NoLineBreaks(lTag.ValueString);
  }
}

void TDataModIE::ReadIPTCColumns(const TIPTC &aIPTC, bool aNotWritable, QString &aTitle1, QString &aTitle2,
                                 QString &aLink, QList<QString> &aColumns)
{
  // Titles keep their line breaks, so saving one back loses none; only the
  // columns are one line each.
  const auto lTitle = [&](TTitleStorage aStorage, QString &aValue) {
    const QString v = IPTCValue(aIPTC, TitleStorageDataSet(aStorage));
    if (!v.isEmpty() && !KeptTitleStands(aNotWritable, aValue))
      aValue = v;
  };
  lTitle(Settings.Title1Storage, aTitle1);
  lTitle(Settings.Title2Storage, aTitle2);
  lTitle(Settings.LinkStorage, aLink);
  for (int i = 0; i < CustomDBFields.Count(); ++i) {
    const TDBCustomField *f = CustomDBFields.Items(i);
    if (f->FieldType == dbftIPTC)
      aColumns[i] = NoLineBreaks(IPTCValue(aIPTC, FindIPTCTagID(f->TagName)));
  }
}

void TDataModIE::AddFolder(const QFileInfo &aFolder)
{
  const QString lPath = aFolder.absoluteFilePath();
  double lModified = 0, lAge = 0;
  const QDateTime lTime = aFolder.lastModified();
  if (lTime.isValid()) {
    lModified = DateTimeToDouble(lTime);
    lAge = BornToAge(lTime);
  }
  TFolderInfo f = DefaultFolderInfo(lPath);
  f.Selected = true;
  f.Title.clear();
  f.SortInteger = NoSortInteger;
  if (DataModule1) {
    TSQLiteDatabase &db = *DataModule1->SQLiteDatabase;
    AddParam(db, "Folder", lPath);
    TSQLiteQuery q = db.Query("SELECT Title, Selected, SortType, SortIndex, SortReversed,     FolderSortType, "
                              "FolderSortReversed, DefaultImageFileName, StyleFileName FROM Folders WHERE "
                              "Folder=:Folder;");
    if (!q.Eof()) {
      f.Title = FieldText(q, 0);
      f.Selected = !q.FieldIsNull(1) && q.FieldAsInt(1) == 1;
      if (!q.FieldIsNull(2))
        f.ImageSort.SortType = static_cast<TImagesSortType>(q.FieldAsInt(2));
      if (!q.FieldIsNull(3))
        f.SortInteger = int32_t(q.FieldAsInt(3));
      f.ImageSort.Reversed = q.FieldAsInt(4) == 1;
      if (!q.FieldIsNull(5))
        f.FoldersSortType = static_cast<TFoldersSortType>(q.FieldAsInt(5));
      f.FoldersSortReversed = q.FieldAsInt(6) == 1;
      f.DefaultImage = FieldText(q, 7);
      f.StyleFullFileName = FieldText(q, 8);
    }
  }
  TSQLiteDatabase &m = *SQLiteDatabase;
  AddParam(m, "Folder", lPath);
  AddParam(m, "FolderName", aFolder.fileName());
  m.AddParamFloat("Modified", lModified);
  m.AddParamFloat("Age", lAge);
  m.AddParamInt("Selected", f.Selected ? 1 : 0);
  AddParam(m, "FolderTitle", f.Title);
  AddParam(m, "FolderTitleSort", FolderTitleSortKey(f.Title));
  m.AddParamInt("SortID", f.SortInteger);
  AddParam(m, "StyleFileName", f.StyleFullFileName);
  AddParam(m, "DefaultImageFileName", f.DefaultImage);
  m.AddParamInt("SortType", f.ImageSort.SortType);
  m.AddParamInt("SortReversed", f.ImageSort.Reversed ? 1 : 0);
  m.AddParamInt("FoldersSortType", f.FoldersSortType);
  m.AddParamInt("FoldersSortReversed", f.FoldersSortReversed ? 1 : 0);
  m.ExecSQL("INSERT OR REPLACE INTO Folders ( Folder, FolderName, Modified, Age, Selected, FolderTitle, "
            "FolderTitleSort,  SortID, StyleFileName, DefaultImageFileName,  SortType, SortReversed, FoldersSortType, "
            "FoldersSortReversed) VALUES (:Folder, :FolderName, :Modified, :Age, :Selected, :FolderTitle, "
            ":FolderTitleSort, :SortID, :StyleFileName, :DefaultImageFileName, :SortType, :SortReversed, "
            ":FoldersSortType, :FoldersSortReversed)");
  ++FolderCount;
  if (f.Selected)
    ++FoldersCheckedCount;
}

QString FolderTitleSortKey(const QString &aTitle)
{
  return aTitle.isEmpty() ? QStringLiteral("ZZZZZZ") : aTitle.left(250);
}
