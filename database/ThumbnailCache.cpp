/*
 * Keeps thumbnails in two places that must agree: a row per picture in SQLite and a bitmap file
 * named after the row's ID, which is the hash of the full path. A load finds the row, compares
 * name and modification time, then reads the bitmap or hands its file name to the item. A save
 * writes the bitmap first and the row second, then trims. fCacheSize follows the sum of the rows'
 * FileSize and decides when to trim. Between BeginUpdate and EndUpdate look-ups go through an
 * in-memory copy of one folder, and access times wait in fAccessed.
 */
#include "database/ThumbnailCache.h"

#include "core/KelnoErrors.h"
#include "database/DamagedDatabase.h"
#include "database/DataModuleHooks.h"
#include "database/SQLiteQt.h"
#include "database/ThumbnailBmp.h"
#include "database/twHash.h"
#include "metadata/MetaFormat.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Modification times are counted in days, so one millisecond is 1/86400000 of a day. Stored and
// current times closer than this count as equal.
constexpr double kOneMillisecond = 1.0 / 86400000.0;

// The one cache the image database module reaches through its hook.
TThumbnailCache *gHookOwner = nullptr;

struct TNameParts {
  QString Folder;
  QString File;
};

// "/a/b.jpg" gives "/a" and "b.jpg"; "/b.jpg" gives "/" and "b.jpg", so that a file in the root
// still has a folder. A name without a slash gets an empty folder.
TNameParts SplitFullName(const QString &aFullFileName)
{
  const qsizetype i = aFullFileName.lastIndexOf(QLatin1Char('/'));
  if (i < 0)
    return {QString(), aFullFileName};
  return {i == 0 ? QStringLiteral("/") : aFullFileName.left(i), aFullFileName.mid(i + 1)};
}

double Now()
{
  return DateTimeToDouble(QDateTime::currentDateTime());
}

} // namespace

TThumbnailCache::TThumbnailCache(const QString &aCacheDBFilename, const QString &aCachePath, int64_t aMaxSizeMB)
    : fThumbnailCacheFolder(aCachePath), fThumbnailCachePath(aCachePath + QLatin1Char('/')),
      fThumbnailCacheDatabaseFile(aCacheDBFilename)
{
  OpenCache();
  // A trim at start is one transaction, not one per entry.
  BeginUpdate();
  // OpenCache has to come first, as it sets the fCacheSize this trim goes by. fMaxSize starts at
  // 0, so any other limit counts as a change and leads to TrimCache.
  SetMaxSizeMB(aMaxSizeMB);
  EndUpdate();
  gHookOwner = this;
  DataModuleHooks().ClearThumbnailCacheFiles = [this](const QStringList &aFiles) {
    try {
      ClearFiles(aFiles);
    } catch (const std::exception &e) {
      // Only stale thumbnails stay behind; the caller's work goes on.
      KelnoLogError(QStringLiteral("The thumbnail cache could not drop %1 files: %2")
                        .arg(aFiles.size())
                        .arg(QString::fromStdString(e.what())));
    }
  };
}

TThumbnailCache::~TThumbnailCache()
{
  // A cache made later takes the hook over; only the current owner may clear it, or the later
  // cache would lose its hook.
  if (gHookOwner == this) {
    DataModuleHooks().ClearThumbnailCacheFiles = nullptr;
    gHookOwner = nullptr;
  }
  // The database is null when ClearAllAndRecreateDB gave up a damaged one and could not make
  // another.
  if (!fDatabase)
    return;
  try {
    // Commits a run still open and writes its access times, so that the trim below sees them.
    EndUpdate();
    TrimCache();
    fDatabase->AddParamText("ID", "cachesize");
    fDatabase->AddParamText("Value", std::to_string(fCacheSize));
    fDatabase->ExecSQL("INSERT OR REPLACE INTO options (ID, Value) VALUES (:ID, :Value);");
  } catch (const std::exception &e) {
    KelnoLogError(
        QStringLiteral("The thumbnail cache was not closed cleanly: %1").arg(QString::fromStdString(e.what())));
  }
}

void TThumbnailCache::OpenCache()
{
  fCacheSize = 0;
  std::unique_ptr<TSQLiteDatabase> lDatabase = OpenCacheDatabase();
  // Null stands for a damaged file only; other SQLite errors leave OpenCacheDatabase as exceptions
  // and never cost the user the cache.
  if (!lDatabase) {
    // It holds nothing of the user's: made anew, the damaged file kept aside.
    const QString lMoved = MoveDamagedDatabaseAside(fThumbnailCacheDatabaseFile, QStringLiteral("thumbnail cache"));
    // Trimming finds bitmaps through their rows, so files without rows would take up disk space
    // unseen.
    DeleteCacheFiles(); // their entries are gone
    lDatabase = OpenCacheDatabase();
    if (!lDatabase)
      KelnoException(
          QStringLiteral("The thumbnail cache \"%1\" cannot be made anew.").arg(fThumbnailCacheDatabaseFile));
    KelnoLogWarning(QStringLiteral("The thumbnail cache \"%1\" was damaged; it was moved to \"%2\" and made anew.")
                        .arg(fThumbnailCacheDatabaseFile, lMoved),
                    true);
  }
  fDatabase = std::move(lDatabase);
  const QStorageInfo lDisk(fThumbnailCacheFolder);
  // Measured when the cache is opened; TrimCache uses this value and does not ask the disk again.
  fDiskFreeAvailable = lDisk.bytesAvailable();
  fDiskTotalSpace = lDisk.bytesTotal();
}

std::unique_ptr<TSQLiteDatabase> TThumbnailCache::OpenCacheDatabase()
{
  if (!QDir().mkpath(fThumbnailCacheFolder))
    KelnoException(QStringLiteral("The thumbnail cache folder \"%1\" cannot be created.").arg(fThumbnailCacheFolder));
  auto lDatabase = std::make_unique<TSQLiteDatabase>();
  try {
    lDatabase->Open(U8(fThumbnailCacheDatabaseFile));
    // The folder index is tested along with the tables, so a database that has the tables but
    // lacks this index gets it too. With everything in place no write lock is taken.
    const auto lMissing = [&lDatabase] {
      return !lDatabase->TableExists("files") || !lDatabase->TableExists("options")
             || lDatabase->GetSingleInteger("SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND "
                                            "name='Folder_id';")
                    == 0;
    };
    if (lMissing()) {
      // Another copy of Kelno may be making the same cache at this moment:
      // the write lock taken first has this one wait for its tables, then
      // find them.
      TSQLiteTransaction lTransaction(*lDatabase, true);
      lDatabase->ExecSQL("CREATE TABLE IF NOT EXISTS files (ID INTEGER PRIMARY KEY, FileSize INTEGER, Height INTEGER, "
                         "Width INTEGER, Rotation INTEGER, FileModified FLOAT, CacheAccessed FLOAT, File TEXT, "
                         "Folder TEXT);");
      lDatabase->ExecSQL("CREATE INDEX IF NOT EXISTS CacheAccessed_id ON files (CacheAccessed);");
      // A run reads a folder's entries at once.
      lDatabase->ExecSQL("CREATE INDEX IF NOT EXISTS Folder_id ON files (Folder);");
      lDatabase->ExecSQL("CREATE TABLE IF NOT EXISTS options (ID TEXT PRIMARY KEY, Value TEXT);");
      lTransaction.Commit();
    }
    // Summed from the entries rather than read from "options": a run that
    // ended without closing the cache must not leave the size wrong.
    fCacheSize = lDatabase->GetSingleInteger("SELECT COALESCE(SUM(FileSize), 0) FROM files;");
  } catch (const ESQLiteError &e) {
    // Sends OpenCache down the path that moves the file aside and starts anew. A file that is
    // merely locked or unreadable must not go that way.
    if (e.IsDamaged())
      return nullptr;
    KelnoException(QStringLiteral("The thumbnail cache \"%1\" cannot be opened: %2")
                       .arg(fThumbnailCacheDatabaseFile, QString::fromUtf8(e.what())));
  }
  return lDatabase;
}

QString TThumbnailCache::BitmapFileName(uint32_t aID) const
{
  // ID 1234 becomes "1234.bmp" in the cache folder. DeleteCacheFiles recognises its own files by
  // this form, so the two must change together.
  return fThumbnailCachePath + QString::number(aID) + QStringLiteral(".bmp");
}

// Leaves the item without a bitmap on a miss, which tells the caller to decode the picture and
// call SaveThumbnailToCache.
void TThumbnailCache::LoadThumbnailFromCache(TThumbCacheItem &aThumbItem)
{
  const QString lFullName = aThumbItem.FullFileName();
  const uint32_t lID = HashString(lFullName);
  const TNameParts lParts = SplitFullName(lFullName);
  TEntry lEntry;
  if (!FindEntry(lID, lParts.Folder, lEntry))
    return;
  // Names are compared exactly: the file system tells case apart.
  if (lEntry.File != lParts.File || std::fabs(lEntry.FileModified - aThumbItem.Modified()) >= kOneMillisecond) {
    // Covers a changed picture as well as another path that hashes to the same ID. Either way the
    // row and bitmap under this number are of no use to this item.
    ClearFile(lFullName);
    return;
  }
  // Set before the bitmap is tried, so the item knows its size and rotation even when the bitmap
  // file is missing.
  aThumbItem.SetImageWidth(lEntry.Width);
  aThumbItem.SetImageHeight(lEntry.Height);
  aThumbItem.SetRotation(lEntry.Rotation);
  const QString lBitmapFile = BitmapFileName(lID);
  // A deferred read that fails has the owner decode and store again.
  if (!QFileInfo::exists(lBitmapFile) || !aThumbItem.DeferCacheBitmap(lBitmapFile)) {
    QImage lBitmap = LoadThumbnailBmp(lBitmapFile);
    if (lBitmap.isNull())
      return; // the caller decodes the picture and stores it again
    aThumbItem.CacheBitmap() = std::move(lBitmap);
  }
  // Reached only with a bitmap loaded or deferred; a row whose bitmap cannot be read does not
  // become newer for the trim.
  Accessed(lID);
}

// During a run the first look-up in a folder reads all its rows, and later ones in that folder
// need no query on a hit. A miss still asks the database by ID, because another folder's file may
// hold the number. Such a row is returned with an empty File, so that the caller finds a mismatch
// and clears it.
bool TThumbnailCache::FindEntry(uint32_t aID, const QString &aFolder, TEntry &aEntry)
{
  if (fUpdating) {
    if (!fFolderRead || fReadFolder != aFolder)
      ReadFolder(aFolder);
    const auto it = fFolderEntries.find(aID);
    if (it != fFolderEntries.end()) {
      aEntry = it->second;
      return true;
    }
  }
  // Outside a run, or an entry of another folder under the same number.
  fDatabase->AddParamInt("ID", aID);
  TSQLiteQuery q =
      fDatabase->Query("SELECT File, FileModified, Width, Height, Rotation, Folder FROM files WHERE ID=:ID;");
  if (q.Eof())
    return false;
  aEntry = {FieldText(q, 0), q.FieldAsDouble(1), int32_t(q.FieldAsInt(2)), int32_t(q.FieldAsInt(3)),
            int32_t(q.FieldAsInt(4))};
  if (FieldText(q, 5) != aFolder)
    aEntry.File.clear(); // never a hit: the entry is another file's
  return true;
}

// Holds one folder at a time, so a run that goes folder by folder reads each once, while switching
// back and forth reads again. fFolderRead is kept apart from the name because an empty folder name
// is valid.
void TThumbnailCache::ReadFolder(const QString &aFolder)
{
  fFolderEntries.clear();
  AddParam(*fDatabase, "Folder", aFolder);
  TSQLiteQuery q =
      fDatabase->Query("SELECT ID, File, FileModified, Width, Height, Rotation FROM files WHERE Folder=:Folder;");
  for (; !q.Eof(); q.Next())
    fFolderEntries.emplace(uint32_t(q.FieldAsInt(0)),
                           TEntry{FieldText(q, 1), q.FieldAsDouble(2), int32_t(q.FieldAsInt(3)),
                                  int32_t(q.FieldAsInt(4)), int32_t(q.FieldAsInt(5))});
  fReadFolder = aFolder;
  fFolderRead = true;
}

// In a run the ID is only noted, which spares an UPDATE per hit while a grid fills; outside a run
// the time is written at once.
void TThumbnailCache::Accessed(uint32_t aID)
{
  if (fUpdating) {
    fAccessed.push_back(aID);
    return;
  }
  fDatabase->AddParamFloat("CacheAccessed", Now());
  fDatabase->AddParamInt("ID", aID);
  fDatabase->ExecSQL("UPDATE files SET CacheAccessed=:CacheAccessed WHERE ID=:ID;");
}

void TThumbnailCache::WriteAccessed()
{
  if (fAccessed.empty())
    return;
  // All hits of a run share one time, so the trim does not tell them apart by age.
  const double lNow = Now();
  for (uint32_t lID : fAccessed) {
    fDatabase->AddParamFloat("CacheAccessed", lNow);
    fDatabase->AddParamInt("ID", lID);
    fDatabase->ExecSQLPrepared("UPDATE files SET CacheAccessed=:CacheAccessed WHERE ID=:ID;");
  }
  fAccessed.clear();
}

void TThumbnailCache::SaveThumbnailToCache(TThumbCacheItem &aThumbItem)
{
  const QString lFullName = aThumbItem.FullFileName();
  const QImage &lBitmap = aThumbItem.CacheBitmap();
  if (lBitmap.isNull())
    KelnoException(QStringLiteral("There is no thumbnail of \"%1\" to cache.").arg(lFullName));
  const uint32_t lID = HashString(lFullName);
  const QString lBitmapFile = BitmapFileName(lID);
  QString lReason;
  // The bitmap goes first: if it cannot be written, the exception leaves the database row and
  // fCacheSize untouched.
  if (!SaveThumbnailBmp(lBitmap, lBitmapFile, &lReason))
    KelnoException(QStringLiteral("The thumbnail cache file \"%1\" cannot be written: %2").arg(lBitmapFile, lReason));
  const int64_t lFileSize = QFileInfo(lBitmapFile).size();
  fDatabase->AddParamInt("ID", lID);
  // The size of the row about to be replaced, read before the INSERT overwrites it. The clamp
  // makes a negative answer count as 0.
  const int64_t lOldSize =
      std::max<int64_t>(0, fDatabase->GetSingleInteger("SELECT FileSize FROM files WHERE ID=:ID;"));

  const TNameParts lParts = SplitFullName(lFullName);
  // The ID is queued again because the parameter queue empties after each statement.
  fDatabase->AddParamInt("ID", lID);
  AddParam(*fDatabase, "Filename", lParts.File);
  AddParam(*fDatabase, "Folder", lParts.Folder);
  fDatabase->AddParamFloat("FileModified", aThumbItem.Modified());
  fDatabase->AddParamInt("Width", aThumbItem.ImageWidth());
  fDatabase->AddParamInt("Height", aThumbItem.ImageHeight());
  fDatabase->AddParamInt("Rotation", aThumbItem.Rotation());
  fDatabase->AddParamFloat("CacheAccessed", Now());
  fDatabase->AddParamInt("FileSize", lFileSize);
  fDatabase->ExecSQL("INSERT OR REPLACE INTO files (ID, File, Folder, FileModified, Width, Height, Rotation, "
                     "CacheAccessed, FileSize) VALUES (:ID, :Filename, :Folder, :FileModified, :Width, :Height, "
                     ":Rotation, :CacheAccessed, :FileSize);");
  // Only the difference counts: replacing 30000 bytes by 20000 lowers the total by 10000.
  fCacheSize += lFileSize - lOldSize;
  // The folder copy lacks the new row; the next look-up in this run reads the folder again.
  fFolderRead = false;
  aThumbItem.CacheBitmapSaved(lBitmapFile);
  TrimCache();
}

// Works by number alone, which is how a load removes a row that another path left under the same
// ID.
void TThumbnailCache::ClearFile(const QString &aFullFileName)
{
  const uint32_t lID = HashString(aFullFileName);
  fDatabase->AddParamInt("ID", lID);
  const int64_t lSize = std::max<int64_t>(0, fDatabase->GetSingleInteger("SELECT FileSize FROM files WHERE ID=:ID;"));
  fDatabase->AddParamInt("ID", lID);
  fDatabase->ExecSQL("DELETE FROM files WHERE ID=:ID;");
  fCacheSize -= lSize;
  // Otherwise a later look-up in the same run would still find the removed row.
  fFolderEntries.erase(lID);
  QFile::remove(BitmapFileName(lID));
}

// Makes one transaction of the whole list. A run already open is committed by BeginUpdate and is
// over when this returns.
void TThumbnailCache::ClearFiles(const QStringList &aFullFileNames)
{
  BeginUpdate();
  try {
    for (const QString &s : aFullFileNames)
      ClearFile(s);
  } catch (...) {
    // Commits the removals done so far, so the rows match the bitmaps already deleted, and leaves
    // no transaction open.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TThumbnailCache::DeleteCacheFiles()
{
  // Only the cache's own bitmaps: the folder may have been pointed at a
  // place that holds other files too.
  static const QRegularExpression sOwnName(QStringLiteral("^[0-9]+\\.bmp$"));
  QDir lFolder(fThumbnailCacheFolder);
  const QStringList lNames = lFolder.entryList(QDir::Files | QDir::Hidden);
  for (const QString &s : lNames)
    if (sOwnName.match(s).hasMatch())
      lFolder.remove(s);
}

void TThumbnailCache::ClearAllAndRecreateDB()
{
  // Noted hits and folder copies refer to rows about to go.
  fUpdating = fFolderRead = false;
  fFolderEntries.clear();
  fAccessed.clear();
  // Emptied where it lies: another copy of Kelno may have it open, and a
  // file deleted under it would fail its every write.
  try {
    // An open run is discarded, not committed, since all its rows are to be deleted anyway.
    if (fDatabase->InTransaction())
      fDatabase->Rollback();
    TSQLiteTransaction lTransaction(*fDatabase, true);
    fDatabase->ExecSQL("DELETE FROM files;");
    DeleteCacheFiles();
    lTransaction.Commit();
    fCacheSize = 0;
    return;
  } catch (const ESQLiteError &e) {
    if (!e.IsDamaged())
      KelnoException(QStringLiteral("The thumbnail cache \"%1\" cannot be emptied: %2")
                         .arg(fThumbnailCacheDatabaseFile, QString::fromStdString(e.Cause())));
  }
  // Nothing in a damaged file is worth keeping.
  fDatabase.reset();
  // SQLite's side files go too: a journal left behind could be applied to the new database of the
  // same name.
  for (const QString &lSuffix :
       {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
    const QString lFile = fThumbnailCacheDatabaseFile + lSuffix;
    if (QFile::exists(lFile) && !QFile::remove(lFile))
      KelnoException(QStringLiteral("The thumbnail cache \"%1\" cannot be deleted.").arg(lFile));
  }
  DeleteCacheFiles();
  fCacheSize = 0;
  OpenCache();
}

// Runs do not nest: one still open is finished and committed first.
void TThumbnailCache::BeginUpdate()
{
  EndUpdate();
  fDatabase->BeginTransaction();
  fUpdating = true;
}

// Access times are written while the transaction is still open, so they are committed with the
// run. Harmless outside a run, when there is nothing to write or commit.
void TThumbnailCache::EndUpdate()
{
  WriteAccessed();
  fUpdating = false;
  fFolderRead = false;
  fFolderEntries.clear();
  if (fDatabase->InTransaction())
    fDatabase->Commit();
}

int64_t TThumbnailCache::RecordCount()
{
  return std::max<int64_t>(0, fDatabase->GetSingleInteger("SELECT COUNT(*) FROM Files;"));
}

// With a limit of 500 MB and 2000 MB free the result is 200 MB; with 20000 MB free the limit of
// 500 MB stands.
int64_t TThumbnailCache::TrimLimit(int64_t aMaxSize, int64_t aDiskFreeAvailable)
{
  // An unknown free space (negative) leaves the limit alone.
  if (aDiskFreeAvailable >= 0 && aMaxSize >= aDiskFreeAvailable / 10)
    return aDiskFreeAvailable / 10;
  return aMaxSize;
}

void TThumbnailCache::TrimCache()
{
  const int64_t lLimit = TrimLimit(fMaxSize, fDiskFreeAvailable);
  if (fCacheSize <= lLimit)
    return;
  WriteAccessed(); // what this run showed is the newest
  fFolderRead = false;
  // The bytes to free so that about two thirds of the limit remain, which keeps the next few saves
  // from trimming again. With a limit of 300 and a size of 330 this is 130; rows of 50 each take
  // it to 80, 30 and -20, so three go and 180 remain.
  int64_t lTarget = fCacheSize - std::llround(2.0 * double(lLimit) / 3.0);
  std::vector<std::pair<int64_t, int64_t>> lOldest; // ID, FileSize
  {
    TSQLiteQuery q = fDatabase->Query("SELECT ID, FileSize FROM files ORDER BY CacheAccessed;");
    for (; !q.Eof() && lTarget >= 0; q.Next()) {
      lOldest.emplace_back(q.FieldAsInt(0), q.FieldAsInt(1));
      lTarget -= q.FieldAsInt(1);
    }
  }
  TSQLiteTransaction lTransaction(*fDatabase);
  for (const auto &[lID, lSize] : lOldest) {
    fDatabase->AddParamInt("ID", lID);
    fDatabase->ExecSQL("DELETE FROM files WHERE ID=:ID;");
    QFile::remove(BitmapFileName(uint32_t(lID)));
  }
  lTransaction.Commit();
  // Lowered only after the commit, so a failed transaction leaves the total as it was.
  for (const auto &[lID, lSize] : lOldest)
    fCacheSize -= lSize;
}

void TThumbnailCache::SetMaxSizeMB(int64_t aValue)
{
  // Megabytes are decimal, as in MaxSizeMB. An unchanged limit returns without trimming.
  const int64_t lMaxSize = aValue * 1000000;
  if (lMaxSize == fMaxSize)
    return;
  fMaxSize = lMaxSize;
  TrimCache();
}
