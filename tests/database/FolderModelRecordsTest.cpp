/*
 * Changes single rows of a built model and checks where each change arrives: in the model's table,
 * in the current record, in the counts and in the image database. The constructor builds a folder
 * with two pictures and one subfolder, and keeps the picture ids in A and B; the subfolder has
 * FirstFolderID. The current record is a copy of a row, so tests load it before a change to see
 * whether it follows along, and load it again by force to see what the row holds.
 */
#include "FolderModelFixture.h"

class FolderModelRecordsTest : public FolderModelTest {
protected:
  FolderModelRecordsTest()
  {
    MakePicture(QStringLiteral("a.jpg"));
    MakePicture(QStringLiteral("b.jpg"));
    QDir().mkpath(Pic(QStringLiteral("sub")));
    NewModel();
    Build();
    A = IDOf(QStringLiteral("a.jpg"));
    B = IDOf(QStringLiteral("b.jpg"));
  }
  QString DBSelected(const QString &aName)
  {
    Db().AddParamText("F", U8(Pic(aName)));
    return Value(QStringLiteral("SELECT Selected FROM Files WHERE FullFilename=:F"));
  }
  int32_t A = -1, B = -1;
};

TEST_F(FolderModelRecordsTest, CurrentRecordsLoadAndClear)
{
  TDataModIE &m = *Model;
  EXPECT_TRUE(m.LoadMemImageInfo(A, false));
  EXPECT_EQ(m.MemImageInfo.FileName, QStringLiteral("a.jpg"));
  EXPECT_EQ(m.MemImageInfo.RowID, A);
  // Not forced: the same id reads nothing, even after the row changed.
  m.SQLiteDatabase->ExecSQL("UPDATE Files SET Title1='changed'");
  EXPECT_TRUE(m.LoadMemImageInfo(A, false));
  EXPECT_TRUE(m.MemImageInfo.Title1.isEmpty());
  // Forcing reads the row again even though the id is already the current one, which brings in the
  // changed title.
  EXPECT_TRUE(m.LoadMemImageInfo(A, true));
  EXPECT_EQ(m.MemImageInfo.Title1, QStringLiteral("changed"));

  // A load that finds no row resets the record instead of leaving the previous picture in it: the
  // ids become -1 and IsImage true.
  EXPECT_FALSE(m.LoadMemImageInfo(999, false));
  EXPECT_EQ(m.MemImageInfo.ID, -1);
  EXPECT_EQ(m.MemImageInfo.SortID, -1);
  EXPECT_TRUE(m.MemImageInfo.IsImage);
  EXPECT_FALSE(m.LoadMemImageInfo(-1, false));

  EXPECT_FALSE(m.LoadMemFolderInfo(12345, false));
  EXPECT_EQ(m.MemFolderInfo.ID, -1);
  EXPECT_TRUE(m.MemFolderInfo.FolderTitle.isEmpty());
  m.LoadMemFolderInfoByRowID(FirstFolderID);
  EXPECT_EQ(m.MemFolderInfo.FolderName, QStringLiteral("sub"));
  m.LoadMemImageInfoByRowID(B);
  EXPECT_EQ(m.MemImageInfo.ID, B);

  EXPECT_EQ(m.GetStringFromMemTable(QStringLiteral("SELECT FileName FROM Files WHERE ID=0")), QString());
  // Without a row a number comes back as -1 and a text as empty.
  EXPECT_EQ(m.GetIntegerFromMemTable(QStringLiteral("SELECT ID FROM Files WHERE ID=0")), -1);
  QString lName = QStringLiteral("kept");
  int32_t lRotation = 7;
  // An unknown id leaves the caller's name untouched, so callers must give it a value beforehand.
  m.GetFilenameAndRotationsFromID(999, lName, lRotation);
  EXPECT_EQ(lName, QStringLiteral("kept"));
  m.GetFilenameAndRotationsFromID(A, lName, lRotation);
  EXPECT_EQ(lName, Pic(QStringLiteral("a.jpg")));
  EXPECT_EQ(lRotation, 0);
}

TEST_F(FolderModelRecordsTest, CheckMarksReachRowCountRecordAndDatabase)
{
  TDataModIE &m = *Model;
  ASSERT_TRUE(m.LoadMemImageInfo(A, false));
  EXPECT_EQ(m.ImagesCheckedCount, 2);
  m.SaveImageSelected(A, true); // already checked: nothing at all
  EXPECT_EQ(m.ImagesCheckedCount, 2);
  // Nothing changed, so no row was written to the image database either.
  EXPECT_EQ(DBSelected(QStringLiteral("a.jpg")), QStringLiteral("<none>"));
  m.SaveImageSelected(A, false);
  EXPECT_EQ(m.ImagesCheckedCount, 1);
  EXPECT_FALSE(m.MemImageInfo.Selected);
  EXPECT_EQ(m.GetIntegerFromMemTable(QStringLiteral("SELECT Selected FROM Files WHERE ID=%1").arg(A)), 0);
  EXPECT_EQ(DBSelected(QStringLiteral("a.jpg")), QStringLiteral("0"));
  // An id without a row must not lower the count.
  m.SaveImageSelected(999, false);
  EXPECT_EQ(m.ImagesCheckedCount, 1);

  std::vector<QString> lFollowed;
  DataModuleHooks().FolderSelectedSaved = [&](QObject *, const QString &f, bool s) { lFollowed.push_back(f); };
  m.SaveFolderSelected(FirstFolderID, false);
  EXPECT_EQ(m.FoldersCheckedCount, 0);
  EXPECT_FALSE(Module->LoadFolderSelected(Pic(QStringLiteral("sub"))));
  // The hook is told once, with the full path of the folder and not its id.
  EXPECT_EQ(lFollowed, std::vector<QString>{Pic(QStringLiteral("sub"))});
}

TEST_F(FolderModelRecordsTest, SizeRotationCropRenameAndDelete)
{
  TDataModIE &m = *Model;
  ASSERT_TRUE(m.LoadMemImageInfo(A, false));
  m.LoadHeightWidthFromFile();
  EXPECT_EQ(m.MemImageInfo.Width, 16);
  EXPECT_EQ(m.MemImageInfo.Height, 12);
  // The measured size goes into the row as well: 16 * 12 = 192.
  EXPECT_EQ(m.GetIntegerFromMemTable(QStringLiteral("SELECT Pixels FROM Files WHERE ID=%1").arg(A)), 192);

  // A damaged picture: -1 by -1, one pixel, and read again when current again.
  Temp.Write(QStringLiteral("pics/b.jpg"), "broken");
  ASSERT_TRUE(m.LoadMemImageInfo(B, false));
  int lReads = 0;
  // Stands in for reading the file, counts the calls and reports a picture that cannot be
  // measured. The row then gets -1 * -1 = 1 pixel.
  m.ImageSizeReader = [&](const QString &, int, int &h, int &w) {
    ++lReads;
    h = w = -1;
  };
  m.LoadHeightWidthFromFile();
  m.LoadMemImageInfo(B, true);
  EXPECT_EQ(m.MemImageInfo.Width, -1);
  EXPECT_EQ(m.GetIntegerFromMemTable(QStringLiteral("SELECT Pixels FROM Files WHERE ID=%1").arg(B)), 1);
  m.LoadHeightWidthFromFile();
  // A size of -1 does not count as known, so after the forced load the reader is asked a second
  // time.
  EXPECT_EQ(lReads, 2);

  const TRect lRect{1, 2, 30, 40};
  // ctAll sets the thumbnail crop and the image crop together. The record shows both at once, and
  // the forced load proves that they are in the row too.
  m.SaveCrop(B, ctAll, lRect);
  EXPECT_EQ(m.MemImageInfo.TNCrop, lRect);
  EXPECT_EQ(m.MemImageInfo.ImageCrop, lRect);
  m.LoadMemImageInfo(B, true);
  EXPECT_EQ(m.MemImageInfo.TNCrop, lRect);
  EXPECT_EQ(m.MemImageInfo.ImageCrop, lRect);

  // Works on a copy, so the current record changes only if SaveRotation() updates it. Width and
  // height are swapped for the quarter turn, and 12 * 16 = 192 replaces the 1 pixel from before.
  TMemImageInfo lTurned = m.MemImageInfo;
  lTurned.Rotation = 9000;
  lTurned.Width = 12;
  lTurned.Height = 16;
  m.SaveRotation(lTurned);
  EXPECT_EQ(m.MemImageInfo.Rotation, 9000);
  EXPECT_EQ(m.GetIntegerFromMemTable(QStringLiteral("SELECT Pixels FROM Files WHERE ID=%1").arg(B)), 192);

  const QString lNew = Temp.File(QStringLiteral("other/it's.jpg"));
  // File name and folder are both taken from the new path, and the apostrophe has to come through
  // the SQL unharmed.
  m.RenameFile(B, lNew);
  EXPECT_EQ(m.MemImageInfo.FullFilename, lNew);
  EXPECT_EQ(m.MemImageInfo.FileName, QStringLiteral("it's.jpg"));
  EXPECT_EQ(m.MemImageInfo.Folder, Temp.File(QStringLiteral("other")));
  // The closing slash must be dropped before the last part is taken as the name, or the name would
  // be empty.
  m.RenameFolder(FirstFolderID, Pic(QStringLiteral("new \"name\"/")));
  EXPECT_EQ(m.GetStringFromMemTable(QStringLiteral("SELECT FolderName FROM Folders")), QStringLiteral("new \"name\""));

  m.DeleteItems({A, B});
  EXPECT_EQ(m.FileCount, 0);
  EXPECT_EQ(m.MemImageInfo.ID, B); // the record stays as it was
}

TEST_F(FolderModelRecordsTest, FolderInfoGoesToTheRowTheRecordAndTheDatabase)
{
  TDataModIE &m = *Model;
  ASSERT_TRUE(m.LoadMemFolderInfo(FirstFolderID, false));
  TFolderInfo f = DefaultFolderInfo(Pic(QStringLiteral("sub")));
  // DefaultFolderInfo() is given only a path, so the id of the row to change has to be filled in
  // here.
  f.ID = FirstFolderID;
  f.Title = QStringLiteral("Summer '21");
  f.ImageSort.SortType = istDate;
  m.SaveFolderInfo(f);
  // The record follows without being loaded again; the next two checks look at the model's row and
  // at the image database.
  EXPECT_EQ(m.MemFolderInfo.FolderTitle, QStringLiteral("Summer '21"));
  EXPECT_EQ(m.GetIntegerFromMemTable(QStringLiteral("SELECT SortType FROM Folders")), istDate);
  EXPECT_EQ(Module->LoadFolderTitle(Pic(QStringLiteral("sub"))), QStringLiteral("Summer '21"));
  QString t1, t2, l;
  // A path the model does not list gives three empty texts.
  m.GetTitlesFromMemTable(QStringLiteral("/nowhere.jpg"), t1, t2, l);
  EXPECT_TRUE(t1.isEmpty() && t2.isEmpty() && l.isEmpty());
}
