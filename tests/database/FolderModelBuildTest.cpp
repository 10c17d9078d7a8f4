/*
 * Builds the folder model from real files and checks the rows, counts and records that result.
 * Pictures, metadata, settings and database rows are prepared first, then NewModel() makes an
 * empty model and Build() scans the folder and merges in what the image database holds. Column
 * list files have to be written before NewModel(), as the columns are there without any Build().
 * Results are read with SQL on the model's own Files and Folders tables, or through the current
 * record after LoadMemImageInfo(). Tests that need metadata are skipped when exiv2 cannot write
 * it.
 */
#include "FolderModelFixture.h"

#include "core/twshared/TwDateTime.h"
#include "core/twshared/TwUtils.h"

#include <ctime>

TEST_F(FolderModelTest, BuildListsVisiblePicturesAndFoldersMergedWithTheDatabase)
{
  MakePicture(QStringLiteral("plain.jpg"));
  MakePicture(QStringLiteral("say \"cheese\".jpg"));
  MakePicture(QStringLiteral("it's.jpg"));
  MakePicture(QStringLiteral(".hidden.jpg"));
  Temp.Write(QStringLiteral("pics/notes.txt"), "not a picture");
  QDir().mkpath(Pic(QStringLiteral("sub")));
  QDir().mkpath(Pic(QStringLiteral(".hiddensub")));
  // Only this picture and the folder below get a database row; the other pictures have none and
  // count as checked by default.
  Module->SaveImageSelected(Pic(QStringLiteral("it's.jpg")), false);
  Module->SaveFolderSelected(nullptr, Pic(QStringLiteral("sub")), false);

  TDataModIE &m = NewModel();
  Build();
  // Three of the five files count, as the hidden picture and the text file are left out. One of
  // the three is unchecked in the database, which leaves two checked.
  EXPECT_EQ(m.FileCount, 3);
  EXPECT_EQ(m.ImagesCheckedCount, 2);
  EXPECT_EQ(m.FolderCount, 1);
  EXPECT_EQ(m.FoldersCheckedCount, 0);
  // Names with quotes are found, and only exactly.
  QList<int32_t> lIDs;
  // Four names go in and two ids come out: IT'S.jpg differs in case from the real file, and
  // notes.txt never became a row.
  m.GetFileIDsFromNames({Pic(QStringLiteral("say \"cheese\".jpg")), Pic(QStringLiteral("it's.jpg")),
                         Pic(QStringLiteral("IT'S.jpg")), Pic(QStringLiteral("notes.txt"))},
                        lIDs);
  EXPECT_EQ(lIDs.size(), 2);
  // An empty request also empties the list, so no ids from the call before remain in it.
  m.GetFileIDsFromNames({}, lIDs);
  EXPECT_TRUE(lIDs.isEmpty());

  ASSERT_TRUE(m.LoadMemImageInfo(IDOf(QStringLiteral("it's.jpg")), false));
  EXPECT_FALSE(m.MemImageInfo.Selected);
  ASSERT_TRUE(m.LoadMemImageInfo(IDOf(QStringLiteral("say \"cheese\".jpg")), false));
  // A reference to the model's current record, not a copy: another load would change what r shows.
  const TMemImageInfo &r = m.MemImageInfo;
  EXPECT_TRUE(r.Selected);
  EXPECT_EQ(r.SortID, NoSortInteger);
  EXPECT_EQ(r.Folder, Folder);
  EXPECT_EQ(r.FileName, QStringLiteral("say \"cheese\".jpg"));
  EXPECT_EQ(r.Size, QFileInfo(r.FullFilename).size());
  EXPECT_FALSE(r.FileType.isEmpty());
  // The picture has no date in its metadata, so its age comes from the file, which was made a
  // moment ago.
  EXPECT_LT(r.ImageAge, 1.0);
  // Building does not measure pictures; the height stays 0 until the size is asked for.
  EXPECT_EQ(r.Height, 0);
  // No picture was given a place in the database, so the rows still carry NoSortInteger.
  EXPECT_TRUE(m.ImagesWithoutSortIndexExist());

  QList<int32_t> lFolderIDs;
  m.GetFolderIDsFromNames({Pic(QStringLiteral("sub"))}, lFolderIDs);
  ASSERT_EQ(lFolderIDs.size(), 1);
  ASSERT_TRUE(m.LoadMemFolderInfo(lFolderIDs[0], false));
  EXPECT_EQ(m.MemFolderInfo.FolderName, QStringLiteral("sub"));
  EXPECT_FALSE(m.MemFolderInfo.Selected);
}

TEST_F(FolderModelTest, FolderIdsGoOnAfterARebuildWhilePictureIdsRestart)
{
  MakePicture(QStringLiteral("a.jpg"));
  MakePicture(QStringLiteral("b.jpg"));
  QDir().mkpath(Pic(QStringLiteral("s1")));
  TDataModIE &m = NewModel();
  Build();
  // With a single subfolder, each build uses up one folder id: the first gives FirstFolderID and
  // the second FirstFolderID + 1. Picture ids start at 1 again each time.
  EXPECT_EQ(m.GetIntegerFromMemTable(QStringLiteral("SELECT MIN(ID) FROM Folders")), FirstFolderID);
  EXPECT_EQ(m.GetIntegerFromMemTable(QStringLiteral("SELECT MIN(ID) FROM Files")), 1);
  Build();
  EXPECT_EQ(m.GetIntegerFromMemTable(QStringLiteral("SELECT MIN(ID) FROM Folders")), FirstFolderID + 1);
  EXPECT_EQ(m.GetIntegerFromMemTable(QStringLiteral("SELECT MIN(ID) FROM Files")), 1);
  // Making the tables anew also resets the folder numbering, which a plain rebuild carries on.
  m.RecreateMemTables();
  Build();
  EXPECT_EQ(m.GetIntegerFromMemTable(QStringLiteral("SELECT MIN(ID) FROM Folders")), FirstFolderID);
}

TEST_F(FolderModelTest, FolderRowsTakeTitlesAndSortsFromTheDatabase)
{
  QDir().mkpath(Pic(QStringLiteral("untitled")));
  QDir().mkpath(Pic(QStringLiteral("long")));
  TFolderInfo lLong = DefaultFolderInfo(Pic(QStringLiteral("long")));
  lLong.Title = QString(300, QLatin1Char('t'));
  lLong.SortInteger = 4;
  lLong.FoldersSortType = fstDate;
  Module->SaveFolderInfo(lLong);
  TDataModIE &m = NewModel();
  Build();
  // A folder without a title gets a fixed sort key instead of an empty one.
  EXPECT_EQ(ModelValue(QStringLiteral("SELECT FolderTitleSort FROM Folders WHERE FolderName='untitled'")),
            QStringLiteral("ZZZZZZ"));
  // The sort key holds at most 250 characters, so 50 of the 300 are cut off.
  EXPECT_EQ(ModelValue(QStringLiteral("SELECT FolderTitleSort FROM Folders WHERE FolderName='long'")),
            QString(250, QLatin1Char('t')));
  EXPECT_EQ(m.GetIntegerFromMemTable(QStringLiteral("SELECT SortID FROM Folders WHERE FolderName='long'")), 4);
  EXPECT_EQ(m.GetIntegerFromMemTable(QStringLiteral("SELECT SortID FROM Folders WHERE FolderName='untitled'")),
            NoSortInteger);
  EXPECT_EQ(m.GetIntegerFromMemTable(QStringLiteral("SELECT FoldersSortType FROM Folders WHERE FolderName='long'")),
            fstDate);
}

TEST_F(FolderModelTest, CustomOrderedFolderRenumbersPicturesWithoutAPlace)
{
  for (const char *n : {"a.jpg", "b.jpg", "c.jpg"})
    MakePicture(QLatin1String(n));
  // Only c.jpg has a row, with place 5. The other two have no row at all, so the build has to add
  // them as well as number them.
  Db().ExecSQL(U8(QStringLiteral("INSERT INTO Files (FullFilename, SortIndex) VALUES ('%1', 5)")
                      .arg(Pic(QStringLiteral("c.jpg")))));
  TDataModIE &m = NewModel();
  Build(istCustom);
  m.UpdateSortedFileIDs(FolderInfo(istCustom), QString());
  // The picture with a place comes first and those without follow by name. The places are then
  // closed up from 0: c.jpg goes from 5 to 0, a.jpg gets 1 and b.jpg 2, which reads 1,2,0 in the
  // order of names.
  EXPECT_EQ(ShownNames(), (QStringList{"c.jpg", "a.jpg", "b.jpg"}));
  EXPECT_EQ(Value(QStringLiteral("SELECT GROUP_CONCAT(SortIndex, ',') FROM (SELECT SortIndex FROM Files ORDER BY "
                                 "FullFilename)")),
            QStringLiteral("1,2,0"));
  // Another order leaves the positions alone.
  Db().ExecSQL("UPDATE Files SET SortIndex=NULL");
  Build(istName);
  // COUNT of a column skips NULL, so 0 means that no place was written by a build in name order.
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(SortIndex) FROM Files")), QStringLiteral("0"));
}

TEST_F(FolderModelTest, CustomColumnNames)
{
  // The kind of field gives the prefix XE, XI or XM. Spaces, dots, quotes, semicolons, dashes and
  // the letter outside ASCII are dropped from the tag, so nothing is left that could end a quoted
  // name or a statement. The last tag has 40 letters, of which 28 remain, making 30 characters
  // with the prefix.
  struct {
    const char *Tag;
    TDBCustomExifFieldType Kind;
    const char *Column;
  } const kCases[] = {
      {"Model", dbftExif, "XEModel"},
      {"Date Time.Original", dbftExif, "XEDateTimeOriginal"},
      {"City", dbftIPTC, "XICity"},
      {"Lens", dbftExifMaker, "XMLens"},
      {"x\"; DROP TABLE Files; --", dbftExif, "XExDROPTABLEFiles"},
      {"Überschrift", dbftIPTC, "XIberschrift"},
      {"abcdefghijabcdefghijabcdefghijabcdefghij", dbftExif, "XEabcdefghijabcdefghijabcdefgh"},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(GetDBSafeFieldName(QString::fromUtf8(c.Tag), c.Kind), QLatin1String(c.Column)) << c.Tag;

  TCustomDBFieldList l;
  l.AddField(QStringLiteral("Make"), dbftExif);
  // Cleaned, this gives XEMake again and is refused as a duplicate. The IPTC field of the same tag
  // becomes XIMake and is kept, while the blank tag leaves no name to add, so the count is 2.
  l.AddField(QStringLiteral("Ma-ke"), dbftExif);
  l.AddField(QStringLiteral("Make"), dbftIPTC);
  l.AddField(QStringLiteral("   "), dbftExif);
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l.IndexOf(QStringLiteral("XEMake"), dbftExif), 0);
  // A field is found only when both the kind and the exact case of the column name agree.
  EXPECT_EQ(l.IndexOf(QStringLiteral("XEMake"), dbftIPTC), -1);
  EXPECT_EQ(l.IndexOf(QStringLiteral("xemake"), dbftExif), -1);
  l.Items(1)->Value = QStringLiteral("v");
  EXPECT_EQ(l.ValueByDBFieldName(QStringLiteral("XIMake")), QStringLiteral("v"));

  // The column list files become table columns; a hostile line stays a harmless name.
  Temp.Write(QStringLiteral("gridexifcolumns.txt"), "Model\nx\"; DROP TABLE Files; --\n");
  Temp.Write(QStringLiteral("gridiptccolumns.txt"), "City\n");
  TDataModIE &m = NewModel();
  QStringList lExif, lIPTC;
  m.GetEXIFFieldNames(lExif);
  m.GetIPTCFieldNames(lIPTC);
  // The tags come back as they were written in the list file, not as column names, and DateTime is
  // added after them though the file does not ask for it.
  EXPECT_EQ(lExif, (QStringList{"Model", "x\"; DROP TABLE Files; --", "DateTime"}));
  EXPECT_EQ(lIPTC, QStringList{"City"});
  // The query would fail without the column or the table, so the 0 shows that both exist and that
  // no row has been built yet.
  EXPECT_EQ(m.GetIntegerFromMemTable(QStringLiteral("SELECT COUNT(XExDROPTABLEFiles) FROM Files")), 0);
  EXPECT_TRUE(m.IPTCUsed());
}

TEST_F(FolderModelTest, MetadataColumnsAndAgeComeFromTheFiles)
{
  const QString lDated = MakePicture(QStringLiteral("dated.jpg"));
  const QString lPlain = MakePicture(QStringLiteral("plain.jpg"));
  MakePicture(QStringLiteral("pic.png"), "PNG");
  // The model name holds a line break on purpose: it has to arrive in the column as a single
  // space.
  if (!Exiv2(lDated, {"set Exif.Image.DateTime 2001:01:01 00:00:00", "set Exif.Image.Model Cam\r\nTwo",
                      "set Iptc.Application2.City Bergen", "set Iptc.Application2.Headline From IPTC"}))
    GTEST_SKIP() << "exiv2 is not installed";
  Temp.Write(QStringLiteral("gridexifcolumns.txt"), "Model\n");
  Temp.Write(QStringLiteral("gridiptccolumns.txt"), "City\n");
  Settings.Title2Storage = tsIPTCHeadline;
  // An UPDATE changes only rows that exist, so the picture is saved before its title is set.
  Module->SaveImageSelected(lDated, true);
  Db().AddParamText("F", U8(lDated));
  Db().ExecSQL("UPDATE Files SET Title2='from the database' WHERE FullFilename=:F");
  TDataModIE &m = NewModel();
  Build();
  ASSERT_TRUE(m.LoadMemImageInfo(IDOf(QStringLiteral("dated.jpg")), false));
  // The date in the EXIF data decides the age, not the time of the file, which was written just
  // now.
  EXPECT_NEAR(m.MemImageInfo.ImageAge, BornToAge(QDateTime(QDate(2001, 1, 1), QTime(0, 0))), 0.01);
  // With tsIPTCHeadline the title is taken from the picture, even though the database holds
  // another one for it.
  EXPECT_EQ(m.MemImageInfo.Title2, QStringLiteral("From IPTC"));
  EXPECT_EQ(m.CustomDBFields.ValueByDBFieldName(QStringLiteral("XEModel")), QStringLiteral("Cam Two"));
  EXPECT_EQ(m.CustomDBFields.ValueByDBFieldName(QStringLiteral("XICity")), QStringLiteral("Bergen"));
  ASSERT_TRUE(m.LoadMemImageInfo(IDOf(QStringLiteral("plain.jpg")), false));
  EXPECT_LT(m.MemImageInfo.ImageAge, 1.0);
  // A picture without the tag has an empty value, and loading it must not leave "Cam Two" behind
  // from the record before.
  EXPECT_EQ(m.CustomDBFields.ValueByDBFieldName(QStringLiteral("XEModel")), QString());
  EXPECT_EQ(m.FileCount, 3);
}

TEST_F(FolderModelTest, RotationFollowsTheEXIFOrientationWhenAutoRotating)
{
  const QString lTurned = MakePicture(QStringLiteral("turned.jpg"));
  const QString lStored = MakePicture(QStringLiteral("stored.jpg"));
  MakePicture(QStringLiteral("upright.jpg"));
  if (!Exiv2(lTurned, {"set Exif.Image.Orientation 6"}) || !Exiv2(lStored, {"set Exif.Image.Orientation 3"}))
    GTEST_SKIP() << "exiv2 is not installed";
  // Gives stored.jpg a turn in the database that differs from the one its EXIF orientation asks
  // for, so the result tells which of the two was used.
  Module->SaveRotation(lStored, 9000, TRect{}, TRect{}, false);
  // Orientation 6 stands for 9000 and 3 for 18000. With automatic turning stored.jpg gets 18000,
  // so the EXIF value replaces the stored 9000 and is not added to it, which would give 27000.
  // Without it the stored 9000 counts and turned.jpg stays at 0.
  struct {
    bool AutoRotate;
    int32_t Turned, Stored, Upright;
  } const kCases[] = {{true, 9000, 18000, 0}, {false, 0, 9000, 0}};
  TDataModIE &m = NewModel();
  for (const auto &c : kCases) {
    // The setting is read while building, so it has to be set before each Build(); the same model
    // serves both cases.
    Settings.EXIFAutoRotate = c.AutoRotate;
    Build();
    int32_t lRotation = -1;
    QString lName;
    m.GetFilenameAndRotationsFromID(IDOf(QStringLiteral("turned.jpg")), lName, lRotation);
    EXPECT_EQ(lRotation, c.Turned) << c.AutoRotate;
    m.GetFilenameAndRotationsFromID(IDOf(QStringLiteral("stored.jpg")), lName, lRotation);
    EXPECT_EQ(lRotation, c.Stored) << c.AutoRotate;
    m.GetFilenameAndRotationsFromID(IDOf(QStringLiteral("upright.jpg")), lName, lRotation);
    EXPECT_EQ(lRotation, c.Upright) << c.AutoRotate;
  }
}

// A large folder's files are read on several threads: each row keeps its own
// file's metadata, and the rows keep the folder's order.
TEST_F(FolderModelTest, EveryRowOfALargeFolderTakesItsOwnFilesMetadata)
{
  constexpr int kPictures = 64;
  // The kinds alternate by number, so neighbouring pictures always differ and a row holding its
  // neighbour's metadata is noticed. For example p005.jpg has 5 % 4 = 1 and must show 18000 and
  // "upside down".
  const struct {
    const char *Orientation;
    int32_t Rotation;
    const char *Headline;
  } kKinds[] = {{"1", 0, "upright"}, {"3", 18000, "upside down"}, {"6", 9000, "right"}, {"8", 27000, "left"}};
  QStringList lFiles[4], lNames;
  for (int i = 0; i < kPictures; ++i) {
    // The leading zeros make the order by name the same as the order of creation, which the check
    // of the ids below relies on.
    lNames << QStringLiteral("p%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
    lFiles[i % 4] << MakePicture(lNames.last());
  }
  for (int k = 0; k < 4; ++k) {
    QProcess p;
    // One run of exiv2 handles all 16 files of a kind, so four runs do for the 64 pictures.
    p.start(QStringLiteral("exiv2"),
            QStringList{QStringLiteral("-Mset Exif.Image.Orientation %1").arg(kKinds[k].Orientation),
                        QStringLiteral("-Mset Iptc.Application2.Headline %1").arg(kKinds[k].Headline)}
                + lFiles[k]);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
      GTEST_SKIP() << "exiv2 is not installed";
  }
  Settings.EXIFAutoRotate = true;
  Settings.Title2Storage = tsIPTCHeadline;
  TDataModIE &m = NewModel();
  Build();
  EXPECT_EQ(m.FileCount, kPictures);
  // The inner query sorts by id before the names are joined, so this compares the order in which
  // ids were given out with the order of the names.
  EXPECT_EQ(
      ModelValue(QStringLiteral("SELECT GROUP_CONCAT(FileName, ',') FROM (SELECT FileName FROM Files ORDER BY ID)")),
      lNames.join(QLatin1Char(',')));
  for (int i = 0; i < kPictures; ++i) {
    const int32_t lID = IDOf(lNames[i]);
    ASSERT_TRUE(m.LoadMemImageInfo(lID, false)) << lNames[i].toStdString();
    EXPECT_EQ(m.MemImageInfo.Title2, QLatin1String(kKinds[i % 4].Headline)) << lNames[i].toStdString();
    // No kind expects -1, so a row that is not found cannot pass for an unturned picture.
    int32_t lRotation = -1;
    QString lName;
    m.GetFilenameAndRotationsFromID(lID, lName, lRotation);
    EXPECT_EQ(lName, Pic(lNames[i]));
    EXPECT_EQ(lRotation, kKinds[i % 4].Rotation) << lNames[i].toStdString();
  }
}

// Modified times are the local time of the file's stamp, to the
// millisecond, in summer and in winter.
TEST_F(FolderModelTest, ModifiedIsTheLocalTimeOfTheFilesStamp)
{
  // Sets the time zone for as long as the object lives and puts the old one back even when an
  // ASSERT leaves the test early. tzset() makes the C library take up the changed variable.
  struct TZone {
    const QByteArray Saved = qgetenv("TZ");
    TZone()
    {
      qputenv("TZ", "Europe/Oslo");
      tzset();
    }
    ~TZone()
    {
      // A null value means TZ was not set at all, which differs from being set to nothing, so the
      // variable is removed instead of written.
      if (Saved.isNull())
        qunsetenv("TZ");
      else
        qputenv("TZ", Saved);
      tzset();
    }
  } lZone;
  // These local times are made after lZone, so they are meant in Oslo time: two hours ahead of UTC
  // in July and one in January. One fixed offset for both files would put one of them an hour out.
  const struct {
    const char *Name;
    QDateTime Stamp;
  } kFiles[] = {{"summer.jpg", QDateTime(QDate(2020, 7, 1), QTime(12, 34, 56, 789))},
                {"winter.jpg", QDateTime(QDate(2021, 1, 15), QTime(8, 0, 0, 5))}};
  for (const auto &f : kFiles) {
    QFile lFile(MakePicture(QLatin1String(f.Name)));
    ASSERT_TRUE(lFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lFile.setFileTime(f.Stamp, QFileDevice::FileModificationTime));
  }
  NewModel();
  Build();
  for (const auto &f : kFiles) {
    const double lModified =
        ModelValue(QStringLiteral("SELECT Modified FROM Files WHERE FileName='%1'").arg(QLatin1String(f.Name)))
            .toDouble();
    // Compares with what the file system kept of the stamp; the next check holds the row to the
    // stamp that was asked for.
    EXPECT_NEAR(lModified, DateTimeToDouble(QFileInfo(Pic(QLatin1String(f.Name))).lastModified()), 1e-9) << f.Name;
    EXPECT_NEAR(lModified, DateTimeToDouble(f.Stamp), 1e-9) << f.Name;
  }
}

// A camera file's EXIF segment can be tens of kilobytes: what follows it is
// still read.
TEST_F(FolderModelTest, MetadataAfterALargeExifSegmentIsRead)
{
  const QString lFile = MakePicture(QStringLiteral("camera.jpg"));
  // The comment swells the EXIF segment to over 40,000 bytes, still within the 64 KB a JPEG
  // segment can hold. Orientation lies inside that segment and the headline beyond it, and both
  // must be found.
  if (!Exiv2(lFile, {QStringLiteral("set Exif.Image.Orientation 6"),
                     QStringLiteral("set Exif.Photo.UserComment charset=Ascii ") + QString(40000, QLatin1Char('x')),
                     QStringLiteral("set Iptc.Application2.Headline Far away")}))
    GTEST_SKIP() << "exiv2 is not installed";
  Settings.EXIFAutoRotate = true;
  Settings.Title2Storage = tsIPTCHeadline;
  TDataModIE &m = NewModel();
  Build();
  ASSERT_TRUE(m.LoadMemImageInfo(IDOf(QStringLiteral("camera.jpg")), false));
  EXPECT_EQ(m.MemImageInfo.Title2, QStringLiteral("Far away"));
  int32_t lRotation = -1;
  QString lName;
  m.GetFilenameAndRotationsFromID(IDOf(QStringLiteral("camera.jpg")), lName, lRotation);
  EXPECT_EQ(lRotation, 9000);
}

// Files dated outside the 32-bit time of old systems (before 1902, after
// 2038): a century old and more tells no age, one still to come tells its
// wait, and the age sort puts the youngest first. A file system that cannot
// keep such a date keeps the nearest it can; the file's own date counts.
TEST_F(FolderModelTest, AgesOfFilesDatedBefore1902AndAfter2038)
{
  const struct {
    const char *Name;
    QDateTime Stamp;
  } kFiles[] = {{"old.jpg", QDateTime(QDate(1890, 1, 1), QTime(12, 0))},
                {"now.jpg", QDateTime::currentDateTime().addDays(-3)},
                {"coming.jpg", QDateTime(QDate(2050, 6, 1), QTime(12, 0))}};
  for (const auto &f : kFiles) {
    QFile lFile(MakePicture(QLatin1String(f.Name)));
    ASSERT_TRUE(lFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lFile.setFileTime(f.Stamp, QFileDevice::FileModificationTime));
  }
  NewModel();
  Build();
  for (const auto &f : kFiles) {
    const double lAge =
        ModelValue(QStringLiteral("SELECT ImageAge FROM Files WHERE FileName='%1'").arg(QLatin1String(f.Name)))
            .toDouble();
    EXPECT_NEAR(lAge, BornToAge(QFileInfo(Pic(QLatin1String(f.Name))).lastModified()), 0.01) << f.Name;
  }
  // Turns the age number kept in the row into the text shown to the user.
  const auto lText = [&](const char *aName) {
    return AgeToString(
        ModelValue(QStringLiteral("SELECT ImageAge FROM Files WHERE FileName='%1'").arg(QLatin1String(aName)))
            .toDouble());
  };
  // More than a century old gives an empty text, though the row still holds a number to sort by.
  EXPECT_EQ(lText("old.jpg"), QString());
  EXPECT_EQ(lText("now.jpg"), QStringLiteral("3 days"));
  // Only the beginning is compared, because the time left until 2050 shrinks from day to day.
  EXPECT_TRUE(lText("coming.jpg").startsWith(QLatin1String("To be born in "))) << lText("coming.jpg").toStdString();
  // The order follows the number and not the text: the picture still to come counts as the
  // youngest, and the one without an age text goes last.
  Model->UpdateSortedFileIDs(FolderInfo(istImageAge), QString());
  EXPECT_EQ(ShownNames(), (QStringList{"coming.jpg", "now.jpg", "old.jpg"}));
}
