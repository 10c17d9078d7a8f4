// A folder collected with what the image database holds for its pictures:
// check marks, titles, rotation and the custom order.

#include "ThumbNailTestUtil.h"
#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "database/DBImageRecords.h"
#include "database/DataModule1.h"
#include "database/SQLiteQt.h"
#include "generator/pictures/ThumbNail.h"

TEST_F(ThumbNailFixture, CollectsWhatTheDatabaseHolds)
{
  InstallDatabaseImageServices();
  Settings.DatabaseFile = fTemp.File(QStringLiteral("data/kelno.sqlite"));
  Settings.Title1Storage = tsKelnoDatabase;
  auto lModule = std::make_unique<TDataModule1>();
  // SortIndex runs against the names: a is 2, b is 1, c is 0. The custom order is therefore c, b,
  // a, which no sort by name gives by accident.
  const struct {
    const char *Name;
    const char *Title;
    int Selected, Rotation, SortIndex;
  } kRows[] = {{"a.jpg", "Alpha", 1, 0, 2}, {"b.jpg", "Beta", 1, 9000, 1}, {"c.jpg", "Gamma", 0, 0, 0}};
  for (const auto &r : kRows) {
    MakePicture(QLatin1String(r.Name), 80, 40);
    TSQLiteDatabase &db = *lModule->SQLiteDatabase;
    AddParam(db, "FullFilename", fSource + QLatin1Char('/') + QLatin1String(r.Name));
    AddParam(db, "Title1", QLatin1String(r.Title));
    db.AddParamInt("Selected", r.Selected);
    db.AddParamInt("Rotation", r.Rotation);
    db.AddParamInt("SortIndex", r.SortIndex);
    db.ExecSQL("INSERT INTO Files (FullFilename, Title1, Selected, Rotation, SortIndex) "
               "VALUES (:FullFilename, :Title1, :Selected, :Rotation, :SortIndex);");
  }
  lModule->SaveImageCustomSortType(fSource);

  FindImagesAndLoadImagesInfo(fFolders, fSource);
  ASSERT_EQ(Images->Count(), 3);
  EXPECT_EQ(Images->Items(0)->FileName, QStringLiteral("c.jpg"));
  EXPECT_EQ(Images->Items(1)->FileName, QStringLiteral("b.jpg"));
  // Images holds the whole folder, SelectedImages only the checked pictures. c.jpg has Selected 0
  // and drops out, so b.jpg is at 1 in Images but has SelectedIndex 0.
  ASSERT_EQ(SelectedImages->Count(), 2);
  const TKelnoImageInfo &b = *SelectedImages->Items(0);
  EXPECT_EQ(b.FileName, QStringLiteral("b.jpg"));
  EXPECT_EQ(b.SelectedIndex, 0);
  EXPECT_EQ(b.Title1, QStringLiteral("Beta"));
  EXPECT_EQ(b.OrigWidth, 40); // turned a quarter
  EXPECT_EQ(b.OrigHeight, 80);
  // Page names count from 1 over the selected pictures: a.jpg is at index 1 there and gets
  // image2.html, although it is third in Images.
  EXPECT_EQ(SelectedImages->Items(1)->ImagePageFileName(), QStringLiteral("image2.html"));
  // The module goes before the second collection. The same files then come out all selected and
  // with a.jpg first, which shows that the results above came from the database.
  lModule.reset();

  // Without the database the pictures keep their defaults.
  FindImagesAndLoadImagesInfo(fFolders, fSource);
  EXPECT_EQ(SelectedImages->Count(), 3);
  EXPECT_EQ(Images->Items(0)->FileName, QStringLiteral("a.jpg"));
}
