/*
 * Opens the data module on a database file in each state it may meet: absent, already holding
 * tables, garbage, locked by another connection, read-only, or beside a legacy folder. A test
 * first puts the file, the hooks and the scripted answers in place, because Open() constructs the
 * module and the work under test happens during that call. The outcome is then read through Db()
 * and Module, from the boxes recorded in Dialogs, and from the folder itself. The last two tests
 * use a module that is already open, for its queue of web page shortcuts and for its lookups.
 */
#include "DatabaseFixture.h"

#include "common/AsNobody.h"
#include "database/sqlcall/ImageDBSchema.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <unistd.h>

namespace {

// The statements the tables are made with; a change here is a change of the
// file format that other programs and older backups rely on.
const char *const kGoldenSchema[][2] = {
    {"Files",
     "CREATE TABLE Files (FullFilename TEXT PRIMARY KEY, Title1 TEXT, Title2 TEXT, Link TEXT, Selected INTEGER DEFAULT "
     "1, SortIndex INTEGER DEFAULT 9999999, Rotation INTEGER DEFAULT 0, TNCropLeft INTEGER DEFAULT 0, TNCropRight "
     "INTEGER DEFAULT 0, TNCropTop INTEGER DEFAULT 0, TNCropBottom INTEGER DEFAULT 0, ImageCropLeft INTEGER DEFAULT 0, "
     "ImageCropRight INTEGER DEFAULT 0, ImageCropTop INTEGER DEFAULT 0, ImageCropBottom INTEGER DEFAULT 0, "
     "MoviePosterFrameTime FLOAT)"},
    {"Folders",
     "CREATE TABLE Folders (Folder TEXT PRIMARY KEY, Title TEXT, Selected INTEGER DEFAULT 1, SortType INTEGER DEFAULT "
     "1, SortIndex INTEGER DEFAULT 9999999, SortField TEXT, SortReversed INTEGER DEFAULT 0, FolderSortType INTEGER "
     "DEFAULT 1, FolderSortReversed INTEGER DEFAULT 0, DefaultImageFileName TEXT, StyleFileName TEXT)"},
    {"FolderBookmarks",
     "CREATE TABLE FolderBookmarks (ID INTEGER PRIMARY KEY, ParentID INTEGER DEFAULT -1, SortID INTEGER DEFAULT "
     "999999, IsCategory INTEGER DEFAULT 0, Expanded INTEGER DEFAULT 0, Name TEXT, Folder TEXT)"},
};

// Matches the database's file name followed by ".damaged-" and any ending. The names come back
// without their folder, so a caller has to join them to the database's folder before reading a
// file.
QStringList DamagedFiles(const QString &aDatabaseFile)
{
  const QFileInfo f(aDatabaseFile);
  return f.dir().entryList({f.fileName() + QStringLiteral(".damaged-*")}, QDir::Files);
}

} // namespace

TEST_F(DatabaseTest, FirstStartCreatesTheTablesWithTheGoldenStatements)
{
  Open();
  // Constructing the module sets the global pointer and destroying it sets it back to null, which
  // the last check of this test relies on.
  EXPECT_EQ(DataModule1, Module.get());
  for (const auto &t : kGoldenSchema) {
    Db().AddParamText("N", t[0]);
    // sqlite_master keeps the text of the CREATE statement, so a changed default, column order or
    // even a space inside the brackets fails here.
    EXPECT_EQ(Value(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=:N")), t[1]);
  }
  // SQLite makes its own indexes for the TEXT primary keys and lists them with a NULL sql, so only
  // indexes made by a CREATE INDEX statement would be counted.
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND sql IS NOT NULL")), "0");
  EXPECT_TRUE(Dialogs.Asked.empty());
  Module.reset();
  EXPECT_EQ(DataModule1, nullptr);
}

TEST_F(DatabaseTest, ExistingTablesAreLeftAsTheyAre)
{
  {
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(QFileInfo(Settings.DatabaseFile).absolutePath());
    TSQLiteDatabase lDb;
    lDb.Open(U8(Settings.DatabaseFile));
    // SQLite compares table names without regard to case, so "files" already takes the place of
    // Files. The Extra column would be gone if the table were made anew.
    lDb.ExecSQL("CREATE TABLE files (FullFilename TEXT, Extra TEXT)");
    lDb.ExecSQL("INSERT INTO files VALUES ('/a.jpg', 'kept')");
  }
  Open();
  EXPECT_EQ(Value(QStringLiteral("SELECT Extra FROM Files")), "kept");
  // The two tables that were absent are still added beside the one that was kept.
  EXPECT_EQ(Count("Folders"), 0);
  EXPECT_EQ(Count("FolderBookmarks"), 0);
}

TEST_F(DatabaseTest, AGarbageFileIsMovedAsideAndAFreshDatabaseMade)
{
  // These bytes lack the header every SQLite file begins with, so the file cannot be read as a
  // database.
  const QByteArray lGarbage(4096, 'x');
  Temp.Write(QStringLiteral("data/kelno.sqlite"), lGarbage);
  // The answer must be waiting before Open(), since the box appears while the module is being
  // constructed.
  Dialogs.Push(mrOk);
  Open();
  EXPECT_EQ(Count("Files"), 0);
  const QStringList lMoved = DamagedFiles(Settings.DatabaseFile);
  ASSERT_EQ(lMoved.size(), 1);
  // The old bytes must survive the move unchanged.
  EXPECT_EQ(TTempFolder::Read(QFileInfo(Settings.DatabaseFile).dir().filePath(lMoved[0])), lGarbage);
  EXPECT_EQ(Module->DamagedDatabaseFile(), QFileInfo(Settings.DatabaseFile).dir().filePath(lMoved[0]));
  ASSERT_EQ(Dialogs.Asked.size(), 1u);
  EXPECT_TRUE(Dialogs.Asked[0].Msg.contains(lMoved[0]));
}

TEST_F(DatabaseTest, ALockedFileIsLeftAlone)
{
  Open();
  Module->SaveImageSelected(QStringLiteral("/p/a.jpg"), false);
  // Closing the module first makes the bytes read next those of a file at rest.
  Module.reset();
  const QByteArray lBefore = TTempFolder::Read(Settings.DatabaseFile);

  TSQLiteDatabase lOther;
  lOther.Open(U8(Settings.DatabaseFile));
  // EXCLUSIVE takes the lock at once instead of at the first write, so the file is already locked
  // when the module tries it.
  lOther.ExecSQL("BEGIN EXCLUSIVE");
  EXPECT_THROW(Open(), EKelnoException);
  lOther.Rollback();
  EXPECT_EQ(TTempFolder::Read(Settings.DatabaseFile), lBefore);
  // A busy file must not be taken for a damaged one: no copy is set aside, and once the lock is
  // gone the saved row is found again.
  EXPECT_TRUE(DamagedFiles(Settings.DatabaseFile).isEmpty());
  Open();
  EXPECT_EQ(Count("Files"), 1);
}

// Run as the account "nobody" (the tests run as root, whom no permission
// stops): the database file is the account's own but read-only, or another
// account's. The box names the file and what to change on this system, and
// the database is still opened.
TEST_F(DatabaseTest, AReadOnlyFileIsReportedWithWhatToChangeAndStillOpened)
{
  // The test body runs in two roles. Without this variable it is the parent that prepares the
  // file; with it, it is the child, and the value is the path of the database to open.
  static const char kChildFile[] = "KELNO_TEST_READONLY_DATABASE";
  if (qEnvironmentVariableIsSet(kChildFile)) {
    Settings.DatabaseFile = qEnvironmentVariable(kChildFile);
    Dialogs.Push(mrOk);
    Open();
    ASSERT_EQ(Dialogs.Asked.size(), 1u);
    EXPECT_EQ(Count("Files"), 0);
    // Standard output is how the text of the box gets back to the parent, which searches for the
    // "box: " mark.
    std::printf("box: %s\n", Dialogs.Asked[0].Msg.toUtf8().constData());
    return;
  }
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root to run the check as another account";
  Open();
  Module.reset();
  const QString lWord = QLatin1Char('\'') + Settings.DatabaseFile + QLatin1Char('\'');
  const struct {
    const char *Case;
    bool Own;
    QStringList Said;
  } kCases[] = {
      {"own, read-only", true, {QStringLiteral("chmod u+w ") + lWord}},
      {"another account's",
       false,
       {QStringLiteral("belongs to the account \"root\""),
        QStringLiteral("sudo chown \"$USER\" %1 && chmod u+w %1").arg(lWord)}},
  };
  if (const QString lWhyNot = CannotRunThisTestAsNobody(); !lWhyNot.isEmpty())
    GTEST_SKIP() << lWhyNot.toStdString();
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.Case);
    // Owner and mode are both set anew for each case, so neither case depends on what the one
    // before left behind.
    ASSERT_EQ(::chown(QFile::encodeName(Settings.DatabaseFile).constData(), c.Own ? 65534 : 0, c.Own ? 65534 : 0), 0);
    QFile::setPermissions(Settings.DatabaseFile,
                          c.Own ? QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther
                                : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const TChildRun r = RunThisTestAsNobody(Temp.Path(), {{QLatin1String(kChildFile), Settings.DatabaseFile}});
    EXPECT_EQ(r.ExitCode, 0) << r.Output.toStdString();
    // Drops what the test runner printed ahead of the box. Without a box indexOf gives -1 and the
    // whole output stays, so the check of the beginning fails and shows it.
    const QString lBox = r.Output.mid(r.Output.indexOf(QLatin1String("box: ")));
    EXPECT_TRUE(
        lBox.startsWith(QStringLiteral("box: The Kelno database file \"%1\" is read-only.").arg(Settings.DatabaseFile)))
        << r.Output.toStdString();
    for (const QString &lSaid : c.Said)
      EXPECT_TRUE(lBox.contains(lSaid)) << lSaid.toStdString() << "\n" << r.Output.toStdString();
    EXPECT_FALSE(lBox.contains(QLatin1String("Windows"))) << r.Output.toStdString();
  }
}

TEST_F(DatabaseTest, WithoutAConverterALegacyFolderLeavesAnEmptyDatabase)
{
  QDir().mkpath(Settings.KelnoPath + QStringLiteral("Data"));
  Temp.Write(QStringLiteral("program/Data/Images.dat"), "legacy");
  std::vector<QString> lLabels;
  DataModuleHooks().Progress = [&](const TDBProgressRequest &r) {
    lLabels.push_back(r.Caption + QStringLiteral("|") + r.Label);
    return std::make_unique<TDBProgress>();
  };
  Open();
  // Comparing the whole list also proves that progress was asked for just once.
  EXPECT_EQ(lLabels, std::vector<QString>{QStringLiteral("Database Upgrade|Updating Database. Do *not* interrupt!")});
  EXPECT_EQ(Count("Files"), 0);
  EXPECT_TRUE(QFileInfo::exists(Settings.KelnoPath + QStringLiteral("Data/Images.dat")));
}

TEST_F(DatabaseTest, WebPageShortcutQueue)
{
  Open();
  std::vector<QStringList> lCleared;
  // Of the four calls two entries remain: the repeated a.url counts once, B.URL is accepted
  // despite its capitals, and c.htm is not a shortcut.
  Module->AfterHTMLImageURLLoaded(nullptr, QStringLiteral("/w/a.url"));
  Module->AfterHTMLImageURLLoaded(nullptr, QStringLiteral("/w/a.url"));
  Module->AfterHTMLImageURLLoaded(nullptr, QStringLiteral("/w/B.URL"));
  Module->AfterHTMLImageURLLoaded(nullptr, QStringLiteral("/w/c.htm"));
  Module->ClearThumbnailCache_Pending_HTMLImage(); // no cache yet: the list waits
  DataModuleHooks().ClearThumbnailCacheFiles = [&](const QStringList &l) { lCleared.push_back(l); };
  Module->ClearThumbnailCache_Pending_HTMLImage();
  // The first call with a hook hands the list over and empties it, so this one has nothing to pass
  // on and lCleared stays at one entry.
  Module->ClearThumbnailCache_Pending_HTMLImage();
  ASSERT_EQ(lCleared.size(), 1u);
  EXPECT_EQ(lCleared[0], (QStringList{QStringLiteral("/w/B.URL"), QStringLiteral("/w/a.url")}));
}

TEST_F(DatabaseTest, SingleValueLookups)
{
  Open();
  EXPECT_EQ(Module->FileTableRecordCount(), 0);
  EXPECT_EQ(Module->GetSingleIntegerSQL(QStringLiteral("SELECT 1 WHERE 0")), -1);
  Module->SaveImageSelected(QStringLiteral("/p/a.jpg"), false);
  // Saved with a closing slash and found below without it, while a difference in case still counts
  // as another folder.
  Module->SaveFolderSelected(nullptr, QStringLiteral("/p/"), false);
  EXPECT_TRUE(Module->FileExistsInDB(QStringLiteral("/p/a.jpg")));
  EXPECT_FALSE(Module->FileExistsInDB(QStringLiteral("/p/A.jpg")));
  EXPECT_TRUE(Module->FolderExistsInDB(QStringLiteral("/p")));
  EXPECT_FALSE(Module->FolderExistsInDB(QStringLiteral("/P")));
  EXPECT_EQ(Module->FileTableRecordCount(), 1);
}
