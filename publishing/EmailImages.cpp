/*
 * Keeps the list of pictures to be mailed in a database table and turns them into JPEG attachments
 * in a temporary folder. ReadEmailFile gathers the path, size and rotation that TEmailFileList
 * stores, and PrepareEmailImages later works from those stored values rather than measuring the
 * files again. The size table drives both the estimate of the mail's size and the box that
 * pictures are shrunk to. CreateEmailTempFolder supplies the target folder and first clears out
 * old ones.
 */
#include "publishing/EmailImages.h"

#include "core/KelnoErrors.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwUtils.h"
#include "database/DataModule1.h"
#include "database/SQLiteQt.h"
#include "imaging/ImgUtils.h"
#include "platform/HeldFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace {

constexpr int32_t kJpegQuality = 90;
const QString kEmailFolder = QStringLiteral("kelno_email");
// A mail program reads the attachments only as its user sends the message:
// what a killed program handed over stays a day.
constexpr int kAbandonedEmailFolderSeconds = 24 * 3600;
constexpr double kBytesPerPixel = 0.275;

// Columns are found by name, so a query may order them freely but has to select all seven.
TEmailFile RowFile(const TSQLiteQuery &q)
{
  TEmailFile f;
  f.Folder = FieldText(q, "Folder");
  f.FileName = FieldText(q, "FileName");
  f.FullFileName = FieldText(q, "FullFilename");
  f.Size = q.FieldAsInt(q.FieldIndex("Size"));
  f.Rotation = int32_t(q.FieldAsInt(q.FieldIndex("Rotation")));
  f.Height = int32_t(q.FieldAsInt(q.FieldIndex("Height")));
  f.Width = int32_t(q.FieldAsInt(q.FieldIndex("Width")));
  return f;
}

// "kelno_email", "kelno_email2", ... as GetUniqueFolderName makes them.
bool IsEmailFolderName(const QString &aName)
{
  // Stricter than the wildcard used for listing: "kelno_email" and "kelno_email2" match, but
  // "kelno_email02" and "kelno_email_old" do not, so such folders are left alone.
  static const QRegularExpression kName(QLatin1Char('^') + kEmailFolder + QStringLiteral("([1-9][0-9]*)?$"));
  return kName.match(aName).hasMatch();
}

} // namespace

const QList<TEmailImageSizeRow> &EmailImageSizes()
{
  // The first row doubles as the fallback for unknown values, so the smallest size has to stay in
  // front. The box of eisFull is larger than any real picture, so comparisons against it never ask
  // for shrinking.
  static const QList<TEmailImageSizeRow> lRows{
      {eisSmall, "Small (500x500 pixels)", 500},       {eisMedium, "Medium (800x800 pixels)", 800},
      {eisLarge, "Large (1200x1200 pixels)", 1200},    {eisXL, "Extra large (1500x1500 pixels)", 1500},
      {eisFull, "Largest (Original Image)", 10000000},
  };
  return lRows;
}

const TEmailImageSizeRow &EmailImageSizeRow(TEmailImageSize aSize)
{
  for (const TEmailImageSizeRow &r : EmailImageSizes())
    if (r.Size == aSize)
      return r;
  return EmailImageSizes().front(); // an unknown stored value reads as the smallest
}

int64_t EmailImageSizeEstimate(TEmailImageSize aSize)
{
  const TEmailImageSizeRow &r = EmailImageSizeRow(aSize);
  // A box of 500 gives 500 * 500 * 0.275 = 68750 bytes. The original size depends on the file
  // itself, so -1 tells the caller to use that instead.
  return r.Size == eisFull ? -1 : int64_t(std::llround(double(r.Box) * r.Box * kBytesPerPixel));
}

// ---- the list

TEmailFileList::TEmailFileList(TSQLiteDatabase &aDatabase) : fDatabase(aDatabase)
{
  fDatabase.ExecSQL("CREATE TABLE IF NOT EXISTS EmailFiles (ID INTEGER PRIMARY KEY, Folder TEXT, "
                    "FileName TEXT, FullFilename TEXT, Size INTEGER, Rotation INTEGER, Height INTEGER, "
                    "Width INTEGER)");
}

bool TEmailFileList::Add(const TEmailFile &aFile)
{
  // SQLite ignores case in column names but not in parameter names, so ":FullFilename" here and
  // ":FullFileName" in the insert must each match the spelling in their own statement. The path
  // comparison is exact: paths differing only in case are separate entries.
  AddParam(fDatabase, ":FullFilename", aFile.FullFileName);
  if (fDatabase.GetSingleInteger("SELECT COUNT(*) FROM EmailFiles WHERE FullFileName=:FullFilename;") > 0)
    return false;
  AddParam(fDatabase, ":FullFileName", aFile.FullFileName);
  AddParam(fDatabase, ":FileName", aFile.FileName);
  AddParam(fDatabase, ":Folder", aFile.Folder);
  fDatabase.AddParamInt(":Size", aFile.Size);
  fDatabase.AddParamInt(":Rotation", aFile.Rotation);
  fDatabase.AddParamInt(":Height", aFile.Height);
  fDatabase.AddParamInt(":Width", aFile.Width);
  fDatabase.ExecSQL("INSERT OR REPLACE INTO EmailFiles (FullFileName, FileName, Folder, Size, Rotation, Height, "
                    "Width) VALUES (:FullFileName, :FileName, :Folder, :Size, :Rotation, :Height, :Width);");
  return true;
}

void TEmailFileList::Remove(const QString &aFullFileName)
{
  AddParam(fDatabase, ":FullFilename", aFullFileName);
  fDatabase.ExecSQL("DELETE FROM emailfiles WHERE FullFilename=:FullFilename;");
}

void TEmailFileList::Clear()
{
  fDatabase.ExecSQL("DELETE FROM emailfiles;");
}

int32_t TEmailFileList::Count()
{
  return int32_t(fDatabase.GetSingleInteger("SELECT COUNT(*) FROM EmailFiles;"));
}

QList<TEmailFile> TEmailFileList::Files()
{
  QList<TEmailFile> lFiles;
  // The insert leaves ID to SQLite, which gives each new row one above the highest present, so
  // this order is the order of adding.
  for (TSQLiteQuery q = fDatabase.Query(
           "SELECT Folder, FileName, FullFilename, Size, Rotation, Height, Width FROM EmailFiles ORDER BY ID;");
       !q.Eof(); q.Next())
    lFiles << RowFile(q);
  return lFiles;
}

int64_t TEmailFileList::EstimatedSize(TEmailImageSize aSize)
{
  const int32_t lBox = EmailImageSizeRow(aSize).Box;
  const int64_t lEstimate = EmailImageSizeEstimate(aSize);
  int64_t lSum = 0;
  // With the 800 box a 4000x3000 picture counts as 176000 bytes, while a 640x480 file of 90000
  // bytes counts as itself, 266000 together. A negative estimate makes each picture count with its
  // file size.
  for (TSQLiteQuery q = fDatabase.Query("SELECT Width, Height, Size FROM EmailFiles;"); !q.Eof(); q.Next())
    lSum += (q.FieldAsInt(0) < lBox || q.FieldAsInt(1) < lBox || lEstimate < 0) ? q.FieldAsInt(2) : lEstimate;
  return lSum;
}

// ---- reading and preparing pictures

TEmailFile ReadEmailFile(const QString &aFullFileName)
{
  const QFileInfo lInfo(aFullFileName);
  TEmailFile f;
  f.FullFileName = aFullFileName;
  f.FileName = lInfo.fileName();
  f.Folder = lInfo.path();
  f.Size = lInfo.size();
  // Has to come before GetImageSize, which is given the rotation. Without a data module the
  // picture counts as not rotated.
  f.Rotation = DataModule1 ? DataModule1->LoadImageRotationInfoFromDB(aFullFileName) : 0;
  GetImageSize(aFullFileName, f.Rotation, f.Height, f.Width);
  if (f.Height < 1 || f.Width < 1)
    GetImageSize(aFullFileName, f.Rotation, f.Height, f.Width);
  return f;
}

void RemoveAbandonedEmailFolders()
{
  const QString lTemp = GetWindowsTempPath();
  // Links are left out of the listing, and names are appended directly, so the temp path must end
  // with a slash.
  for (const QString &lName : QDir(lTemp).entryList({kEmailFolder + QLatin1Char('*')}, QDir::Dirs | QDir::NoSymLinks))
    if (IsEmailFolderName(lName))
      RemoveAbandonedFolder(lTemp + lName, kAbandonedEmailFolderSeconds);
}

std::unique_ptr<THeldFolder> CreateEmailTempFolder()
{
  const QString lTemp = GetWindowsTempPath();
  RemoveAbandonedEmailFolders();
  // A name taken meanwhile by someone else is skipped, never shared.
  for (int lTry = 0; lTry < 100; ++lTry) {
    auto lFolder = std::make_unique<THeldFolder>(GetUniqueFolderName(lTemp, kEmailFolder));
    // A folder that is not held but exists was taken by someone else, so the next free name is
    // tried. If nothing exists there, creating it failed and further names would hardly do better,
    // so the loop gives up.
    if (lFolder->Held())
      return lFolder;
    if (!QFileInfo::exists(lFolder->Path()))
      break;
  }
  InternalError(QStringLiteral("Unable to create temp images folder."));
}

QString PrepareEmailImage(const TEmailFile &aFile, TEmailImageSize aSize, const QString &aFolder)
{
  // Files from different folders can share a name, and x.png and x.jpg both become x.jpg. The free
  // name is looked up on disk, so each picture must be written before the next name is chosen.
  const QString lTarget =
      GetUniqueFileName(IncludeTrailingSlash(aFolder) + RemoveFileExt(aFile.FileName) + QStringLiteral(".jpg"));
  const int32_t lBox = EmailImageSizeRow(aSize).Box;
  // A JPEG that already fits is copied as it is, which spares it another lossy compression. With
  // eisFull this holds for every JPEG, while other formats are still decoded and saved as JPEG.
  if (aFile.Height <= lBox && aFile.Width <= lBox && IsJpegFile(aFile.FullFileName)) {
    if (!QFile::copy(aFile.FullFileName, lTarget))
      KelnoException(QStringLiteral("Cannot copy \"%1\" to \"%2\".").arg(aFile.FullFileName, lTarget));
    return lTarget;
  }
  TBitmap32 lBitmap;
  LoadImage32(lBitmap, aFile.FullFileName, aFile.Rotation, 0, 0);
  // Only shrinks: a 300x200 PNG is converted at its own size.
  if (aFile.Height > lBox || aFile.Width > lBox)
    ResizeImage(lBitmap, lBox, lBox, false, true);
  SaveImage(lTarget, lBitmap, kJpegQuality, ogtJPEG, false, Color32(255, 255, 255), false, false, QString());
  return lTarget;
}

QStringList PrepareEmailImages(const QList<TEmailFile> &aFiles, TEmailImageSize aSize, const QString &aFolder,
                               const TEmailProgress &aProgress)
{
  const qsizetype n = aFiles.size();
  QStringList lAttachments;
  // A false from aProgress stops the work with an empty list, here and below. Pictures already
  // written stay in aFolder, whose owner has to remove them.
  if (!aProgress(QString(), 10))
    return {};
  for (qsizetype i = 1; i <= n; ++i) {
    const TEmailFile &f = aFiles.at(i - 1);
    const QString lLabel = QStringLiteral("Preparing \"%1\" (%2 of %3)").arg(f.FileName).arg(i).arg(n);
    // Reported before each picture, so four pictures show 10, 30, 50 and 70. An empty list skips
    // the loop and with it the division by n.
    if (!aProgress(lLabel, int(std::nearbyint(double(i - 1) / double(n) * 80.0 + 10.0))))
      return {};
    lAttachments << PrepareEmailImage(f, aSize, aFolder);
  }
  if (!aProgress(QString(), 80))
    return {};
  return lAttachments;
}
