/*
 * Checks how rows are thrown out and how they follow their files: cleaning and emptying tables,
 * moving and copying pictures and folders, and renames made by another program. CleanTest puts
 * real files in a temporary folder and rows under their full paths, because cleaning looks at the
 * disk as well as at the row. FileOperationTest adds a hook that does the file work, after which
 * the module adjusts the rows. Dialog answers are queued before the call that shows the dialog,
 * and failure cases check that the rows are left as they were.
 */
#include "DatabaseFixture.h"
#include "common/AnotherAccount.h"
#include "database/RecordsFollow.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace {

// Rows: "name|column=value,..." with names relative to the temporary folder.
struct CleanTest : DatabaseTest {
  // Turns a relative name into the full path under which rows are stored, so that a row and a file
  // made from the same name belong together.
  QString P(const QString &aRel) { return Temp.File(aRel); }
  // Inserts the name alone so that the other columns get the table's defaults, then applies aSet,
  // the text of an SQL SET list such as "Rotation=9000". An empty aSet leaves a row without data.
  void AddFile(const QString &aRel, const QString &aSet)
  {
    Db().AddParamText("N", U8(P(aRel)));
    Db().ExecSQL("INSERT INTO Files (FullFilename) VALUES (:N)");
    if (!aSet.isEmpty()) {
      // Bound a second time because the UPDATE is a statement of its own with its own :N.
      Db().AddParamText("N", U8(P(aRel)));
      Db().ExecSQL(U8(QStringLiteral("UPDATE Files SET %1 WHERE FullFilename=:N").arg(aSet)));
    }
  }
  // Does for Folders what AddFile does for Files, with the folder's full path as the key.
  void AddFolder(const QString &aRel, const QString &aSet)
  {
    Db().AddParamText("N", U8(P(aRel)));
    Db().ExecSQL(U8(QStringLiteral("INSERT INTO Folders (Folder) VALUES (:N)")));
    if (!aSet.isEmpty()) {
      Db().AddParamText("N", U8(P(aRel)));
      Db().ExecSQL(U8(QStringLiteral("UPDATE Folders SET %1 WHERE Folder=:N").arg(aSet)));
    }
  }
  bool HasFile(const QString &aRel) { return Module->FileExistsInDB(P(aRel)); }
  bool HasFolder(const QString &aRel) { return Module->FolderExistsInDB(P(aRel)); }
};

} // namespace

TEST_F(CleanTest, KeepsOnlyRowsThatHoldData)
{
  Open();
  // These files must exist, otherwise their rows would go for that reason and say nothing about
  // the data in them. gone/titled.jpg is left out on purpose.
  for (const char *f :
       {"pics/only-selected.jpg", "pics/rotated.jpg", "pics/tagged.jpg", "pics/short-poster.mp4", "pics/poster.mp4",
        "pics/unchecked.jpg", "pics/cropped.jpg", "pics/bad-crop.jpg", "custom/plain.jpg"})
    Temp.Write(QString::fromLatin1(f), "x");
  // Replaces the placeholder content just written with a JPEG that carries an orientation tag.
  WriteOrientedJpeg(QStringLiteral("pics/tagged.jpg"));
  // The pairs differ in one point: Rotation=9000 is data for a plain file but repeats what the tag
  // of tagged.jpg says; a poster time of 0.0005 counts as none while 0.002 counts; a rectangle
  // with left -1 is no crop. A check mark that is set equals the default and is dropped, an unset
  // one is kept.
  const struct {
    const char *Name, *Set;
    bool Kept;
  } kFiles[] = {
      {"pics/only-selected.jpg", "Selected=1", false},
      {"pics/rotated.jpg", "Rotation=9000", true},
      {"pics/tagged.jpg", "Rotation=9000", false},
      {"pics/short-poster.mp4", "MoviePosterFrameTime=0.0005", false},
      {"pics/poster.mp4", "MoviePosterFrameTime=0.002", true},
      {"pics/unchecked.jpg", "Selected=0", true},
      {"pics/cropped.jpg", "TNCropLeft=0, TNCropTop=0, TNCropRight=5, TNCropBottom=5", true},
      {"pics/bad-crop.jpg", "ImageCropLeft=-1, ImageCropTop=0, ImageCropRight=5, ImageCropBottom=5", false},
      {"custom/plain.jpg", "", true},
      {"gone/titled.jpg", "Title1='t'", false},
  };
  for (const auto &f : kFiles)
    AddFile(QString::fromLatin1(f.Name), QString::fromLatin1(f.Set));
  // SortType 0 is the custom order. It keeps this folder's row, and also the row of
  // custom/plain.jpg, which holds nothing else worth keeping.
  AddFolder(QStringLiteral("custom"), QStringLiteral("SortType=0"));
  // A position and a sort field without a sort type are not enough to keep a folder row.
  AddFolder(QStringLiteral("pics"), QStringLiteral("SortIndex=4, SortField='Model'"));
  AddFolder(QStringLiteral("gone"), QStringLiteral("Title='kept only while the folder exists'"));
  Module->CleanTables();
  for (const auto &f : kFiles)
    EXPECT_EQ(HasFile(QString::fromLatin1(f.Name)), f.Kept) << f.Name;
  EXPECT_TRUE(HasFolder(QStringLiteral("custom")));
  EXPECT_FALSE(HasFolder(QStringLiteral("pics")));
  EXPECT_FALSE(HasFolder(QStringLiteral("gone")));

  // Without removing vanished pictures, a titled one stays.
  Settings.DBCleanRemoveNonExistImg = false;
  // The first cleaning deleted this row, so it has to be added again before the setting can be
  // tried.
  AddFile(QStringLiteral("gone/titled.jpg"), QStringLiteral("Title1='t'"));
  Module->CleanTables();
  EXPECT_TRUE(HasFile(QStringLiteral("gone/titled.jpg")));
}

// A turn back to upright is data only where it stands over the file's own
// orientation: for a file this account may not write (seen as nobody).
TEST_F(CleanTest, ATurnBackToUprightIsKeptWhereTheFileCouldNotTakeIt)
{
  Open();
  // The three files get the same stored rotation, 0. In theirs.jpg it overrides a tag that nobody
  // cannot rewrite; mine.jpg could take the turn itself, and plain.jpg has no tag to override, so
  // in those two the 0 says nothing.
  const struct {
    const char *Name;
    bool Tagged, Theirs;
    bool Kept;
  } kFiles[] = {
      {"p/theirs.jpg", true, true, true},
      {"p/mine.jpg", true, false, false},
      {"p/plain.jpg", false, false, false},
  };
  for (const auto &f : kFiles) {
    const QString lName = QString::fromLatin1(f.Name);
    f.Tagged ? WriteOrientedJpeg(lName) : Temp.Write(lName, "x");
    // 0666 lets nobody write the file and 0644 lets nobody just read it, which is the difference
    // the cleaning has to notice.
    ASSERT_EQ(::chmod(QFile::encodeName(P(lName)).constData(), f.Theirs ? 0644 : 0666), 0);
    // Must come before the switch of account below; false as the last argument makes the row
    // although the rotation is 0.
    Module->SaveRotation(P(lName), 0, {}, {}, false);
  }
  {
    TAsNobody lNobody(QStringList{Temp.Path()});
    ASSERT_TRUE(lNobody.Active());
    // Has to run inside the block, since whether a file can be written is judged for the account
    // in force.
    Module->CleanTables();
  }
  for (const auto &f : kFiles)
    EXPECT_EQ(HasFile(QString::fromLatin1(f.Name)), f.Kept) << f.Name;
}

TEST_F(CleanTest, CancelKeepsWhatWasDeletedAndSkipsTheFolders)
{
  Open();
  // Neither files nor data stand behind these four rows, so an uncancelled cleaning would delete
  // them all.
  for (int i = 0; i < 4; ++i)
    AddFile(QStringLiteral("p/%1.jpg").arg(i), QString());
  AddFolder(QStringLiteral("gone"), QString());
  std::vector<int> lPositions;
  // Answers yes to the cancel question once three positions have been reported. The list lives
  // outside because the module receives ownership of the progress object, while the test reads the
  // positions after the call.
  struct TCancelAt : TDBProgress {
    std::vector<int> *Positions;
    void SetPosition(int p) override { Positions->push_back(p); }
    bool Cancelled() const override { return Positions->size() >= 3; }
  };
  DataModuleHooks().Progress = [&](const TDBProgressRequest &r) {
    auto p = std::make_unique<TCancelAt>();
    p->Positions = &lPositions;
    EXPECT_EQ(r.Label, "Cleaning images database");
    return p;
  };
  Module->CleanTables();
  // The four pictures advance the bar by 15 each, starting from 30. Cancelling shows at 60, the
  // third report, by which time two rows are gone and two remain.
  EXPECT_EQ(lPositions, (std::vector<int>{30, 45, 60}));
  EXPECT_EQ(Count("Files"), 2);
  // The folder does not exist on disk and would have been removed, so its row proves that the
  // folder pass did not run.
  EXPECT_EQ(Count("Folders"), 1);
}

TEST_F(DatabaseTest, CleanUpFailureIsReported)
{
  Open();
  // Without this table the cleaning cannot finish, which forces the failure path.
  Db().ExecSQL("DROP TABLE Folders");
  Dialogs.Push(mrOk);
  Module->CleanTables();
  ASSERT_EQ(Dialogs.Asked.size(), 1u);
  // The fixed text ends with a line break, and the details follow it.
  EXPECT_TRUE(Dialogs.Asked[0].Msg.startsWith("Unable to clean tables (CleanTables)\n"));
}

TEST_F(DatabaseTest, EmptyTablesEmptiesTheChosenOnes)
{
  Open();
  // Saved as unchecked, because checking a picture that has no row would not create one.
  Module->SaveImageSelected(QStringLiteral("/a.jpg"), false);
  Module->SaveFolderSelected(nullptr, QStringLiteral("/a"), false);
  Db().ExecSQL("INSERT INTO FolderBookmarks (Name) VALUES ('b')");
  // The flags stand for Files, Folders and FolderBookmarks in that order; the middle one is false,
  // so the folder row stays.
  Module->EmptyTables(true, false, true);
  EXPECT_EQ(Count("Files"), 0);
  EXPECT_EQ(Count("Folders"), 1);
  EXPECT_EQ(Count("FolderBookmarks"), 0);
}

namespace {

struct FileOperationTest : CleanTest {
  FileOperationTest()
  {
    // The shell operation on real files.
    DataModuleHooks().FileOperation = [](const QStringList &aFrom, const QString &aTo, TFileOperation aOp) {
      // Stops at the first failure and leaves the files handled before it where they are. Neither
      // QFile::rename nor QFile::copy overwrites an existing target, so a name already taken on
      // disk makes the operation fail.
      for (const QString &s : aFrom) {
        // Keeps the last component, so custom/sub goes to to/sub; renaming the directory takes its
        // contents along.
        const QString t = aTo + QLatin1Char('/') + QFileInfo(s).fileName();
        if (!(aOp == foMove ? QFile::rename(s, t) : QFile::copy(s, t)))
          return false;
      }
      return true;
    };
  }
  int64_t Position(const QString &aRel)
  {
    Db().AddParamText("N", U8(P(aRel)));
    return Db().GetSingleInteger("SELECT SortIndex FROM Files WHERE FullFilename=:N");
  }
  // Makes files 0.jpg to n-1.jpg with one row each, the title being the number. The returned order
  // is the order in which positions are later handed out.
  QStringList Pictures(const QString &aFolder, int n)
  {
    QStringList r;
    for (int i = 0; i < n; ++i) {
      const QString lRel = aFolder + QStringLiteral("/%1.jpg").arg(i);
      r << Temp.Write(lRel, "x");
      AddFile(lRel, QStringLiteral("Title1='%1'").arg(i));
    }
    return r;
  }
};

} // namespace

TEST_F(FileOperationTest, MovedPicturesCarryTheCustomOrder)
{
  Open();
  // The target folders have to exist on disk, because the hook renames into them and does not
  // create them.
  QDir().mkpath(P(QStringLiteral("to7")));
  QDir().mkpath(P(QStringLiteral("empty")));
  QDir().mkpath(P(QStringLiteral("plainto")));
  AddFile(QStringLiteral("to7/x.jpg"), QStringLiteral("SortIndex=7"));
  AddFolder(QStringLiteral("custom"), QStringLiteral("SortType=0"));
  // Moving out of a custom-ordered folder continues after the target's highest position: 7 in to7
  // gives 8, 9, 10, and an empty folder gives 1, 2, 3. From a folder without that order the
  // pictures arrive with no position.
  const struct {
    const char *To;
    bool Custom;
    std::vector<int64_t> Positions;
  } kCases[] = {
      {"to7", true, {8, 9, 10}},
      {"empty", true, {1, 2, 3}},
      {"plainto", false, {NoSortInteger, NoSortInteger, NoSortInteger}},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.To);
    const QString lFrom = c.Custom ? QStringLiteral("custom") : QStringLiteral("plain");
    const QStringList lFiles = Pictures(lFrom, 3);
    ASSERT_TRUE(Module->DBFileOperation(lFiles, P(QString::fromLatin1(c.To)), foMove));
    for (int i = 0; i < 3; ++i) {
      const QString lNew = QString::fromLatin1(c.To) + QStringLiteral("/%1.jpg").arg(i);
      EXPECT_EQ(Position(lNew), c.Positions[size_t(i)]);
      // The old name must be gone, otherwise the move would have acted as a copy.
      EXPECT_FALSE(Module->FileExistsInDB(lFiles[i]));
    }
    // Clears the moved rows but keeps to7/x.jpg, the one row with position 7.
    Db().ExecSQL("DELETE FROM Files WHERE SortIndex <> 7");
  }
  // The target had no folder row of its own; it takes over the custom order so that the positions
  // 1 to 3 have an effect.
  EXPECT_EQ(Module->ImagesSortTypeFromDB(P(QStringLiteral("empty"))), istCustom);
  // An empty list is refused and reported as false.
  EXPECT_FALSE(Module->DBFileOperation({}, P(QStringLiteral("to7")), foMove));
}

TEST_F(FileOperationTest, AFolderInTheListCountsForThePositions)
{
  Open();
  QDir().mkpath(P(QStringLiteral("to")));
  AddFile(QStringLiteral("to/x.jpg"), QStringLiteral("SortIndex=7"));
  AddFolder(QStringLiteral("custom"), QStringLiteral("SortType=0"));
  Temp.Write(QStringLiteral("custom/sub/in.jpg"), "x");
  AddFile(QStringLiteral("custom/sub/in.jpg"), QStringLiteral("Title1='in'"));
  AddFolder(QStringLiteral("custom/sub"), QStringLiteral("Title='sub'"));
  // The folder comes first in the list and uses up a position: after 7 it counts as 8, so 0.jpg
  // gets 9 and 1.jpg gets 10.
  QStringList lList{P(QStringLiteral("custom/sub"))};
  lList << Pictures(QStringLiteral("custom"), 2);
  ASSERT_TRUE(Module->DBFileOperation(lList, P(QStringLiteral("to")), foMove));
  EXPECT_EQ(Position(QStringLiteral("to/0.jpg")), 9);
  EXPECT_EQ(Position(QStringLiteral("to/1.jpg")), 10);
  // The row of a picture inside the moved folder follows under the new path, as does the folder's
  // own row.
  EXPECT_TRUE(HasFile(QStringLiteral("to/sub/in.jpg")));
  EXPECT_TRUE(HasFolder(QStringLiteral("to/sub")));
  EXPECT_FALSE(HasFolder(QStringLiteral("custom/sub")));
}

TEST_F(FileOperationTest, CopiesAddEqualRowsAndReplaceOldOnes)
{
  Open();
  QDir().mkpath(P(QStringLiteral("to")));
  const QStringList lFiles = Pictures(QStringLiteral("from"), 1);
  // A row without a file behind it, so the copy on disk succeeds while the database already knows
  // the target name.
  AddFile(QStringLiteral("to/0.jpg"), QStringLiteral("Title1='old'"));
  ASSERT_TRUE(Module->DBFileOperation(lFiles, P(QStringLiteral("to")), foCopy));
  // The source row and one target row; the old target row was replaced, not joined by a second.
  EXPECT_EQ(Count("Files"), 2);
  Db().AddParamText("N", U8(P(QStringLiteral("to/0.jpg"))));
  // The title "0" followed by the position. "old" must have disappeared, and there is no position
  // because the source folder has no custom order.
  EXPECT_EQ(Value(QStringLiteral("SELECT Title1 || SortIndex FROM Files WHERE FullFilename=:N")),
            QStringLiteral("0%1").arg(NoSortInteger));
  EXPECT_TRUE(HasFile(QStringLiteral("from/0.jpg")));

  // A failed shell operation changes no row.
  DataModuleHooks().FileOperation = [](const QStringList &, const QString &, TFileOperation) { return false; };
  // The hook now fails, so the call returns false and the two rows stay.
  EXPECT_FALSE(Module->DBFileOperation(lFiles, P(QStringLiteral("to")), foCopy));
  EXPECT_EQ(Count("Files"), 2);
}

TEST_F(DatabaseTest, MovingFoldersComparesWholeComponentsAndExactNames)
{
  Open();
  // Next to the moved folder and its subfolder stand names that a careless comparison would catch:
  // aXb through _ as a wildcard, A_B through ignored case, a_bc through a bare prefix.
  for (const char *f : {"/r/a_b", "/r/a_b/s", "/r/aXb", "/r/A_B", "/r/a_bc"})
    Module->SaveFolderSelected(nullptr, QString::fromLatin1(f), false);
  for (const char *f : {"/r/a_b/1.jpg", "/r/a_b/s/2.jpg", "/r/aXb/3.jpg", "/r/A_B/4.jpg", "/r/a_bc/5.jpg"})
    Module->SaveImageSelected(QString::fromLatin1(f), false);
  // The new name contains a quote, which would break a statement built by pasting the name in.
  Module->MoveFolderInDB(QStringLiteral("/r/a_b"), QStringLiteral("/n/it's"));
  QStringList lFolders, lFiles;
  for (TSQLiteQuery q = Db().Query("SELECT Folder FROM Folders ORDER BY Folder"); !q.Eof(); q.Next())
    lFolders << FieldText(q, 0);
  for (TSQLiteQuery q = Db().Query("SELECT FullFilename FROM Files ORDER BY FullFilename"); !q.Eof(); q.Next())
    lFiles << FieldText(q, 0);
  // Sorted by character code, so capitals come before _ and lower-case letters. The subfolder
  // keeps its tail: /r/a_b/s becomes /n/it's/s.
  EXPECT_EQ(lFolders, (QStringList{"/n/it's", "/n/it's/s", "/r/A_B", "/r/aXb", "/r/a_bc"}));
  EXPECT_EQ(lFiles, (QStringList{"/n/it's/1.jpg", "/n/it's/s/2.jpg", "/r/A_B/4.jpg", "/r/aXb/3.jpg", "/r/a_bc/5.jpg"}));
  Module->MoveFolderInDB(QStringLiteral("/"), QStringLiteral("/x"));
  // Giving the root as the source must neither add nor lose a folder row.
  EXPECT_EQ(Count("Folders"), 5);

  // A rename to another letter case moves the row to the new name.
  Module->MoveFileRecord(QStringLiteral("/r/aXb/3.jpg"), QStringLiteral("/r/aXb/3.JPG"), 5, true);
  EXPECT_TRUE(Module->FileExistsInDB(QStringLiteral("/r/aXb/3.JPG")));
  EXPECT_FALSE(Module->FileExistsInDB(QStringLiteral("/r/aXb/3.jpg")));
  // The third argument of MoveFileRecord arrives as the row's position.
  EXPECT_EQ(Value(QStringLiteral("SELECT SortIndex FROM Files WHERE FullFilename='/r/aXb/3.JPG'")), "5");
}

// Files another program renamed: the rows go with their files all at once,
// and a row left under a new name, or the row of a file gone because
// another took its name, passes to nobody.
TEST_F(DatabaseTest, RowsFollowFilesRenamedElsewhere)
{
  Open();
  using TMoves = std::vector<std::pair<QString, QString>>;
  // In the swap, a's row goes to b while b's goes to a; done one after the other, the first would
  // land on a row that has yet to move. In the last two cases the renamed file has no row, and the
  // one found under its new name is dropped rather than passed on.
  const struct {
    const char *What;
    QStringList Before; // "name=title", names in /r
    TMoves Renamed;
    QStringList Gone;
    QStringList After;
  } kCases[] = {
      {"a plain rename", {"a=A", "x=X"}, {{"a", "b"}}, {}, {"b=A", "x=X"}},
      {"a swap", {"a=A", "b=B"}, {{"a", "b"}, {"b", "a"}}, {}, {"a=B", "b=A"}},
      {"a chain", {"a=A", "b=B"}, {{"b", "c"}, {"a", "b"}}, {}, {"b=A", "c=B"}},
      {"onto a taken name", {"k=K", "p=P"}, {{"k", "p"}}, {"p"}, {"p=K"}},
      {"onto a taken name, without a row of its own", {"p=P"}, {{"k", "p"}}, {"p"}, {}},
      {"onto a name a file long gone left a row under", {"b=Old"}, {{"a", "b"}}, {}, {}},
  };
  const auto lFull = [](const QString &aName) { return QStringLiteral("/r/") + aName; };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.What);
    Db().ExecSQL("DELETE FROM Files");
    for (const QString &r : c.Before) {
      // Splits "a=A" at the equals sign: the part before it becomes the name /r/a, the rest the
      // title.
      Db().AddParamText("N", U8(lFull(r.section(QLatin1Char('='), 0, 0))));
      Db().AddParamText("T", U8(r.section(QLatin1Char('='), 1)));
      // Besides the title, the row gets values that differ from the defaults, so that a row made
      // anew under the new name would give itself away.
      Db().ExecSQL(
          "INSERT INTO Files (FullFilename, Title1, Selected, Rotation, SortIndex) VALUES (:N, :T, 0, 9000, 3)");
    }
    TMoves lRenamed;
    for (const auto &[lFrom, lTo] : c.Renamed)
      lRenamed.emplace_back(lFull(lFrom), lFull(lTo));
    QStringList lGone;
    for (const QString &g : c.Gone)
      lGone << lFull(g);
    Module->FollowFileRenames(lRenamed, lGone);
    QStringList lAfter;
    for (TSQLiteQuery q = Db().Query("SELECT FullFilename, Title1, Selected, Rotation, SortIndex FROM Files ORDER BY "
                                     "FullFilename");
         !q.Eof(); q.Next()) {
      // Check mark, rotation and position as inserted above; they must travel together with the
      // title.
      EXPECT_EQ(FieldText(q, 2) + QLatin1Char('/') + FieldText(q, 3) + QLatin1Char('/') + FieldText(q, 4),
                QStringLiteral("0/9000/3"));
      // Drops the three characters of "/r/" to get back to the "name=title" form of the table.
      lAfter << FieldText(q, 0).mid(3) + QLatin1Char('=') + FieldText(q, 1);
    }
    EXPECT_EQ(lAfter, c.After);
    EXPECT_FALSE(Db().InTransaction());
  }

  // A database that refuses keeps every row where it was, and says so.
  Db().ExecSQL("DELETE FROM Files");
  Db().ExecSQL("INSERT INTO Files (FullFilename, Title1) VALUES ('/r/a', 'A'), ('/r/b', 'B')");
  // Refuses the update that gives a row the name /r/a, the second half of the swap below. The
  // abort undoes that one statement, so anything done before it has to be rolled back as well.
  Db().ExecSQL("CREATE TRIGGER Refuse BEFORE UPDATE ON Files WHEN NEW.FullFilename = '/r/a' "
               "BEGIN SELECT RAISE(ABORT, 'refused here'); END;");
  Dialogs.Push(mrOk);
  // A failure comes back as false and as a message, not as an exception, so an answer to the
  // dialog is queued first.
  EXPECT_FALSE(FollowOutsideRenames(Module.get(), {{"/r/a", "/r/b"}, {"/r/b", "/r/a"}}, {}));
  ASSERT_EQ(Dialogs.Asked.size(), 1u);
  EXPECT_TRUE(Dialogs.Asked[0].Msg.startsWith(QStringLiteral(
      "Another program renamed files in the folder shown, but their gallery data (titles, link, check mark, rotation, "
      "crop and order) stayed with the old names: the image database \"")))
      << Dialogs.Asked[0].Msg.toStdString();
  // The database's own error text appears in parentheses, here the one raised by the trigger.
  EXPECT_TRUE(Dialogs.Asked[0].Msg.contains(QStringLiteral("(refused here)")));
  // The message closes with the renames that were not followed, one to a line, old name before
  // new.
  EXPECT_TRUE(Dialogs.Asked[0].Msg.endsWith(QStringLiteral("\"/r/a\" -> \"/r/b\"\n\"/r/b\" -> \"/r/a\"")));
  // Both titles are still under their old names, so no half of the swap remained.
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(FullFilename || '=' || Title1) FROM Files")), "/r/a=A,/r/b=B");
  EXPECT_FALSE(Db().InTransaction());
}
