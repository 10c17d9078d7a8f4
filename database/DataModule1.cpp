/*
 * Keeps the one SQLite connection of the program and brings it up at start. Construction converts
 * a legacy folder if the database file does not exist yet, opens the file, creates the tables and
 * only then publishes the object in the global pointer. A file that proves damaged is moved aside
 * and an empty one takes its place. The small queries further down all run on that same
 * connection. Apart from them, names of ".url" pictures collect in a locked set until a thumbnail
 * cache hook is there to take them.
 */
#include "database/DataModule1.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "database/DamagedDatabase.h"
#include "database/DataModuleHooks.h"
#include "database/SQLiteQt.h"
#include "database/sqlcall/ImageDBSchema.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <unistd.h>

TDataModule1 *DataModule1 = nullptr;

// The sort settings are read at each call, so a changed default reaches folders without a row the
// next time they are loaded.
TFolderInfo DefaultFolderInfo(const QString &aFullName)
{
  TFolderInfo r;
  r.FullName = aFullName;
  r.Selected = true;
  r.ImageSort = Settings.ImageDefaultSort;
  r.FoldersSortType = Settings.FoldersDefaultSortType;
  r.FoldersSortReversed = Settings.FoldersDefaultSortReversed;
  r.SortInteger = NoSortInteger;
  return r;
}

// The strict comparisons also refuse empty rectangles: 0,0,100,50 passes, but four zeros fail
// because 0 < 0 is false.
bool CropRectValid(const TRect &aRect)
{
  return aRect.Left >= 0 && aRect.Top >= 0 && aRect.Left < aRect.Right && aRect.Top < aRect.Bottom;
}

namespace {

// A path as one word of a shell, to be pasted into a terminal as it stands.
QString ShellWord(const QString &aPath)
{
  QString lQuoted = aPath;
  // Nothing can be escaped inside single quotes, so each quote closes the word, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  return QLatin1Char('\'') + lQuoted.replace(QLatin1Char('\''), QLatin1String("'\\''")) + QLatin1Char('\'');
}

} // namespace

QString ReadOnlyDatabaseMessage(const QString &aFile)
{
  const QFileInfo lInfo(aFile);
  const QString lWord = ShellWord(aFile);
  // Only the owner (or root) may chmod a file, so another account's file needs chown first. An
  // owner id without an account name is shown as its number.
  const QString lMend =
      lInfo.ownerId() == ::geteuid()
          ? QStringLiteral("Give your account the right to write it, for instance in a terminal:\n\nchmod u+w %1")
                .arg(lWord)
          : QStringLiteral("It belongs to the account \"%1\"; make it yours, for instance in a terminal:\n\n"
                           "sudo chown \"$USER\" %2 && chmod u+w %2")
                .arg(lInfo.owner().isEmpty() ? QString::number(lInfo.ownerId()) : lInfo.owner(), lWord);
  // The file name is filled in before lMend is appended, so a "%1" inside the quoted path is not
  // taken for a placeholder.
  return QStringLiteral("The Kelno database file \"%1\" is read-only. This will cause many problems: titles, check "
                        "marks and the other gallery data of your pictures cannot be saved. ")
             .arg(aFile)
         + lMend + QStringLiteral("\n\nThen start Kelno again.");
}

TDataModule1::TDataModule1() : SQLiteDatabase(std::make_unique<TSQLiteDatabase>())
{
  DataModuleCreate();
  // Set last: if the start-up throws, the global never points at a half-built module.
  DataModule1 = this;
}

TDataModule1::~TDataModule1()
{
  // An exception that left a destructor would end the program, so a failing cache hook is ignored
  // and the connection is still closed.
  try {
    ClearThumbnailCache_Pending_HTMLImage();
  } catch (...) {
  }
  SQLiteDatabase->Close();
  if (DataModule1 == this)
    DataModule1 = nullptr;
}

void TDataModule1::DataModuleCreate()
{
  const QString lFile = Settings.DatabaseFile;
  // Must be asked before OpenDatabase, which leaves a file under this name; from then on no
  // conversion is tried.
  if (!QFileInfo::exists(lFile)) {
    const QString lLegacy =
        !Settings.OldDBISAMDatabaseFolder.isEmpty() && QFileInfo(Settings.OldDBISAMDatabaseFolder).isDir()
            ? Settings.OldDBISAMDatabaseFolder
            : Settings.KelnoPath + QStringLiteral("Data");
    ImporteerDBISAMDatabase(lLegacy, lFile);
  } else if (!QFileInfo(lFile).isWritable()) {
    // Only a message: the start goes on with the read-only file.
    MessageDlg(ReadOnlyDatabaseMessage(lFile), mtError, MsgDlgButtons({mbOK}));
  }
  OpenDatabase();
  UpdateTables();
}

void TDataModule1::OpenDatabase()
{
  const QString lFile = Settings.DatabaseFile;
  if (!lFile.isEmpty())
    QDir().mkpath(QFileInfo(lFile).absolutePath());
  SQLiteDatabase->Open(U8(lFile));
  try {
    // Inside the try because SQLite reads little of a file on opening it; damage or a lock tends
    // to show at the first statement.
    CreateDatabaseTables();
    return;
  } catch (const ESQLiteError &e) {
    SQLiteDatabase->Close();
    if (e.IsBusy())
      KelnoException(QStringLiteral("The Kelno database file \"%1\" is in use by another program: %2")
                         .arg(lFile, QString::fromUtf8(e.what())));
    // Other errors leave with the connection closed and the file in place; only a damaged file may
    // be moved.
    if (!e.IsDamaged())
      throw;
  }
  // Never deleted: the user may still get something out of it.
  MoveDamagedDatabaseAside();
  SQLiteDatabase->Open(U8(lFile));
  CreateDatabaseTables();
  KelnoDialog(QStringLiteral("The Kelno database file \"%1\" was damaged and has been moved to \"%2\". "
                             "A new, empty database has been created.")
                  .arg(lFile, fDamagedDatabaseFile),
              mtWarning, MsgDlgButtons({mbOK}));
}

void TDataModule1::MoveDamagedDatabaseAside()
{
  const QString lFile = Settings.DatabaseFile;
  // The leading :: is needed, as this method's own name hides the free function.
  fDamagedDatabaseFile = ::MoveDamagedDatabaseAside(lFile, QStringLiteral("Kelno database file"));
  KelnoLogWarning(QStringLiteral("Damaged database \"%1\" moved to \"%2\"").arg(lFile, fDamagedDatabaseFile), true);
}

void TDataModule1::CreateDatabaseTables()
{
  // Runs on existing databases as well as new ones, also after a restore, so it has to accept
  // tables that are already there.
  CreateImageDBTables(*SQLiteDatabase);
}

void TDataModule1::ImporteerDBISAMDatabase(const QString &aDBISAMFolder, const QString &aSQLiteFile)
{
  if (aDBISAMFolder.isEmpty() || !QFileInfo(aDBISAMFolder).isDir())
    return;
  TDataModuleHooks &h = DataModuleHooks();
  std::unique_ptr<TDBProgress> lProgress;
  if (h.Progress)
    lProgress = h.Progress(
        {QStringLiteral("Database Upgrade"), QStringLiteral("Updating Database. Do *not* interrupt!"), false, 60});
  // A failed conversion is only logged; the start then goes on and creates an empty database.
  if (h.ConvertLegacyDatabase && !h.ConvertLegacyDatabase(aDBISAMFolder, aSQLiteFile))
    KelnoLogWarning(QStringLiteral("The legacy database in \"%1\" was not converted").arg(aDBISAMFolder));
}

void TDataModule1::AfterHTMLImageURLLoaded(QObject *, const QString &aFileName)
{
  if (!aFileName.endsWith(QStringLiteral(".url"), Qt::CaseInsensitive))
    return;
  std::lock_guard lLock(fHTMLImageCacheLock);
  fClearImagesFromCache.insert(aFileName);
}

void TDataModule1::ClearThumbnailCache_Pending_HTMLImage()
{
  const auto &lClear = DataModuleHooks().ClearThumbnailCacheFiles;
  if (!lClear)
    return; // no cache yet: the list waits
  QStringList lFiles;
  {
    // The names are taken out under the lock, but the hook runs after its release, so a hook that
    // queues a name cannot deadlock on this non-recursive mutex.
    std::lock_guard lLock(fHTMLImageCacheLock);
    for (const QString &s : fClearImagesFromCache)
      lFiles << s;
    fClearImagesFromCache.clear();
  }
  if (!lFiles.isEmpty())
    lClear(lFiles);
}

int64_t TDataModule1::GetSingleIntegerSQL(const QString &aSQL)
{
  return SQLiteDatabase->GetSingleInteger(U8(aSQL));
}

int64_t TDataModule1::FileTableRecordCount()
{
  return SQLiteDatabase->GetSingleInteger("SELECT COUNT(*) FROM Files;");
}

bool TDataModule1::FileExistsInDB(const QString &aFullfilename)
{
  // The parameter name must match the one in the SQL letter for letter; SQLite ignores case in
  // column names but not in parameter names.
  AddParam(*SQLiteDatabase, "Fullfilename", aFullfilename);
  return SQLiteDatabase->GetSingleInteger("SELECT COUNT(*) FROM Files WHERE FullFileName=:Fullfilename;") > 0;
}

bool TDataModule1::FolderExistsInDB(const QString &aFolder)
{
  // Compared as given, while the save methods strip a trailing slash: pass "/a", not "/a/".
  AddParam(*SQLiteDatabase, "Folder", aFolder);
  return SQLiteDatabase->GetSingleInteger("SELECT COUNT(*) FROM Folders WHERE Folder=:Folder;") > 0;
}
