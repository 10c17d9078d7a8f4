// Subcategories: which subfolders count, the picture that stands for each,
// and their order.

#include "generator/Categories.h"
#include "GeneratorTestUtil.h"
#include "core/Globals.h"
#include "core/ImageInfoList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/time.h>
#include <utime.h>

namespace {

// Tests the search for subcategory folders, the picture chosen to stand for a folder, and the
// sorting of the resulting list. The tests build real folders under the fixture's source folder,
// set the global Settings and the sort fields of Images, then read the outcome from the global
// Categories list. Found runs a new search and returns names in a fixed order, while Sorted only
// reads the list as it stands, so a sort test must fill and sort the list first.
class CategoriesTest : public GeneratorFixture {
protected:
  QStringList Found(bool aMultiFolder = false)
  {
    // The list is global and one test searches several times, so entries of an earlier search must
    // not count in the next.
    Categories->ClearAll();
    FindSubCategories(fSource, aMultiFolder, false);
    QStringList l;
    for (int i = 0; i < Categories->Count(); ++i)
      l << Categories->Items(i)->FolderName;
    // Sorting here makes the comparison independent of the order in which the folders were found.
    l.sort();
    return l;
  }
  QStringList Sorted()
  {
    QStringList l;
    for (int i = 0; i < Categories->Count(); ++i)
      l << Categories->Items(i)->FolderName;
    return l;
  }
  void SetTime(const QString &aFolder, time_t aTime)
  {
    // Access and modification time are both set, in seconds.
    const struct utimbuf lTimes = {aTime, aTime};
    ASSERT_EQ(::utime(QFile::encodeName(aFolder).constData(), &lTimes), 0);
  }
};

TEST_F(CategoriesTest, OutputFoldersAreNoSubcategories)
{
  // "we" is a beginning of "web", and the two spellings of "thumbnails" differ only in case, so
  // near matches are tested along with exact ones.
  for (const char *n : {"web", "we", "2010", "thumbnails", "Thumbnails"})
    MakeFolder(QLatin1String(n));
  Settings.TargetFolderType = tftSubFolder;
  Settings.TargetSubFolder = QStringLiteral("web");
  EXPECT_EQ(Found(), QStringList({"2010", "Thumbnails", "thumbnails"})) << "we: the target text begins with it";

  Settings.TargetFolderType = tftSourceFolder;
  Settings.ThumbnailsLocationType = flSubfolder;
  Settings.ThumbnailsLocation = QStringLiteral("thumbnails");
  Settings.ImagesLocation = QStringLiteral("web");
  EXPECT_EQ(Found(), QStringList({"2010", "Thumbnails", "we"})) << "names compare exactly";

  // The folder names set above stay in Settings but exclude nothing with this target type, so all
  // five folders count.
  Settings.TargetFolderType = tftOther;
  EXPECT_EQ(Found().size(), 5);
}

TEST_F(CategoriesTest, PictureOfAFolderIsFoundDepthFirst)
{
  MakePicture(QStringLiteral("nested/deeper/inner.jpg"));
  MakeFolder(QStringLiteral("empty/sub"));
  // A link back up must not send the search round in circles.
  ASSERT_TRUE(QFile::link(fSource, fSource + QStringLiteral("/empty/sub/loop")));
  // The test creates no file of this name, so getting it back shows that the setting itself is
  // returned.
  Settings.NoImageFoundFullFilename = QStringLiteral("/placeholder/noimage.gif");
  EXPECT_EQ(FindFirstImageInFolder(fSource + QStringLiteral("/nested")),
            fSource + QStringLiteral("/nested/deeper/inner.jpg"));
  EXPECT_EQ(FindFirstImageInFolder(fSource + QStringLiteral("/empty")), QStringLiteral("/placeholder/noimage.gif"));
}

TEST_F(CategoriesTest, GetCategoriesInfoFillsAndSortsTheList)
{
  MakePicture(QStringLiteral("b/x.jpg"));
  MakePicture(QStringLiteral("A/y.jpg"));
  MakePicture(QStringLiteral("c/z.jpg"));
  // The times are set after the pictures are made, since adding a file to a folder updates the
  // folder's modification time. "b" and "A" get the same time to force a tie, and "c" an older
  // one.
  SetTime(fSource + QStringLiteral("/b"), 1000000);
  SetTime(fSource + QStringLiteral("/A"), 1000000);
  SetTime(fSource + QStringLiteral("/c"), 500000);
  Settings.TargetFolderType = tftOther;
  Images->SourceFolderInfo.FoldersSortType = fstName;
  Images->SourceFolderInfo.FoldersSortReversed = false;
  GetCategoriesInfo(fFolders);
  EXPECT_EQ(Sorted(), QStringList({"A", "b", "c"})) << "names without regard to case";
  EXPECT_EQ(Categories->Items(0)->FullFileName, fSource + QStringLiteral("/A/y.jpg"));
  EXPECT_EQ(Categories->Items(0)->FileName, QStringLiteral("y.jpg"));
  EXPECT_EQ(Categories->Items(0)->ImageCount, -1);
  EXPECT_FALSE(Categories->Items(0)->ThumbnailFileName().isEmpty());

  Images->SourceFolderInfo.FoldersSortType = fstDate;
  // Changing the sort fields does not reorder the list by itself; Sort applies them to the entries
  // already there.
  Categories->Sort();
  EXPECT_EQ(Sorted(), QStringList({"c", "A", "b"})) << "equal times by path";
  // Reversing mirrors the whole order, the tie included: "b" now comes before "A".
  Images->SourceFolderInfo.FoldersSortReversed = true;
  Categories->Sort();
  EXPECT_EQ(Sorted(), QStringList({"b", "A", "c"}));
}

} // namespace
