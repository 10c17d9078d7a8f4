/*
 * Exercises picture records and the lists that hold them: numbering of clashing output names, the
 * selection count, size calculation, copying, and the freeing of records that a second list also
 * points at. Records mostly come from AddRecord, which links the record to its list and raises
 * SelCount by hand, so the setters can look at the other records and keep the count right.
 * Geometry tests first create a TTestImageServices, which installs itself for its lifetime and
 * notes what it was asked to scale. The tests on Settings and on Images work on program-wide
 * state.
 */
#include "ImageInfoTestUtil.h"
#include "common/TestUtil.h"

#include "core/GalleryFileService.h"
#include "core/Globals.h"
#include "core/twshared/TwFileUtils.h"
#include "metadata/TwExif.h"
#include "metadata/TwIPTC.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

TEST(ImageInfoTest, ThreeRecordsWantingOneNameGetNumberedNames)
{
  TImageInfoList lList;
  TKelnoImageInfo *a = AddRecord(lList, "1.jpg");
  TKelnoImageInfo *b = AddRecord(lList, "2.jpg");
  TKelnoImageInfo *c = AddRecord(lList, "3.jpg");
  // The setters compare with the other records of the list, so the order of the calls decides the
  // numbers: the first keeps a.jpg, the second gets a[1].jpg and the third, finding both taken,
  // a[2].jpg.
  for (TKelnoImageInfo *r : {a, b, c}) {
    r->SetNewImageFileName("a.jpg");
    r->SetThumbnailFileName("tn_a.jpg");
    r->SetNewOriginalFileName("noext");
  }
  EXPECT_EQ((QStringList{a->NewImageFileName(), b->NewImageFileName(), c->NewImageFileName()}),
            (QStringList{"a.jpg", "a[1].jpg", "a[2].jpg"}));
  EXPECT_EQ(c->ThumbnailFileName(), "tn_a[2].jpg");
  EXPECT_EQ(b->NewOriginalFileName(), "noext[1]");
}

// A gallery's files meet servers and CDs read under Windows that do not
// tell letter cases apart: names that differ only in case are one name.
TEST(ImageInfoTest, OutputNamesDifferingOnlyInCaseGetNumberedNames)
{
  TImageInfoList lList;
  QList<TKelnoImageInfo *> lRecords;
  for (const char *lName : {"photo.jpg", "Photo.jpg", "PHOTO.JPG"}) {
    TKelnoImageInfo *r = AddRecord(lList, QString::fromLatin1(lName));
    const QString lOwn = QString::fromLatin1(lName);
    r->SetNewImageFileName(lOwn);
    r->SetThumbnailFileName(QStringLiteral("tn_") + lOwn);
    r->SetNewOriginalFileName(lOwn);
    // The wanted page names are photo.html, Photo.html and PHOTO.html; each record keeps its own
    // spelling and the number goes before the extension.
    r->SetImagePageFileName(RemoveFileExt(lOwn) + QStringLiteral(".html"));
    lRecords << r;
  }
  const auto lNames = [&](QString (TKelnoImageInfo::*aName)() const) {
    QStringList l;
    for (const TKelnoImageInfo *r : lRecords)
      l << (r->*aName)();
    return l;
  };
  EXPECT_EQ(lNames(&TKelnoImageInfo::NewImageFileName), (QStringList{"photo.jpg", "Photo[1].jpg", "PHOTO[2].JPG"}));
  EXPECT_EQ(lNames(&TKelnoImageInfo::NewOriginalFileName), (QStringList{"photo.jpg", "Photo[1].jpg", "PHOTO[2].JPG"}));
  EXPECT_EQ(lNames(&TKelnoImageInfo::ThumbnailFileName),
            (QStringList{"tn_photo.jpg", "tn_Photo[1].jpg", "tn_PHOTO[2].JPG"}));
  EXPECT_EQ(lNames(&TKelnoImageInfo::ImagePageFileName), (QStringList{"photo.html", "Photo[1].html", "PHOTO[2].html"}));
  // The pictures' own names stay apart: this file system tells them apart.
  EXPECT_EQ(lList.IndexOf(QStringLiteral("Photo.jpg")), 1);
}

TEST(ImageInfoTest, ImagePageNamesClashOnlyWithSelectedRecords)
{
  TImageInfoList lList;
  TKelnoImageInfo *a = AddRecord(lList, "1.jpg");
  TKelnoImageInfo *b = AddRecord(lList, "2.jpg");
  TKelnoImageInfo *c = AddRecord(lList, "3.jpg");
  a->SetImagePageFileName("image1.html");
  // The record keeps its page name but no longer blocks it: b gets image1.html unchanged, and c
  // clashes with b alone and gets [1], not [2].
  a->SetSelected(false);
  b->SetImagePageFileName("image1.html");
  c->SetImagePageFileName("image1.html");
  EXPECT_EQ(b->ImagePageFileName(), "image1.html");
  EXPECT_EQ(c->ImagePageFileName(), "image1[1].html");
}

TEST(ImageInfoTest, SelectionKeepsTheCountOfItsList)
{
  TImageInfoList lList;
  TKelnoImageInfo *a = AddRecord(lList, "a.jpg");
  AddRecord(lList, "b.jpg");
  EXPECT_EQ(lList.SelCount, 2);
  a->SetSelected(true);
  EXPECT_EQ(lList.SelCount, 2) << "selecting a selected record";
  a->SetSelected(false);
  EXPECT_EQ(lList.SelCount, 1);
  // b is still selected when it leaves the list, so the count has to drop with it, from 1 to 0.
  lList.Delete(1, true);
  EXPECT_EQ(lList.SelCount, 0);
  EXPECT_EQ(lList.GetNextSelectedIndex(0), -1);

  TKelnoImageInfo lLoose;
  lLoose.SetSelected(true);
  lLoose.SetSelected(false);
  EXPECT_EQ(lList.SelCount, 0) << "a record without list counts nowhere";
}

TEST(ImageInfoTest, IndexesOutsideTheListAreInternalErrorsOnBothSides)
{
  TImageInfoList lList;
  AddRecord(lList, "a.jpg");
  for (int i : {-1, 1}) {
    try {
      lList.Items(i);
      ADD_FAILURE() << i;
    } catch (const std::logic_error &e) {
      EXPECT_EQ(QString::fromUtf8(e.what()),
                QStringLiteral("Internal error: Images out of range\r\nIndex: %1, Count: 1").arg(i));
    }
    EXPECT_THROW(lList.SetItem(i, nullptr), std::logic_error);
    EXPECT_THROW(lList.Delete(i, true), std::logic_error);
  }
  EXPECT_EQ(lList.Count(), 1);
}

TEST(ImageInfoTest, RotatedSizesAreStoredTurned)
{
  TTestImageServices lServices;
  struct {
    // 9000 and 27000 swap the sides, so 480 high by 640 wide is stored as 640 high by 480 wide; 0
    // and 18000 keep them. In the last two rows a side is 0 or -1: the sizes are stored all the
    // same, but nothing is scaled.
    int Rotation, Height, Width, OrigHeight, OrigWidth, ScaleCalls;
  } const kCases[] = {
      {9000, 480, 640, 640, 480, 1}, {27000, 480, 640, 640, 480, 1}, {18000, 480, 640, 480, 640, 1},
      {0, 480, 640, 480, 640, 1},    {9000, 0, 640, 640, 0, 0},      {0, 480, -1, 480, -1, 0},
  };
  for (const auto &c : kCases) {
    TKelnoImageInfo r;
    r.Clear();
    r.TNMaxWidth = r.TNMaxHeight = 100;
    r.Rotation = c.Rotation;
    const int lCallsBefore = lServices.ScaleCalls;
    r.SetImageSize(c.Height, c.Width);
    EXPECT_EQ(r.OrigHeight, c.OrigHeight) << c.Rotation;
    EXPECT_EQ(r.OrigWidth, c.OrigWidth) << c.Rotation;
    EXPECT_EQ(lServices.ScaleCalls - lCallsBefore, c.ScaleCalls) << c.Rotation << " " << c.Height << "x" << c.Width;
  }
}

TEST(ImageInfoTest, ThumbnailSizeUsesAValidCropAndTheChainsMargins)
{
  TTestImageServices lServices;
  TKelnoImageInfo r;
  r.Clear();
  r.TNMaxWidth = r.TNMaxHeight = 110;
  r.TNCropRect = {100, 0, 300, 100}; // 200 x 100 inside 400 x 300
  // The crop must be set first, since this call works out the thumbnail at once: min(110/200,
  // 110/100) = 0.55 turns 200 x 100 into 110 x 55.
  r.SetImageSize(300, 400);
  EXPECT_EQ(lServices.LastIn, QSize(200, 100));
  EXPECT_EQ(QSize(r.TNWidth, r.TNHeight), QSize(110, 55));

  // With a chain the test service reports margins of 10, taken off the box before scaling and
  // added afterwards: min(100/400, 100/300) = 0.25 gives 100 x 75, and with the margins 110 x 85.
  r.TNEffects.Set(std::make_unique<TTestChain>("frame"));
  r.TNCropRect = {100, 0, 500, 100}; // wider than the picture: not used
  r.Calc_Thumbnail_WidthAndHeight();
  EXPECT_EQ(lServices.LastIn, QSize(400, 300));
  EXPECT_EQ(QSize(r.TNWidth, r.TNHeight), QSize(110, 85));
}

TEST(ImageInfoTest, ClearSetsTheDefaultsCreateLeavesZeros)
{
  TKelnoImageInfo r;
  EXPECT_FALSE(r.Selected());
  EXPECT_EQ(r.NewHeight, 0);
  r.ImageAge = 4;
  r.Clear();
  EXPECT_TRUE(r.Selected());
  EXPECT_EQ(r.ImageType, itNone);
  EXPECT_EQ(r.NewHeight, -1);
  EXPECT_EQ(r.SelectedIndex, -1);
  EXPECT_EQ(r.PixelFormat, pf24bit);
  EXPECT_EQ(r.SortDateTime, MaxDateTime);
  EXPECT_EQ(r.SortFloat, MaxDouble);
  EXPECT_EQ(r.SortInteger, NoSortInteger);
  EXPECT_EQ(r.NewFileSize, -1);
  EXPECT_EQ(r.ThumbnailLinkType, tltNone);
  EXPECT_EQ(r.ImageAge, 4) << "kept";
  EXPECT_EQ(r.NewColorType(), "True color (24 bit)");
  r.NewPixelFormat = pf32bit;
  EXPECT_EQ(r.NewBitDepth(), 32);
  // For 32 bits no colour number is given, just -1; pfCustom below has neither a bit depth nor a
  // text.
  EXPECT_EQ(r.NewColors(), -1);
  r.NewPixelFormat = pfCustom;
  EXPECT_EQ(r.NewBitDepth(), -1);
  EXPECT_EQ(r.NewColorType(), "");
}

TEST(ImageInfoTest, AssignMakesAnIndependentCopyButKeepsAgeAndDate)
{
  TImageInfoList lList;
  TKelnoImageInfo *s = AddRecord(lList, "a.jpg");
  s->SetNewImageFileName("a_big.jpg");
  s->Title1 = "Title";
  s->Rotation = 9000;
  s->ImageAge = 9;
  s->SortDateTime = 1;
  s->TNEffects.Set(std::make_unique<TTestChain>("frame"));
  s->ExifInfo->CameraModel = "Model";
  TIPTCTag lTag;
  lTag.FieldName = "Caption";
  lTag.Data = "x";
  s->IPTCData->Tags.append(lTag);

  TKelnoImageInfo t;
  t.ImageAge = 2;
  t.SortDateTime = 3;
  t.Assign(*s);
  EXPECT_EQ(t.FileName, "a.jpg");
  EXPECT_EQ(t.NewImageFileName(), "a_big.jpg");
  EXPECT_EQ(t.Title1, "Title");
  EXPECT_EQ(t.Rotation, 9000);
  // The copy points at the list without being in it, and its selected flag is taken over without
  // counting, so SelCount stays 1.
  EXPECT_EQ(t.ImageList, &lList);
  EXPECT_TRUE(t.Selected());
  EXPECT_EQ(lList.SelCount, 1) << "the copy's selection is not counted";
  EXPECT_EQ(t.ImageAge, 2);
  EXPECT_EQ(t.SortDateTime, 3);
  EXPECT_EQ(t.ExifInfo->CameraModel, "Model");
  EXPECT_EQ(t.IPTCData->Tags.size(), 1);
  ASSERT_NE(t.TNEffects.Get(), nullptr);
  EXPECT_NE(t.TNEffects.Get(), s->TNEffects.Get());
  EXPECT_NE(&*t.ExifInfo, &*s->ExifInfo);
  // Clear comes after the copy: a shared chain would now have lost its name in t as well.
  s->TNEffects.Clear();
  EXPECT_EQ(static_cast<TTestChain *>(t.TNEffects.Get())->Name, "frame");
}

TEST(ImageInfoTest, AddImageAndInitializeTakeTheFoundFile)
{
  TTempFolder lFolder;
  lFolder.Write("pic.jpg", QByteArray(1234, 'x'));
  TImageInfoList lList;
  lList.SetSourceFolder(lFolder.Path() + "/");
  EXPECT_EQ(lList.SourceFolder(), lFolder.Path());
  TKelnoImageInfo *r = lList.AddImage(QFileInfo(lFolder.File("pic.jpg")));
  EXPECT_EQ(r->FileName, "pic.jpg");
  EXPECT_EQ(r->FullFileName, lFolder.File("pic.jpg"));
  EXPECT_EQ(r->OrigFileSize, 1234);
  EXPECT_GT(r->FileModified, 40000);
  EXPECT_NEAR(r->ImageAge, 0, 0.01);
  EXPECT_EQ(lList.SelCount, 1);
  EXPECT_EQ(lList.IndexOf("pic.jpg"), 0);
  // Looking up a picture respects case, unlike the clash check for output names.
  EXPECT_EQ(lList.IndexOf("PIC.jpg"), -1);

  TKelnoImageInfo lMissing;
  // A missing file still gives the record its defaults, such as being selected, but no file name.
  lMissing.Initialize(lFolder.File("none.jpg"));
  EXPECT_TRUE(lMissing.Selected());
  EXPECT_EQ(lMissing.FileName, "");
  lList.ClearAll(true);
  EXPECT_EQ(lList.TotalCount, -1);
}

TEST(ImageInfoTest, SourceFolderRules)
{
  const TTargetFolderType lOldType = Settings.TargetFolderType;
  // With this type SetSourceFolder also writes Settings.TargetFolder, so the loop checks both for
  // each row.
  Settings.TargetFolderType = tftSourceFolder;
  Settings.TargetFolder = "/elsewhere";
  TImageInfoList lList;
  // A trailing slash is dropped except for the root, which would otherwise become empty, and a
  // name of blanks counts as empty.
  const struct {
    const char *Given, *Stored;
  } kCases[] = {{"/pics/a/", "/pics/a"}, {"/", "/"}, {"  ", ""}, {"/pics/b", "/pics/b"}};
  for (const auto &c : kCases) {
    lList.SetSourceFolder(c.Given);
    EXPECT_EQ(lList.SourceFolder(), c.Stored) << c.Given;
    EXPECT_EQ(Settings.TargetFolder, c.Stored) << "the target follows the source";
  }
  Settings.TargetFolder = "/kept";
  // The last row left /pics/b as the source, so this call brings no change and must not overwrite
  // a target set since.
  lList.SetSourceFolder("/pics/b");
  EXPECT_EQ(Settings.TargetFolder, "/kept") << "the same folder changes nothing";
  Settings.TargetFolderType = lOldType;
}

TEST(ImageInfoTest, ProgramWideListsCarryTheGallerySourceFolder)
{
  GalleryFileService().SetSourceFolder("/before");
  // The folder was set before the lists exist; the service keeps it and the new Images list takes
  // it over.
  CreateImageLists();
  ASSERT_NE(Images, nullptr);
  EXPECT_EQ(Images->SourceFolder(), "/before");
  GalleryFileService().SetSourceFolder("/pics/");
  EXPECT_EQ(Images->SourceFolder(), "/pics");
  AddRecord(*Images, "a.jpg");
  SelectedImages->Add(Images->Items(0));
  Images->SourceFolderInfo.ImageSort.SortType = istSize;
  GalleryFileService().ClearImages();
  EXPECT_EQ(Images->Count(), 0);
  EXPECT_EQ(Images->SourceFolderInfo.ImageSort.SortType, istName);
  // With false the list is emptied without freeing records, which belong to Images.
  SelectedImages->ClearAll(false);
  FreeImageLists();
  EXPECT_EQ(Images, nullptr);
  EXPECT_EQ(GalleryFileService().SourceFolder(), "/pics");
  GalleryFileService().SetSourceFolder(QString());
}

TEST(ImageInfoTest, FreeingRecordsEmptiesTheListsThatPointAtThem)
{
  TImageInfoList lOwner;
  {
    TImageInfoList lView;
    // From here on, a record the owner frees also leaves the view; the view itself owns nothing.
    lOwner.AttachView(&lView);
    for (const char *lName : {"a.jpg", "b.jpg", "c.jpg"})
      lView.Add(AddRecord(lOwner, lName));
    lOwner.Delete(1, true); // b leaves the view too
    ASSERT_EQ(lView.Count(), 2);
    EXPECT_EQ(lView.Items(1)->FileName, "c.jpg");
    lOwner.ClearAll(true); // as a new collection starts: nothing dangles if it fails
    EXPECT_EQ(lView.Count(), 0);
    // d is still in the view when the view is destroyed: that must neither free d nor leave the
    // owner a link to the view.
    lView.Add(AddRecord(lOwner, "d.jpg"));
  }
  // The view died first: the owner no longer reaches it.
  lOwner.ClearAll(true);
  EXPECT_EQ(lOwner.Count(), 0);
}
