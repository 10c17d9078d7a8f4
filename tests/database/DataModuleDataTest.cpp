/*
 * Runs the database module against an open database and checks what it stores for pictures and
 * folders: check marks, rotations, crop rectangles, titles, sort orders and positions. A test
 * calls Open() first, writes through Module, then reads back both through Module's loaders and
 * with plain SQL, so that a mistake shared by saving and loading still shows. Parameters for a
 * statement are bound just before the statement that uses them. TRecord stands in for a gallery
 * picture and keeps whatever the module hands over. The table-driven loops name the running case
 * with SCOPED_TRACE, and some of them build on rows left by the step before.
 */
#include "DatabaseFixture.h"
#include "common/AnotherAccount.h"

#include <optional>
#include <sys/stat.h>

namespace {

// Receives a load in place of a real picture. Both setters update Values.Selected and count in
// Loads, so a test can read the check mark whichever of the two the module calls, and a sum of
// zero proves that nothing was delivered.
struct TRecord : IDBImageRecord {
  explicit TRecord(QString aName) : Name(std::move(aName)) {}
  // The name given here is the key by which the module looks up the row, so it has to match the
  // stored FullFilename exactly, letter case included.
  QString DBFullFileName() const override { return Name; }
  void SetDBValues(const TDBImageValues &v) override
  {
    Values = v;
    ++Loads;
  }
  // Changes the check mark alone and leaves the other values from an earlier load in place.
  void SetDBSelected(bool s) override
  {
    Values.Selected = s;
    ++Loads;
  }
  QString Name;
  TDBImageValues Values;
  int Loads = 0;
};

// The quotes would end a string literal if the name were pasted into SQL, and % and _ are
// wildcards in a LIKE pattern. Saving and finding this name therefore needs bound parameters and
// exact comparison.
const QString kPic = QStringLiteral("/p/it's \"50%\"_a.jpg");

} // namespace

TEST_F(DatabaseTest, CheckMarks)
{
  Open();
  // The steps run in order on the same picture and depend on each other: the third finds the row
  // that the second created, which is why it stores 1 while the first, with the same argument,
  // stores nothing.
  struct {
    const char *What;
    bool Selected;
    const char *Rows, *Stored;
  } const kSteps[] = {
      {"checking without a row writes nothing", true, "0", "<none>"},
      {"unchecking adds a row", false, "1", "0"},
      {"checking again updates the row", true, "1", "1"},
  };
  for (const auto &s : kSteps) {
    SCOPED_TRACE(s.What);
    Module->SaveImageSelected(kPic, s.Selected);
    EXPECT_EQ(QString::number(Count("Files")), s.Rows);
    Db().AddParamText("N", U8(kPic));
    EXPECT_EQ(Value(QStringLiteral("SELECT Selected FROM Files WHERE FullFilename=:N")), s.Stored);
    // A fresh record per step, so that the mark compared below cannot be left over from the
    // previous load.
    TRecord r(kPic);
    Module->LoadDatabase_ImageSelected_DBOpen(&r);
    EXPECT_EQ(r.Values.Selected, s.Selected);
  }
  // The row was created by a check mark alone, so the other columns show their defaults: 9999999
  // for the position, 0 for rotation and crop. The query needs no WHERE because one row exists at
  // this point.
  EXPECT_EQ(Value(QStringLiteral("SELECT SortIndex || '/' || Rotation || '/' || TNCropLeft FROM Files")),
            "9999999/0/0");
  // A name that differs only in letter case is another picture.
  TRecord lOther(QStringLiteral("/p/IT'S \"50%\"_A.JPG"));
  // Unchecks the stored picture first. If the lookup ignored letter case, lOther would pick up
  // this false; having no row of its own, it must come back as selected.
  Module->SaveImageSelected(kPic, false);
  Module->LoadDatabase_ImageSelected_DBOpen(&lOther);
  EXPECT_TRUE(lOther.Values.Selected);

  // Folders get a row for checking and unchecking alike.
  std::vector<QString> lFollowed;
  // Notes the folder name and the new state as one string, for example "/f1+", so that one
  // comparison covers names, states and order of the calls.
  DataModuleHooks().FolderSelectedSaved = [&](QObject *, const QString &f, bool s) {
    lFollowed.push_back(f + (s ? "+" : "-"));
  };
  // One folder is saved with a trailing slash and loaded without, the other the reverse. Both
  // spellings must reach the same row, and the hook receives the name without the slash.
  Module->SaveFolderSelected(nullptr, QStringLiteral("/f1/"), true);
  Module->SaveFolderSelected(nullptr, QStringLiteral("/f2"), false);
  EXPECT_EQ(Count("Folders"), 2);
  EXPECT_TRUE(Module->LoadFolderSelected(QStringLiteral("/f1")));
  EXPECT_FALSE(Module->LoadFolderSelected(QStringLiteral("/f2/")));
  // A folder without a row counts as selected, just as a picture does.
  EXPECT_TRUE(Module->LoadFolderSelected(QStringLiteral("/none")));
  EXPECT_EQ(lFollowed, (std::vector<QString>{QStringLiteral("/f1+"), QStringLiteral("/f2-")}));
}

TEST_F(DatabaseTest, Rotation)
{
  Open();
  const QString lTagged = WriteOrientedJpeg(QStringLiteral("p/tagged.jpg"));
  const QString lPlain = Temp.Write(QStringLiteral("p/plain.jpg"), QByteArray("\xFF\xD8\xFF\xD9", 4));
  // Read as nobody, to whom this file of root's is another account's: a turn
  // kept for it in the database stands over its tag.
  const QString lTheirs = WriteOrientedJpeg(QStringLiteral("p/theirs.jpg"));
  // Others may read the file but not write it, so nobody can see the orientation tag yet could not
  // change it.
  ASSERT_EQ(::chmod(QFile::encodeName(lTheirs).constData(), 0644), 0);
  // StoredRotation: what the explorer turned the picture to in the
  // database alone; -1: no row, -2: a row for its check mark, never turned.
  struct {
    const char *What;
    const QString *File;
    bool AutoRotate;
    int32_t StoredRotation;
    int32_t Expected;
  } const kCases[] = {
      {"row with another rotation, tag, another account's file", &lTheirs, true, 18000, 18000},
      {"turned back upright, tag, another account's file", &lTheirs, true, 0, 0},
      {"row never turned, tag, another account's file", &lTheirs, true, -2, 9000},
      {"turned back upright, tag, auto-rotation on", &lTagged, true, 0, 9000},
      {"turned back upright, no tag", &lPlain, true, 0, 0},
      {"no row, tag, auto-rotation on", &lTagged, true, -1, 9000},
      {"no row, tag, auto-rotation off", &lTagged, false, -1, 0},
      {"no row, no tag", &lPlain, true, -1, 0},
      {"row with another rotation, tag, auto-rotation on", &lTagged, true, 18000, 9000},
      {"row with another rotation, tag, auto-rotation off", &lTagged, false, 18000, 18000},
      {"row, no tag", &lPlain, true, 27000, 27000},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.What);
    // The cases reuse the same three files. A row left by the previous case would turn a "no row"
    // case into one with a row.
    Module->EmptyTables(true, false, false);
    Settings.EXIFAutoRotate = c.AutoRotate;
    // The last argument false says the turn was not written into the file, so a row is made for
    // it. For -2 the row comes from unchecking, which leaves the rotation unset by the user.
    if (c.StoredRotation >= 0)
      Module->SaveRotation(*c.File, c.StoredRotation, {}, {}, false);
    else if (c.StoredRotation == -2)
      Module->SaveImageSelected(*c.File, false);
    TRecord r(*c.File);
    // Declared outside the if so that the account switch lasts through the loads below and ends
    // with this pass. The row has to be saved before the switch, and the next pass empties the
    // table after it.
    std::optional<TAsNobody> lNobody;
    if (c.File == &lTheirs) {
      // The expectations for this file hold only under the other account; without the switch the
      // file would be writable and its tag would win.
      ASSERT_TRUE(lNobody.emplace(QStringList{Temp.Path()}).Active());
    }
    Module->LoadDatabaseImageInfo(&r);
    // With auto-rotation on, a stored 18000 gives way to the tag's 9000 in lTagged but stays 18000
    // in lTheirs, whose tag could not be rewritten. With auto-rotation off the stored value stands
    // for lTagged too.
    EXPECT_EQ(r.Values.Rotation, c.Expected);
    EXPECT_EQ(r.Values.RowFound, c.StoredRotation != -1);
    if (c.StoredRotation >= 0) {
      // This call reports the stored number without weighing it against the tag: lTagged with
      // 18000 and auto-rotation on gives 18000 here, although the record above got 9000.
      EXPECT_EQ(Module->LoadImageRotationInfoFromDB(*c.File), c.StoredRotation);
    } else if (c.StoredRotation == -1) {
      // Without a row it falls back to the file, giving 9000 for the tagged picture with
      // auto-rotation on and 0 with it off.
      EXPECT_EQ(Module->LoadImageRotationInfoFromDB(*c.File), c.Expected);
    }
  }
  // A rotation written into the EXIF orientation creates no row; one that
  // finds its row updates it with both crop rectangles.
  Module->EmptyTables(true, false, false);
  Module->SaveRotation(lPlain, 9000, {}, {}, true);
  EXPECT_EQ(Count("Files"), 0);
  // Creates the row that the following call, which would not add one itself, needs in order to
  // store anything.
  Module->SaveRotation(lPlain, 9000, {}, {}, false);
  Module->SaveRotation(lPlain, 18000, {1, 2, 3, 4}, {5, 6, 7, 8}, true);
  // The first rectangle passed to SaveRotation belongs to the thumbnail and the second to the
  // image; different numbers in each reveal a swap.
  EXPECT_EQ(Module->LoadThumbnailRect(lPlain, ctThumbnail), (TRect{1, 2, 3, 4}));
  EXPECT_EQ(Module->LoadThumbnailRect(lPlain, ctImage), (TRect{5, 6, 7, 8}));
  EXPECT_EQ(Module->LoadImageRotationInfoFromDB(lPlain), 18000);

  // Resetting follows the tags inside one transaction, except where a turn
  // is kept for a file that could not take it: that one is the user's.
  // Nobody may write the tagged file, not root's other one.
  ASSERT_EQ(::chmod(QFile::encodeName(lTagged).constData(), 0666), 0);
  for (const bool lAutoRotate : {true, false}) {
    SCOPED_TRACE(lAutoRotate ? "auto-rotation on" : "auto-rotation off");
    Settings.EXIFAutoRotate = lAutoRotate;
    // Both rows go back to 0 at the start of a pass, otherwise the 9000 written by the first pass
    // would still be there when the second expects 0.
    Module->SaveRotation(lTagged, 0, {}, {}, false);
    Module->SaveRotation(lTheirs, 0, {}, {}, false);
    {
      // The saves above must be done by now, since the reset has to run as the account that may
      // write lTagged but not lTheirs. The block ends the switch before the next pass saves again.
      TAsNobody lNobody(QStringList{Temp.Path()});
      ASSERT_TRUE(lNobody.Active());
      Module->ResetRotationFieldForEXIFImages();
      Db().AddParamText("N", U8(lTagged));
      // Reads the column itself. The reset replaces the 0 with the tag's 9000 when auto-rotation
      // is on and leaves it at 0 when it is off.
      EXPECT_EQ(Value(QStringLiteral("SELECT Rotation FROM Files WHERE FullFilename=:N")), lAutoRotate ? "9000" : "0");
      EXPECT_EQ(Module->LoadImageRotationInfoFromDB(lTheirs), 0);
      TRecord r(lTheirs);
      Module->LoadDatabaseImageInfo(&r);
      // The tag asks for 9000, but the kept 0 still wins on loading, so the picture stays upright
      // for this account.
      EXPECT_EQ(r.Values.Rotation, 0);
    }
    // This picture has no orientation tag to follow, so the 18000 saved before the loop survives
    // both passes.
    EXPECT_EQ(Module->LoadImageRotationInfoFromDB(lPlain), 18000);
    EXPECT_FALSE(Db().InTransaction());
  }
}

TEST_F(DatabaseTest, CropRectanglesTitlesAndLinks)
{
  Open();
  // ctAll writes the same rectangle to the thumbnail and the image columns, and creates the row on
  // the way.
  Module->SaveCropRect(kPic, ctAll, {10, 20, 110, 220});
  Db().AddParamText("N", U8(kPic));
  EXPECT_EQ(Value(QStringLiteral(
                "SELECT TNCropLeft||','||TNCropTop||','||TNCropRight||','||TNCropBottom||';'||ImageCropLeft||','||"
                "ImageCropTop||','||ImageCropRight||','||ImageCropBottom FROM Files WHERE FullFilename=:N")),
            "10,20,110,220;10,20,110,220");
  // Changes the image rectangle alone; the thumbnail must still read 10,20,110,220 afterwards.
  Module->SaveCropRect(kPic, ctImage, {1, 2, 3, 4});
  EXPECT_EQ(Module->LoadThumbnailRect(kPic, ctThumbnail), (TRect{10, 20, 110, 220}));
  EXPECT_EQ(Module->LoadThumbnailRect(kPic, ctImage), (TRect{1, 2, 3, 4}));
  EXPECT_EQ(Module->LoadThumbnailRect(QStringLiteral("/none.jpg"), ctImage), TRect{});

  // Also creates the row, as the picture has none yet. The half second shows that the column keeps
  // fractions.
  Module->SaveMoviePosterFrameTime(QStringLiteral("/m/a.mp4"), 2.5);
  EXPECT_EQ(Value(QStringLiteral("SELECT MoviePosterFrameTime FROM Files WHERE FullFilename='/m/a.mp4'")), "2.5");

  Db().AddParamText("N", U8(kPic));
  Db().ExecSQL("UPDATE Files SET Title1='one', Title2='two', Link='' WHERE FullFilename=:N");
  const QString lUrl = Temp.Write(QStringLiteral("site.URL"), "[InternetShortcut]\r\nURL=https://example.com/\r\n");
  std::vector<TRecord> lRecords{TRecord(kPic), TRecord(lUrl), TRecord(QStringLiteral("/none.jpg"))};
  // The pointers refer into lRecords, so that vector must not grow or be reassigned while lList is
  // in use.
  std::vector<IDBImageRecord *> lList{&lRecords[0], &lRecords[1], &lRecords[2]};
  Module->LoadDatabaseImagesInfo(lList, ldiAll);
  EXPECT_EQ(lRecords[0].Values.DBTitle1, "one");
  EXPECT_EQ(lRecords[0].Values.DBTitle2, "two");
  EXPECT_EQ(lRecords[0].Values.TNCropRect, (TRect{10, 20, 110, 220}));
  // This value is read from the shortcut file's URL line, as no row exists for it.
  EXPECT_EQ(lRecords[1].Values.DBLink, "https://example.com/");
  EXPECT_FALSE(Module->FileExistsInDB(lUrl)); // shown, not stored
  EXPECT_FALSE(lRecords[2].Values.RowFound);
  EXPECT_TRUE(lRecords[2].Values.Selected);

  // A failing load ends the walk with a message; earlier records keep theirs.
  for (TRecord &r : lRecords)
    r.Loads = 0;
  // Takes the table away under its name, so the query for the first record already fails. The
  // dialog's answer is queued before the call because the message appears inside it.
  Db().ExecSQL("ALTER TABLE Files RENAME TO Gone");
  Dialogs.Push(mrOk);
  Module->LoadDatabaseImagesInfo(lList, ldiSelectedOnly);
  ASSERT_EQ(Dialogs.Asked.size(), 1u);
  EXPECT_TRUE(Dialogs.Asked[0].Msg.startsWith("Unable to load image database information"));
  // The counters were set to 0 just before, so a sum of 0 shows that none of the three records
  // received values.
  EXPECT_EQ(lRecords[0].Loads + lRecords[1].Loads + lRecords[2].Loads, 0);
  Db().ExecSQL("ALTER TABLE Gone RENAME TO Files");
  // An unknown load kind leaves as an exception, unlike the database failure above, which became a
  // message. The table is renamed back first.
  EXPECT_THROW(Module->LoadDatabaseImagesInfo(lList, static_cast<TLoadDBInfo>(7)), std::logic_error);
}

TEST_F(DatabaseTest, BothCropRectanglesAreWrittenTogetherOrNotAtAll)
{
  Open();
  // The image rectangle is written second; the database refuses it.
  Db().ExecSQL("CREATE TRIGGER RefuseImageCrop BEFORE UPDATE OF ImageCropLeft ON Files "
               "BEGIN SELECT RAISE(ABORT, 'image crop refused'); END;");
  const struct {
    const char *What;
    bool RowBefore;
    const char *Stored;
  } kCases[] = {
      {"a row that exists keeps its thumbnail rectangle", true, "1,2,3,4"},
      {"a new row is not left behind", false, "<none>"},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.What);
    Db().ExecSQL("DELETE FROM Files");
    if (c.RowBefore) {
      Db().AddParamText("N", U8(kPic));
      // An insert does not fire the trigger, so this row can be prepared while the trigger is in
      // place.
      Db().ExecSQL("INSERT INTO Files (FullFilename, TNCropLeft, TNCropTop, TNCropRight, TNCropBottom) "
                   "VALUES (:N, 1, 2, 3, 4)");
    }
    EXPECT_ANY_THROW(Module->SaveCropRect(kPic, ctAll, {10, 20, 110, 220}));
    // A transaction left open here would swallow the statements of the next case.
    EXPECT_FALSE(Db().InTransaction());
    Db().AddParamText("N", U8(kPic));
    EXPECT_EQ(Value(QStringLiteral("SELECT TNCropLeft||','||TNCropTop||','||TNCropRight||','||TNCropBottom "
                                   "FROM Files WHERE FullFilename=:N")),
              c.Stored);
  }
  // Inside a caller's transaction it joins that one.
  Db().ExecSQL("DROP TRIGGER RefuseImageCrop");
  // SaveCropRect must not commit a transaction it did not begin. The last case left the table
  // empty, so after the rollback the count is 0 again; a commit inside would leave one row.
  Db().BeginTransaction();
  Module->SaveCropRect(kPic, ctAll, {10, 20, 110, 220});
  EXPECT_TRUE(Db().InTransaction());
  Db().Rollback();
  EXPECT_EQ(Count("Files"), 0);
}

TEST_F(DatabaseTest, FolderRecords)
{
  Open();
  Settings.ImageDefaultSort = TImageSortInfo{istDate, true, QStringLiteral("DateTime")};
  TFolderInfo lInfo;
  lInfo.FullName = QStringLiteral("/g/it's 100%_/");
  // No row exists yet, so the load fills in the defaults: selected, the default picture sort and
  // no position.
  Module->LoadFolderDBInfo(lInfo);
  EXPECT_TRUE(lInfo.Selected);
  EXPECT_EQ(lInfo.ImageSort, Settings.ImageDefaultSort);
  EXPECT_EQ(lInfo.SortInteger, NoSortInteger);

  std::vector<QString> lSaved;
  DataModuleHooks().FolderInfoSaved = [&](const TFolderInfo &f) { lSaved.push_back(f.FullName); };
  lInfo.Title = QStringLiteral("Trip");
  lInfo.Selected = false;
  lInfo.ImageSort = {istEXIF, true, QStringLiteral("Model")};
  lInfo.FoldersSortType = fstDate;
  lInfo.FoldersSortReversed = true;
  lInfo.DefaultImage = QStringLiteral("/g/x.jpg");
  lInfo.StyleFullFileName = QStringLiteral("/s/a.kelnostyle");
  lInfo.SortInteger = 3;
  Module->SaveFolderInfo(lInfo);
  // The second save updates the row of the first, hence one row, while the hook runs for both
  // saves.
  Module->SaveFolderInfo(lInfo);
  EXPECT_EQ(Count("Folders"), 1);
  EXPECT_EQ(lSaved.size(), 2u);
  TFolderInfo lBack;
  lBack.FullName = QStringLiteral("/g/it's 100%_");
  Module->LoadFolderDBInfo(lBack);
  // The two names differ by the trailing slash, so they are made equal before the structures are
  // compared as a whole.
  lInfo.FullName = lBack.FullName;
  EXPECT_EQ(lBack, lInfo);
  EXPECT_EQ(Module->LoadFolderTitle(QStringLiteral("/g/it's 100%_/")), "Trip");

  // A stored NULL sort type loads the whole default picture sort.
  Db().ExecSQL("UPDATE Folders SET SortType=NULL, FolderSortType=NULL");
  Module->LoadFolderDBInfo(lBack);
  EXPECT_EQ(lBack.ImageSort, Settings.ImageDefaultSort);
  EXPECT_EQ(lBack.FoldersSortType, Settings.FoldersDefaultSortType);

  // A sort type beyond the last one stores the default sort.
  TFolderInfo lSort;
  lSort.FullName = QStringLiteral("/h/");
  lSort.ImageSort = {static_cast<TImagesSortType>(17), false, QString()};
  Module->SaveSortInfo(lSort);
  EXPECT_EQ(Module->ImagesSortTypeFromDB(QStringLiteral("/h")), istDate);
  // Reversed and field joined as text: "1" and "DateTime" come from the default sort, not from the
  // false and the type 17 passed in.
  EXPECT_EQ(Value(QStringLiteral("SELECT SortReversed||SortField FROM Folders WHERE Folder='/h'")), "1DateTime");
  Module->SaveImageCustomSortType(QStringLiteral("/h"));
  EXPECT_EQ(Module->ImagesSortTypeFromDB(QStringLiteral("/h")), istCustom);
  EXPECT_EQ(Module->ImagesSortTypeFromDB(QStringLiteral("/nowhere")), istDate);

  std::vector<TDBCategoryInfo> lCategories(1);
  lCategories[0].Folder = QStringLiteral("/g/it's 100%_");
  // The folder was saved unchecked above; setting it to 1 makes the expected true differ from that
  // save.
  Db().ExecSQL("UPDATE Folders SET Selected=1");
  Module->LoadCategoriesDatabaseInfo(lCategories);
  EXPECT_EQ(lCategories[0].FolderTitle, "Trip");
  // The last component of the stored default image, /g/x.jpg.
  EXPECT_EQ(lCategories[0].FileName, "x.jpg");
  EXPECT_EQ(lCategories[0].FullFileName, "/g/x.jpg");
  EXPECT_TRUE(lCategories[0].Selected);
  EXPECT_EQ(lCategories[0].SortInteger, 3);

  Db().ExecSQL("INSERT INTO FolderBookmarks (ParentID, Name) VALUES (4, 'a'), (4, 'b'), (5, 'c')");
  EXPECT_EQ(Module->BookmarkChildrenCount(4), 2);
}

TEST_F(DatabaseTest, HighestPositionCountsOnlyPicturesDirectlyInTheFolder)
{
  Open();
  // The rows that must not count have higher positions than those that must, so one wrong match
  // shows in the result. For /a_b the values 4, 7 and 5 count, giving 7; 50 lies deeper, 60 would
  // match _ as a wildcard, 70 differs in case and 80 shares only a prefix.
  const struct {
    const char *Name;
    int Position;
  } kRows[] = {{"/a_b/1.jpg", 4},  {"/a_b/2.jpg", 7},   {"/a_b/sub/3.jpg", 50}, {"/aXb/4.jpg", 60},
               {"/A_B/5.jpg", 70}, {"/a_bc/6.jpg", 80}, {"/a_b/%.jpg", 5}};
  for (const auto &r : kRows) {
    Db().AddParamText("N", r.Name);
    Db().AddParamInt("P", r.Position);
    Db().ExecSQL("INSERT INTO Files (FullFilename, SortIndex) VALUES (:N, :P)");
  }
  EXPECT_EQ(Module->FolderMaxSortIDFromDB(QStringLiteral("/a_b")), 7);
  EXPECT_EQ(Module->FolderMaxSortIDFromDB(QStringLiteral("/a_b/")), 7);
  EXPECT_EQ(Module->FolderMaxSortIDFromDB(QStringLiteral("/a_b/sub")), 50);
  // A folder without pictures gives 0, so numbering that continues from the result begins at 1.
  EXPECT_EQ(Module->FolderMaxSortIDFromDB(QStringLiteral("/empty")), 0);
}
