/*
 * Checks the loaders that fill the sort keys of an image list, and the order which Sort then makes
 * of them. The path is the same in each test: files or records go into the list, a loader writes
 * the keys into the records, and Sort reads them according to the sort type set in the folder
 * info. Records without a usable value are part of each test, since the loader has to give them a
 * defined key as well.
 */
#include "generator/pictures/ImageInfoSortKeys.h"
#include "common/TestUtil.h"
#include "core/ImageInfoTestUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// The date test needs real pictures from this folder and skips itself where they are not
// installed.
const char kSamples[] = "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/samples";

// A JPEG file reduced to its markers: start, one comment, end.
QByteArray JpegWithComment(const QByteArray &aComment)
{
  // The length field of a JPEG segment counts its own two bytes and is stored high byte first:
  // "zebra" has 5 bytes, so the field holds 00 07.
  const int lLength = int(aComment.size()) + 2;
  return QByteArray("\xFF\xD8\xFF\xFE", 4) + char(lLength >> 8) + char(lLength & 0xFF) + aComment
         + QByteArray("\xFF\xD9", 2);
}

} // namespace

TEST(ImageInfoSortKeysTest, ExifDatesSortWithMissingFieldsFirst)
{
  // The names are deliberately not in the order of their dates, so that the sorted list differs
  // from the order of adding.
  const QStringList lNames = {"2009-04-11-03-01-38-sep-2009-04-11-03-01-38a.jpg",
                              "2004-01-11-22-45-15-sep-2004-01-11-22-45-15a.jpg",
                              "2007-05-02-17-02-21-sep-2007-05-02-17-02-21a.jpg"};
  if (!QFile::exists(QDir(kSamples).filePath(lNames[0])))
    GTEST_SKIP() << "the goexif sample files are not installed";
  TTempFolder lFolder;
  TImageInfoList lList;
  lList.SetSourceFolder(lFolder.Path());
  for (const QString &n : lNames) {
    ASSERT_TRUE(QFile::copy(QDir(kSamples).filePath(n), lFolder.File(n)));
    AddRecord(lList, n);
  }
  lFolder.Write("plain.jpg", "no picture");
  AddRecord(lList, "plain.jpg");

  // The field name has to be set before loading, because it tells the loader what to read. The
  // loader then works out from it that the keys are dates.
  lList.SourceFolderInfo.ImageSort = {istEXIF, false, "DateTimeOriginal"};
  LoadExifSortingData(lList);
  EXPECT_EQ(lList.ExifSortType, estDateTime);
  // Has to stand before Sort: until then index 3 is still the plain file, added last.
  EXPECT_EQ(lList[3]->SortDateTime, 0) << "missing";
  lList.Sort();
  EXPECT_EQ(FileNames(lList), (QStringList{"plain.jpg", lNames[1], lNames[2], lNames[0]}));
}

TEST(ImageInfoSortKeysTest, JpegCommentsAndIptcFieldsAsTexts)
{
  TTempFolder lFolder;
  lFolder.Write("a.jpg", JpegWithComment("zebra"));
  lFolder.Write("b.jpg", JpegWithComment("Apple"));
  lFolder.Write("c.jpg", QByteArray("\xFF\xD8\xFF", 3)); // cut short
  lFolder.Write("d.png", "not a jpeg");
  TImageInfoList lList;
  lList.SetSourceFolder(lFolder.Path());
  for (const char *n : {"a.jpg", "b.jpg", "c.jpg", "d.png"})
    AddRecord(lList, n);
  // A wrong type is set on purpose, to show that the loader replaces it with the one for texts.
  lList.ExifSortType = estFloat;
  LoadJPEGCommentSortingData(lList);
  EXPECT_EQ(lList.ExifSortType, estString);
  EXPECT_EQ(lList[0]->SortString, "zebra");
  lList.SourceFolderInfo.ImageSort.SortType = istJPEGComment;
  lList.Sort();
  // The two files without a readable comment have empty keys and come first, then "Apple" before
  // "zebra".
  EXPECT_EQ(FileNames(lList), (QStringList{"c.jpg", "d.png", "b.jpg", "a.jpg"}));

  // None of these files has IPTC data, so the comment texts loaded above have to be cleared and
  // not left standing.
  lList.SourceFolderInfo.ImageSort.FieldName = "Caption";
  LoadIPTCSortingData(lList);
  for (int i = 0; i < lList.Count(); ++i) {
    EXPECT_EQ(lList[i]->SortString, "");
    EXPECT_EQ(lList[i]->SortInteger, -2147483647);
  }
}

TEST(ImageInfoSortKeysTest, CustomOrderComesFromTheDatabaseService)
{
  // Is not passed to the list or the loader, yet its order is used below, so it has to exist
  // before the first load.
  TTestImageServices lServices;
  TImageInfoList lList;
  lList.SetSourceFolder("/pictures");
  // The 5 stands for a key left from an earlier sort. With no stored order the loader has to reset
  // it.
  for (const char *n : {"a.jpg", "b.jpg", "c.jpg"})
    AddRecord(lList, n)->SortInteger = 5;
  LoadCustomSortingData(lList);
  EXPECT_EQ(lList[0]->SortInteger, NoSortInteger);

  // The order is stored by full path, the source folder plus the name. a.jpg is not in it and ends
  // up behind the pictures with a place: 0, 1, then none.
  lServices.Order = {{"/pictures/c.jpg", 0}, {"/pictures/b.jpg", 1}};
  LoadCustomSortingData(lList);
  lList.SourceFolderInfo.ImageSort.SortType = istCustom;
  lList.Sort();
  EXPECT_EQ(FileNames(lList), (QStringList{"c.jpg", "b.jpg", "a.jpg"}));
}
