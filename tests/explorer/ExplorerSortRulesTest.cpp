// The sort and check-mark rules of the explorer, apart from its window.

#include "database/DBCustomFields.h"
#include "explorer/ExplorerSelectionRules.h"
#include "explorer/ExplorerSortCommands.h"

#include <gtest/gtest.h>

namespace {

// Runs the explorer's sorting and selection rules as plain function calls, with no window or
// database. Most tests hold a table of rows, each with the input of a rule and the answer
// expected, and one loop that calls the rule per row and prints the row's input when it fails.
// Sort() builds the sort state a row starts from, and MetadataColumns() the list of extra columns.
// Column numbers in the rows rest on the order of that list, so a change there shifts the expected
// numbers in two tests.
TImageSortInfo Sort(TImagesSortType aType, bool aReversed = false, const char *aField = "")
{
  TImageSortInfo s;
  s.SortType = aType;
  s.Reversed = aReversed;
  s.FieldName = QLatin1String(aField);
  return s;
}

// The order of the calls is the order of the columns: ExposureTime becomes gcFirstMetadata and
// Keywords gcFirstMetadata + 1. The type counts as well as the name, so IPTC "ExposureTime"
// matches neither entry.
TCustomDBFieldList MetadataColumns()
{
  TCustomDBFieldList l;
  l.AddField(QStringLiteral("ExposureTime"), dbftExif);
  l.AddField(QStringLiteral("Keywords"), dbftIPTC);
  return l;
}

} // namespace

TEST(ExplorerSortRules, OnlyAHeaderClickOnTheSortedColumnTurnsTheDirection)
{
  const struct {
    TImageSortInfo Current;
    TImagesSortType Type;
    const char *Field;
    bool Header, Reversed;
  } kCases[] = {
      {Sort(istDate), istName, "", true, false},           // another column: forward
      {Sort(istName), istName, "", true, true},            // the same column: turned
      {Sort(istName, true), istName, "", true, false},     // and back
      {Sort(istName, true), istName, "", false, false},    // a menu command: forward
      {Sort(istCustom, true), istCustom, "", true, false}, // custom: always forward
      {Sort(istEXIF, false, "FNumber"), istEXIF, "FNumber", true, true},
      {Sort(istEXIF, false, "FNumber"), istEXIF, "ExposureTime", true, false}, // another field
      {Sort(istIPTC, false, "Keywords"), istEXIF, "Keywords", true, false},
  };
  // A column is the same one only if type and field both agree. The last row shows it: Keywords
  // sorted as IPTC, then clicked as EXIF, has the same name but starts forward again.
  for (const auto &c : kCases)
    EXPECT_EQ(ImageSortReversedAfter(c.Current, c.Type, QLatin1String(c.Field), c.Header), c.Reversed)
        << c.Current.SortType << "->" << c.Type << " " << c.Field << " header " << c.Header;
}

TEST(ExplorerSortRules, LabelsAndMarkedColumns)
{
  const TCustomDBFieldList lColumns = MetadataColumns();
  const struct {
    TImageSortInfo Sort;
    const char *Label;
    // -1 stands for no marked column. A sort gets it when the grid has no column for it, as with
    // FNumber, which MetadataColumns() does not list.
    int Column;
  } kCases[] = {
      {Sort(istName), "by Name", gcName},
      {Sort(istDate), "by Date", gcModified},
      {Sort(istType), "by Type", gcFileType},
      {Sort(istSelected), "by Selected", -1},
      {Sort(istJPEGComment), "by JPEG Comment", gcJPEGComment},
      {Sort(istCustom), "Custom", -1},
      {Sort(istEXIF, false, "ExposureTime"), "by Exif->ExposureTime", gcFirstMetadata},
      {Sort(istEXIF, false, "FNumber"), "by Exif->FNumber", -1},
      {Sort(istIPTC, false, "Keywords"), "by IPTC->Keywords", gcFirstMetadata + 1},
      {Sort(istIPTC, false, "ExposureTime"), "by IPTC->ExposureTime", -1},
      {Sort(istWeDoNotUseThisOne), "", -1},
      {Sort(static_cast<TImagesSortType>(99)), "", -1},
  };
  for (const auto &c : kCases) {
    EXPECT_EQ(ImageSortLabel(c.Sort), QLatin1String(c.Label)) << c.Label;
    EXPECT_EQ(SortGridColumn(c.Sort, lColumns), c.Column) << c.Label;
  }
  EXPECT_EQ(ImageSortCommands().size(), 16u) << "every type but the unused one has a command";
  EXPECT_EQ(FindFolderSortCommand(fstFolderTitle)->Caption, std::string("by Folder Title"));
  // A folder sort value outside the table gives a null pointer, not a default command, so a caller
  // with a stored value has to test the result first.
  EXPECT_EQ(FindFolderSortCommand(static_cast<TFoldersSortType>(9)), nullptr);
}

TEST(ExplorerSortRules, HeaderClicksSortPicturesAndSomeAlsoFolders)
{
  const TCustomDBFieldList lColumns = MetadataColumns();
  const struct {
    int Column;
    // When this is false the rest of the row is filler. With two metadata columns, gcFirstMetadata
    // + 2 is one past the last and so not sortable.
    bool Sortable;
    TImagesSortType Images;
    const char *Field;
    bool Folders;
    TFoldersSortType FolderSort;
  } kCases[] = {
      {gcName, true, istName, "", true, fstName},
      {gcModified, true, istDate, "", true, fstDate},
      {gcSize, true, istSize, "", false, fstName},
      {gcImageAge, true, istImageAge, "", false, fstName},
      {gcPixels, true, istPixels, "", false, fstName},
      {gcJPEGComment, true, istJPEGComment, "JPEGComment", false, fstName},
      {gcFolderTitle, false, istName, "", false, fstName},
      {gcFileNumber, false, istName, "", false, fstName},
      {gcFirstMetadata, true, istEXIF, "ExposureTime", false, fstName},
      {gcFirstMetadata + 1, true, istIPTC, "Keywords", false, fstName},
      {gcFirstMetadata + 2, false, istName, "", false, fstName},
      {-1, false, istName, "", false, fstName},
  };
  for (const auto &c : kCases) {
    const THeaderSort h = HeaderClickSort(c.Column, lColumns);
    EXPECT_EQ(h.Sortable, c.Sortable) << c.Column;
    if (!c.Sortable)
      continue;
    EXPECT_EQ(h.ImageSort, c.Images) << c.Column;
    EXPECT_EQ(h.FieldName, QLatin1String(c.Field)) << c.Column;
    EXPECT_EQ(h.SortFolders, c.Folders) << c.Column;
    // FolderSort has a meaning only together with SortFolders; the fstName in the other rows is a
    // placeholder that is not compared.
    if (c.Folders) {
      EXPECT_EQ(h.FolderSort, c.FolderSort) << c.Column;
    }
  }
}

TEST(ExplorerSelectionRules, CheckTypesAndTheOrderOfItems)
{
  EXPECT_TRUE(NewCheckState(ctCheck, false));
  EXPECT_TRUE(NewCheckState(ctCheck, true));
  EXPECT_FALSE(NewCheckState(ctUncheck, true));
  EXPECT_TRUE(NewCheckState(ctInvert, false));
  EXPECT_FALSE(NewCheckState(ctInvert, true));

  const struct {
    TItemOrder A, B;
    bool Before;
  } kCases[] = {
      {{true, 5}, {false, 0}, true},                                    // a folder before any file
      {{false, 0}, {true, 5}, false},   {{false, 1}, {false, 2}, true}, // files by the model's order
      {{false, 2}, {false, 1}, false},  {{true, 0}, {true, 3}, true},   // folders too
      {{false, 2}, {false, -1}, true},                                  // one the order lacks comes last
      {{false, -1}, {false, 2}, false}, {{false, -1}, {false, -1}, false},
  };
  // Two items the order lacks come before neither of each other. A sort needs that of its
  // comparison: if both calls said true, the order would contradict itself.
  for (const auto &c : kCases)
    EXPECT_EQ(ItemComesBefore(c.A, c.B), c.Before)
        << c.A.IsFolder << c.A.Position << " " << c.B.IsFolder << c.B.Position;
}
