#include "DatabaseFixture.h"

#include <QProcess>

namespace {

struct BackupTest : DatabaseTest {
  BackupTest()
  {
    Open();
    Module->SaveImageSelected(QStringLiteral("/p/it's.jpg"), false);
    DataModuleHooks().AskFileName = [this](const TDBFileDialogRequest &r) {
      Requests.push_back(r);
      return Answer;
    };
  }
  QString Titles() { return Value(QStringLiteral("SELECT group_concat(FullFilename, ';') FROM Files")); }
  // A zip archive made by Python's zipfile with the given entries.
  QString Zip(const QString &aName, const QStringList &aEntries)
  {
    const QString lFile = Temp.File(aName);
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
  Temp.Write(QStringLiteral("backups/b.klk"), "an older backup of that name");
  Module->BackupDatabase();
  ASSERT_EQ(Requests.size(), 1u);
  EXPECT_EQ(Requests[0].Kind, fdkSave);
  EXPECT_EQ(Requests[0].Filter, "Kelno database backup files (*.klk)|*.klk");
  EXPECT_TRUE(Requests[0].FileName.startsWith("Kelno Database Backup 20"));
  EXPECT_TRUE(Dialogs.Asked.empty());

  Module->SaveImageSelected(QStringLiteral("/p/later.jpg"), false);
  Db().ExecSQL("DROP TABLE FolderBookmarks");
  Dialogs.Push(mrOk); // restore?
  Dialogs.Push(mrOk); // restored
  Module->RestoreDatabase();
  ASSERT_EQ(Dialogs.Asked.size(), 2u);
  EXPECT_EQ(Dialogs.Asked[0].Msg, QStringLiteral("Restore Kelno database \"%1\"?. Your current database will be "
                                                 "overwritten.")
                                      .arg(Answer));
  EXPECT_EQ(Dialogs.Asked[1].Msg,
            QStringLiteral("Kelno database backup \"%1\" has been successfully restored.").arg(Answer));
  EXPECT_EQ(Titles(), "/p/it's.jpg");
  EXPECT_EQ(Count("FolderBookmarks"), 0);
  Module->SaveImageSelected(QStringLiteral("/p/after.jpg"), false);
  EXPECT_EQ(Count("Files"), 2);
}

TEST_F(BackupTest, BadBackupsAreRefusedAndTheDatabaseKept)
{
  const QByteArray lBefore = TTempFolder::Read(Settings.DatabaseFile);
  const QString lGarbage = Temp.Write(QStringLiteral("garbage.klk"), QByteArray(4096, 'g'));
  const QString lCapitals = Temp.Write(QStringLiteral("old.KLZ"), "PK not really");
  const QString lEscaping = Zip(QStringLiteral("escape.klz"), {QStringLiteral("../outside.dat")});
  const QString lLegacy =
      Zip(QStringLiteral("legacy.klz"), {QStringLiteral("Images.dat"), QStringLiteral("Folders.dat")});
  for (const QString &lBackup : {lGarbage, lCapitals, lEscaping, lLegacy}) {
    SCOPED_TRACE(lBackup.toStdString());
    EXPECT_ANY_THROW(Module->RestoreDatabaseFrom(lBackup));
    EXPECT_EQ(Titles(), "/p/it's.jpg");
    EXPECT_EQ(TTempFolder::Read(Settings.DatabaseFile), lBefore);
  }
  EXPECT_FALSE(QFileInfo::exists(Temp.File(QStringLiteral("outside.dat"))));
  EXPECT_ANY_THROW(Module->BackupDatabaseTo(Settings.DatabaseFile));
  EXPECT_EQ(TTempFolder::Read(Settings.DatabaseFile), lBefore);

  // The interactive restore reports the failure instead of success.
  Answer = lGarbage;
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
  DataModuleHooks().ConvertLegacyDatabase = [&](const QString &aFolder, const QString &aFile) {
    lSeenFolder = aFolder;
    EXPECT_TRUE(QFileInfo::exists(aFolder + QStringLiteral("/Images.dat")));
    TSQLiteDatabase lDb;
    lDb.Open(U8(aFile));
    lDb.ExecSQL("CREATE TABLE Files (FullFilename TEXT PRIMARY KEY)");
    lDb.ExecSQL("INSERT INTO Files VALUES ('/legacy.jpg')");
    return true;
  };
  Module->RestoreDatabaseFrom(lLegacy);
  EXPECT_EQ(Titles(), "/legacy.jpg");
  EXPECT_EQ(Count("Folders"), 0); // made after reopening
  EXPECT_FALSE(lSeenFolder.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(lSeenFolder));
}
