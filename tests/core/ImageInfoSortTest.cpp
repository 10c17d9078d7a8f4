/*
 * Sorts small lists of image records by each kind of key in a table of cases and compares the
 * resulting file names. A case names its files, fills in the keys through Setup, and gives the
 * expected order; one test runs them all. The second test passes sort types that do not exist and
 * checks the error and the untouched list.
 */
#include "ImageInfoTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using TSetup = std::function<void(TKelnoImageInfo &, int)>;

struct TSortCase {
  const char *Name;
  TImagesSortType SortType;
  bool Reversed;
  QStringList Files;
  TSetup Setup; // gets each record and its index in Files
  QStringList Expected;
  // Last and with a default, so that cases that do not sort by metadata can leave it out.
  TExifSortType ExifSortType = estString;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<TSortCase> SortCases()
{
  const QStringList lTitled = {"c.jpg", "a.jpg", "b.jpg", "d.jpg"};
  // The titles A and b put b.jpg before c.jpg whatever their letter case; the untitled a.jpg and
  // d.jpg follow by name.
  const auto lTitles = [](TKelnoImageInfo &r, int i) { r.Title1 = QStringList{"b", "", "A", ""}[i]; };
  // The lowest number marks a missing field. x.jpg and u.jpg share 7 and stay in list order, where
  // a tie-break by name would swap them.
  const auto lExifInts = [](TKelnoImageInfo &r, int i) { r.SortInteger = QList<int>{7, -2147483647, 3, 7}[i]; };
  return {
      {"names ignore letter case", istName, false, {"b.jpg", "C.jpg", "a.jpg"}, {}, {"a.jpg", "b.jpg", "C.jpg"}},
      {"titled first, alphabetically", istTitle1, false, lTitled, lTitles, {"b.jpg", "c.jpg", "a.jpg", "d.jpg"}},
      {"reversal flips the tie-break too", istTitle1, true, lTitled, lTitles, {"d.jpg", "a.jpg", "c.jpg", "b.jpg"}},
      {"missing EXIF field first, equal keys keep their order",
       istEXIF,
       false,
       {"x.jpg", "w.jpg", "v.jpg", "u.jpg"},
       lExifInts,
       {"w.jpg", "v.jpg", "x.jpg", "u.jpg"},
       estInteger},
      {"a NaN key counts as missing",
       istEXIF,
       false,
       {"a.jpg", "b.jpg", "c.jpg", "d.jpg"},
       [](TKelnoImageInfo &r, int i) {
         // NaN compares false with everything and would break the ordering a sort relies on. Here
         // it ranks with -MaxDouble, so b.jpg and c.jpg tie and keep their order.
         r.SortFloat = QList<double>{5, kNaN, -MaxDouble, 1}[i];
       },
       {"b.jpg", "c.jpg", "d.jpg", "a.jpg"},
       estFloat},
      {"NaN dates count as missing",
       istIPTC,
       false,
       {"a.jpg", "b.jpg", "c.jpg"},
       [](TKelnoImageInfo &r, int i) {
         r.SortDateTime = QList<double>{40000.5, kNaN, 40000.25}[i];
       },
       {"b.jpg", "c.jpg", "a.jpg"},
       estDateTime},
      {"metadata texts by character code",
       istEXIF,
       false,
       {"1.jpg", "2.jpg", "3.jpg"},
       [](TKelnoImageInfo &r, int i) {
         // Letter case is ignored: fair comes before Fall because i precedes l, though a capital F
         // has the lower code. The accented letter has a higher code than f and goes last, not
         // beside e.
         r.SortString = QStringList{"\u00e9t\u00e9", "Fall", "fair"}[i];
       },
       {"3.jpg", "2.jpg", "1.jpg"}},
      {"extension, then the whole name",
       istType,
       false,
       {"b.png", "c.jpg", "a.png", "B.jpg"},
       {},
       {"B.jpg", "c.jpg", "a.png", "b.png"}},
      {"selected before unselected",
       istSelected,
       false,
       {"c.jpg", "b.jpg", "a.jpg"},
       [](TKelnoImageInfo &r, int i) { r.SetSelected(i != 1); },
       {"a.jpg", "c.jpg", "b.jpg"}},
      {"custom order, unordered last",
       istCustom,
       false,
       {"a.jpg", "b.jpg", "c.jpg"},
       [](TKelnoImageInfo &r, int i) {
         r.SortInteger = QList<int>{NoSortInteger, 2, 1}[i];
       },
       {"c.jpg", "b.jpg", "a.jpg"}},
      {"pixels with name tie-break",
       istPixels,
       false,
       {"b.jpg", "a.jpg", "c.jpg"},
       [](TKelnoImageInfo &r, int i) {
         // The products are 200, 200 and 50, so width and height may trade places without changing
         // the key.
         r.OrigWidth = QList<int>{20, 10, 5}[i];
         r.OrigHeight = QList<int>{10, 20, 10}[i];
       },
       {"c.jpg", "a.jpg", "b.jpg"}},
      {"youngest first",
       istImageAge,
       false,
       {"a.jpg", "b.jpg"},
       [](TKelnoImageInfo &r, int i) { r.ImageAge = i == 0 ? 3.0 : 0.5; },
       {"b.jpg", "a.jpg"}},
      {"dates to the millisecond, then name",
       istDate,
       false,
       {"b.jpg", "a.jpg", "c.jpg"},
       [](TKelnoImageInfo &r, int i) {
         // 1e-9 of a day is about 0.09 milliseconds, too little to count, so a.jpg and b.jpg tie
         // and the name decides.
         r.FileModified = 45000.0 + QList<double>{1e-9, 0, -1}[i];
       },
       {"c.jpg", "a.jpg", "b.jpg"}},
  };
}

} // namespace

TEST(ImageInfoSortTest, SortTable)
{
  for (const TSortCase &c : SortCases()) {
    SCOPED_TRACE(c.Name);
    TImageInfoList lList;
    for (int i = 0; i < c.Files.size(); ++i) {
      TKelnoImageInfo *r = AddRecord(lList, c.Files[i]);
      // Cases with empty braces for Setup hold an empty function, and calling that would throw.
      if (c.Setup)
        c.Setup(*r, i);
    }
    lList.SourceFolderInfo.ImageSort.SortType = c.SortType;
    lList.SourceFolderInfo.ImageSort.Reversed = c.Reversed;
    lList.ExifSortType = c.ExifSortType;
    lList.Sort();
    EXPECT_EQ(FileNames(lList), c.Expected);
  }
}

TEST(ImageInfoSortTest, UnknownSortTypesAreInternalErrorsAndLeaveTheListWhole)
{
  for (TImagesSortType t : {istWeDoNotUseThisOne, TImagesSortType(99)}) {
    TImageInfoList lList;
    AddRecord(lList, "b.jpg");
    lList.SourceFolderInfo.ImageSort.SortType = t;
    // With fewer than two records there is nothing to compare, so the sort type is not looked at.
    EXPECT_NO_THROW(lList.Sort()) << "one record is left alone";
    AddRecord(lList, "a.jpg");
    try {
      lList.Sort();
      ADD_FAILURE() << "no error for sort type " << t;
    } catch (const std::logic_error &e) {
      EXPECT_STREQ(e.what(), "Internal error: Unknown sort type in TImageInfoList.Sort");
    }
    // The error must come before any record is moved or lost.
    EXPECT_EQ(FileNames(lList), (QStringList{"b.jpg", "a.jpg"}));
  }
  TImageInfoList lList;
  AddRecord(lList, "b.jpg");
  AddRecord(lList, "a.jpg");
  lList.SourceFolderInfo.ImageSort.SortType = istIPTC;
  // The sort type itself is valid here; the unknown value is the metadata kind, which is reported
  // by a different message.
  lList.ExifSortType = TExifSortType(9);
  try {
    lList.Sort();
    ADD_FAILURE() << "no error for an unknown metadata kind";
  } catch (const std::logic_error &e) {
    EXPECT_STREQ(e.what(), "Internal error: Unknown sort type in ByExifOrIptc()");
  }
}
