/*
 * Backs up and restores the image database on real files and checks that a refused restore leaves
 * the current one as it was. The fixture stores one picture and answers the file name question
 * itself, so a test sets Answer and queues its message box replies before it calls the interactive
 * functions. The file names in Files then tell which database is in use. Backups of other kinds
 * are built on the spot: zip archives by Python, and SQLite files from the real table statements
 * with one detail altered.
 */
#include "DatabaseFixture.h"

#include "database/ThumbnailCache.h"
#include "database/sqlcall/ImageDBSchema.h"

#include <QProcess>

namespace {

struct BackupTest : DatabaseTest {
  BackupTest()
  {
    Open();
    // The quote in the name has to survive storing, backup and restore. Selected is false, which
    // differs from the column default and is checked again after the refused restores.
    Module->SaveImageSelected(QStringLiteral("/p/it's.jpg"), false);
    // Answer is read when the question comes, not now, so a test can change it between calls. Each
    // request is kept for checking.
    DataModuleHooks().AskFileName = [this](const TDBFileDialogRequest &r) {
      Requests.push_back(r);
      return Answer;
    };
  }
  // Returns file names, not titles, joined by semicolons. Comparing with a single name therefore
  // also shows that there is no other row.
  QString Titles() { return Value(QStringLiteral("SELECT group_concat(FullFilename, ';') FROM Files")); }
  // A zip archive made by Python's zipfile with the given entries.
  QString Zip(const QString &aName, const QStringList &aEntries)
  {
    const QString lFile = Temp.File(aName);
    // After the script come the archive's path and then the entry names. Each entry holds just the
    // word "legacy", so an Images.dat made here has the right name but no real data.
    QStringList lArgs{QStringLiteral("-c"),
                      QStringLiteral("import sys, zipfile\n"
                                     "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                     "    for n in sys.argv[2:]: z.writestr(n, 'legacy')\n"),
                      lFile};
    lArgs << aEntries;
    EXPECT_EQ(QProcess::execute(QStringLiteral("python3"), lArgs), 0);
    return lFile;
  }
  std::vector<TDBFileDialogRequest> Requests;
  QString Answer;
};

} // namespace

TEST_F(BackupTest, BackupAndRestoreRoundTrip)
{
  Answer = Temp.File(QStringLiteral("backups/b.klk"));
  QDir().mkpath(Temp.File(QStringLiteral("backups")));
  // A file of that name is already there, so the backup has to replace it, and it does so without
  // a message box.
  Temp.Write(QStringLiteral("backups/b.klk"), "an older backup of that name");
  Module->BackupDatabase();
  ASSERT_EQ(Requests.size(), 1u);
  EXPECT_EQ(Requests[0].Kind, fdkSave);
  EXPECT_EQ(Requests[0].Filter, "Kelno database backup files (*.klk)|*.klk");
  EXPECT_TRUE(Requests[0].FileName.startsWith("Kelno Database Backup 20"));
  EXPECT_TRUE(Dialogs.Asked.empty());

  // This row and the dropped table both come after the backup, so the restore has to take back an
  // addition as well as a loss.
  Module->SaveImageSelected(QStringLiteral("/p/later.jpg"), false);
  Db().ExecSQL("DROP TABLE FolderBookmarks");
  Dialogs.Push(mrOk); // restore?
  Dialogs.Push(mrOk); // restored
  Module->RestoreDatabase();
  ASSERT_EQ(Dialogs.Asked.size(), 2u);
  EXPECT_EQ(Dialogs.Asked[0].Msg, QStringLiteral("Restore Kelno database \"%1\"? Your current database will be "
                                                 "overwritten.")
                                      .arg(Answer));
  EXPECT_EQ(Dialogs.Asked[1].Msg,
            QStringLiteral("Kelno database backup \"%1\" has been successfully restored.").arg(Answer));
  EXPECT_EQ(Titles(), "/p/it's.jpg");
  // Counting would fail if the table had not come back.
  EXPECT_EQ(Count("FolderBookmarks"), 0);
  // Writes once more to show that the module is working on the restored file: one row from the
  // backup and this one make two.
  Module->SaveImageSelected(QStringLiteral("/p/after.jpg"), false);
  EXPECT_EQ(Count("Files"), 2);
}

TEST_F(BackupTest, BadBackupsAreRefusedAndTheDatabaseKept)
{
  const QByteArray lBefore = TTempFolder::Read(Settings.DatabaseFile);
  const QString lGarbage = Temp.Write(QStringLiteral("garbage.klk"), QByteArray(4096, 'g'));
  const QString lCapitals = Temp.Write(QStringLiteral("old.KLZ"), "PK not really");
  // This entry's name climbs out of the folder it would be unpacked into.
  const QString lEscaping = Zip(QStringLiteral("escape.klz"), {QStringLiteral("../outside.dat")});
  // Well formed, but this test sets no converter, so the old data cannot be taken over.
  const QString lLegacy =
      Zip(QStringLiteral("legacy.klz"), {QStringLiteral("Images.dat"), QStringLiteral("Folders.dat")});
  for (const QString &lBackup : {lGarbage, lCapitals, lEscaping, lLegacy}) {
    SCOPED_TRACE(lBackup.toStdString());
    EXPECT_ANY_THROW(Module->RestoreDatabaseFrom(lBackup));
    EXPECT_EQ(Titles(), "/p/it's.jpg");
    // Compares the whole file byte by byte, which also catches changes that the row check would
    // miss.
    EXPECT_EQ(TTempFolder::Read(Settings.DatabaseFile), lBefore);
  }
  EXPECT_FALSE(QFileInfo::exists(Temp.File(QStringLiteral("outside.dat"))));
  // The live database may not be its own backup target.
  EXPECT_ANY_THROW(Module->BackupDatabaseTo(Settings.DatabaseFile));
  EXPECT_EQ(TTempFolder::Read(Settings.DatabaseFile), lBefore);

  // The interactive restore reports the failure instead of success.
  Answer = lGarbage;
  // One answer for the question and one for the error message.
  Dialogs.Push(mrOk);
  Dialogs.Push(mrOk);
  Module->RestoreDatabase();
  ASSERT_EQ(Dialogs.Asked.size(), 2u);
  EXPECT_EQ(Dialogs.Asked[1].DlgType, mtError);
  EXPECT_EQ(Titles(), "/p/it's.jpg");
}

TEST_F(BackupTest, ALegacyBackupGoesThroughTheConverter)
{
  const QString lLegacy = Zip(QStringLiteral("legacy.klz"), {QStringLiteral("Images.dat")});
  QString lSeenFolder;
  // The hook is given the folder with the unpacked archive and the path of the database it has to
  // create there. True reports success, and the new file is then put in place.
  DataModuleHooks().ConvertLegacyDatabase = [&](const QString &aFolder, const QString &aFile) {
    lSeenFolder = aFolder;
    EXPECT_TRUE(QFileInfo::exists(aFolder + QStringLiteral("/Images.dat")));
    TSQLiteDatabase lDb;
    lDb.Open(U8(aFile));
    CreateImageDBTables(lDb);
    lDb.ExecSQL("INSERT INTO Files (FullFilename) VALUES ('/legacy.jpg')");
    return true;
  };
  Module->RestoreDatabaseFrom(lLegacy);
  EXPECT_EQ(Titles(), "/legacy.jpg");
  EXPECT_EQ(Count("Folders"), 0);
  // Without this check the next one would pass even if the converter had never been called.
  EXPECT_FALSE(lSeenFolder.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(lSeenFolder));
}

namespace {

// An SQLite file made by aMake, for a restore.
QString MakeDatabase(const QString &aFile, const std::function<void(TSQLiteDatabase &)> &aMake)
{
  TSQLiteDatabase lDb;
  lDb.Open(U8(aFile));
  aMake(lDb);
  return aFile;
}

// The image database's tables with aFrom in one statement written as aTo.
void CreateTablesChanged(TSQLiteDatabase &aDb, const std::string &aFrom, const std::string &aTo)
{
  for (const TImageDBTable &t : ImageDBTables) {
    std::string lSQL = t.CreateSQL;
    // Replaces the first match in each table's statement. If aFrom is found nowhere, the tables
    // are created unchanged without any error, so it has to match the schema text exactly.
    if (const size_t lAt = lSQL.find(aFrom); lAt != std::string::npos)
      lSQL.replace(lAt, aFrom.size(), aTo);
    aDb.ExecSQL(lSQL);
  }
}

} // namespace

// Only a database with the image database's tables and columns replaces the
// user's: any other SQLite file, the thumbnail cache among them, is refused
// and the current database kept, also over a restart.
TEST_F(BackupTest, OnlyAnImageDatabaseIsRestored)
{
  const QByteArray lBefore = TTempFolder::Read(Settings.DatabaseFile);
  const QString lCache = Temp.File(QStringLiteral("cache/CacheDB.SQLite"));
  // The cache object lives for this statement only: it creates its database and is gone before the
  // file is copied.
  TThumbnailCache(lCache, Temp.File(QStringLiteral("cache/Thumbnail Cache")));
  QDir().mkpath(Temp.File(QStringLiteral("b")));
  QFile::copy(lCache, Temp.File(QStringLiteral("b/foreign.klk")));
  // The intact backup has to stay last, because the refusals before it expect the original
  // database. VACUUM makes SQLite write a real file with no tables in it; opening alone would
  // leave it empty.
  const struct {
    QString Backup;
    const char *Reason; // empty: restored
  } kCases[] = {
      {Temp.File(QStringLiteral("b/foreign.klk")), "it has no column \"Files.FullFilename\"."},
      {MakeDatabase(Temp.File(QStringLiteral("b/empty.klk")), [](TSQLiteDatabase &d) { d.ExecSQL("VACUUM"); }),
       "it has no table \"Files\"."},
      {MakeDatabase(Temp.File(QStringLiteral("b/no-title2.klk")),
                    [](TSQLiteDatabase &d) { CreateTablesChanged(d, "Title2 TEXT, ", ""); }),
       "it has no column \"Files.Title2\"."},
      {MakeDatabase(Temp.File(QStringLiteral("b/no-key.klk")),
                    [](TSQLiteDatabase &d) { CreateTablesChanged(d, "Folder TEXT PRIMARY KEY", "Folder TEXT"); }),
       "its column \"Folders.Folder\" is not declared as TEXT PRIMARY KEY."},
      {MakeDatabase(Temp.File(QStringLiteral("b/text-rotation.klk")),
                    [](TSQLiteDatabase &d) { CreateTablesChanged(d, "Rotation INTEGER DEFAULT 0", "Rotation TEXT"); }),
       "its column \"Files.Rotation\" is not declared as INTEGER."},
      {MakeDatabase(Temp.File(QStringLiteral("b/no-bookmarks.klk")),
                    [](TSQLiteDatabase &d) {
                      CreateImageDBTables(d);
                      d.ExecSQL("DROP TABLE FolderBookmarks");
                    }),
       "it has no table \"FolderBookmarks\"."},
      {MakeDatabase(Temp.File(QStringLiteral("b/sound.klk")),
                    [](TSQLiteDatabase &d) {
                      CreateImageDBTables(d);
                      // A table the program does not know is no reason to refuse a backup.
                      d.ExecSQL("CREATE TABLE Notes (Text TEXT)");
                      d.ExecSQL("INSERT INTO Files (FullFilename, Title1) VALUES ('/p/sound.jpg', 'kept')");
                    }),
       ""},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Backup.toStdString());
    const QString lReason = QString::fromUtf8(c.Reason);
    Answer = c.Backup;
    // Cleared for each case, so that index 1 is the outcome of this restore.
    Dialogs.Asked.clear();
    Dialogs.Push(mrOk); // restore?
    Dialogs.Push(mrOk); // the outcome
    Module->RestoreDatabase();
    ASSERT_EQ(Dialogs.Asked.size(), 2u);
    if (lReason.isEmpty()) {
      EXPECT_EQ(Dialogs.Asked[1].DlgType, mtInformation);
      EXPECT_EQ(Titles(), "/p/sound.jpg");
      continue;
    }
    EXPECT_EQ(Dialogs.Asked[1].DlgType, mtError);
    EXPECT_TRUE(
        Dialogs.Asked[1].Msg.endsWith(QStringLiteral("\"%1\" is not a sound Kelno database: ").arg(c.Backup) + lReason))
        << Dialogs.Asked[1].Msg.toStdString();
    EXPECT_EQ(TTempFolder::Read(Settings.DatabaseFile), lBefore);
    // Opening again would bring out a replacement that only takes effect at the next start.
    Open(); // a restart
    EXPECT_EQ(Titles(), "/p/it's.jpg");
    EXPECT_EQ(Value(QStringLiteral("SELECT Selected FROM Files")), "0");
  }
}
