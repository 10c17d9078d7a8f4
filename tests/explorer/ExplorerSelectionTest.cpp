// Focus, selection, the lists other windows take and the moves, on a
// folder with two subfolders and three pictures.

#include "ExplorerWindowFixture.h"

#include <QFileInfo>
#include <QLabel>

namespace {

// The fixture's tests address items by their index in the view, where folders come before
// pictures.
class ExplorerSelection : public ExplorerWindow {
protected:
  // Items: "a", "b" (folders), p000.jpg, p001.jpg, p002.jpg.
  TFormImageExplorer &OpenMixed()
  {
    const QString lFolder = Folder(QStringLiteral("mixed"), 3);
    Folder(QStringLiteral("mixed/a"), 0);
    Folder(QStringLiteral("mixed/b"), 0);
    TFormImageExplorer &e = Open();
    Show(lFolder);
    e.SetShowSubFolders(true);
    // Two folders and three pictures. An ASSERT would not compile here, since the function returns
    // a value.
    EXPECT_EQ(e.GetItemsCount(), 5);
    return e;
  }
  // Exactly the items at these indexes are selected, the last one focused.
  int FocusedIndex() const
  {
    // Gives -1 when nothing has the focus, so a comparison with a real index fails instead of
    // dereferencing null.
    const TThumbItem *lItem = fExplorer->ThumbView->FocusedItem();
    return lItem ? lItem->Index() : -1;
  }
  // Turns a view index into the item's ID. There is no bounds check, so the index must be below
  // the item count.
  int32_t ID(int aIndex) const { return fExplorer->ThumbView->Items()[aIndex]->ID; }
};

TEST_F(ExplorerSelection, ListsFollowTheSelectionInDisplayOrder)
{
  TFormImageExplorer &e = OpenMixed();
  const QString lFolder = e.CurrentFolder().FullName + QLatin1Char('/');
  // Selected out of order on purpose: the IDs and names below must still come back as 2 before 3.
  Select({3, 0, 2});
  EXPECT_EQ(e.GetSelectedImagesIDs(), QList<int32_t>({ID(2), ID(3)})) << "two pictures and a folder: two IDs";
  EXPECT_EQ(e.GetSelectedCount(), 3);
  EXPECT_TRUE(e.ItemSelected());
  EXPECT_TRUE(e.AnyFilesSelected());
  // Items 1 and 4 are unselected, and the later one is reported.
  EXPECT_EQ(e.GetLastUnselectedID(), ID(4));
  const struct {
    bool Full, SelectedOnly, Folders;
    QStringList Expected;
  } kCases[] = {
      {false, true, true, {"a", "p000.jpg", "p001.jpg"}},
      {false, true, false, {"p000.jpg", "p001.jpg"}},
      {true, true, false, {lFolder + "p000.jpg", lFolder + "p001.jpg"}},
      {false, false, false, {"p000.jpg", "p001.jpg", "p002.jpg"}},
      {true,
       false,
       true,
       {lFolder + "a", lFolder + "b", lFolder + "p000.jpg", lFolder + "p001.jpg", lFolder + "p002.jpg"}},
  };
  for (const auto &c : kCases) {
    // The list starts with an entry that must be gone afterwards, which proves that GetFileList
    // replaces the contents and does not append.
    QStringList lList{QStringLiteral("stale")};
    e.GetFileList(lList, c.Full, c.SelectedOnly, c.Folders);
    EXPECT_EQ(lList, c.Expected) << c.Full << c.SelectedOnly << c.Folders;
  }
  QStringList lSelected;
  e.GetSelectedFileList(lSelected, false, false);
  EXPECT_EQ(lSelected, QStringList({"p000.jpg", "p001.jpg"}));

  Select({0});
  EXPECT_TRUE(e.FolderFocused());
  EXPECT_FALSE(e.ImageFocused());
  EXPECT_FALSE(e.AnyFilesSelected());
  EXPECT_TRUE(e.GetSelectedImagesIDs().isEmpty());
  e.ThumbView->SelectAll();
  EXPECT_EQ(e.GetLastUnselectedID(), -1) << "all selected";
}

TEST_F(ExplorerSelection, SelectImageFindsTheFileAndMakesItCurrent)
{
  TFormImageExplorer &e = OpenMixed();
  const QString lFolder = e.CurrentFolder().FullName + QLatin1Char('/');
  // Both folders are selected first, so the count of 1 below shows that SelectImage drops the old
  // selection.
  Select({0, 1});
  EXPECT_TRUE(e.SelectImage(lFolder + QStringLiteral("p001.jpg")));
  EXPECT_EQ(e.GetSelectedCount(), 1);
  EXPECT_EQ(e.GetFocusedFileName(), lFolder + QStringLiteral("p001.jpg"));
  EXPECT_EQ(DataModIE->MemImageInfo.ID, ID(3));
  EXPECT_EQ(e.StatusItems[TFormImageExplorer::siName]->text(), QStringLiteral("p001.jpg"));
  // The flag must be down again once the selection is done.
  EXPECT_FALSE(e.SettingGUI);
  EXPECT_TRUE(e.SelectImage(lFolder + QStringLiteral("p001.jpg"))) << "already the only selection";
  EXPECT_FALSE(e.SelectImage(lFolder + QStringLiteral("P001.JPG"))) << "names compare exactly";
  EXPECT_FALSE(e.SelectImage(lFolder + QStringLiteral("missing.jpg")));
  EXPECT_EQ(FocusedIndex(), 3) << "a miss leaves the selection";
  e.SelectGridItemByID(ID(4));
  EXPECT_EQ(FocusedIndex(), 4);
  // An ID that matches no item leaves the focus where it was.
  e.SelectGridItemByID(-1);
  EXPECT_EQ(FocusedIndex(), 4);
}

TEST_F(ExplorerSelection, MovesStopAtTheEndsAndStepOverFolders)
{
  TFormImageExplorer &e = OpenMixed();
  Select({4});
  EXPECT_TRUE(e.SelectedEOF());
  EXPECT_FALSE(e.SelectNextImage()) << "on the last item";
  EXPECT_EQ(FocusedIndex(), 4);
  e.SelectNext();
  EXPECT_EQ(FocusedIndex(), 4);

  Select({2});
  // A false result does not mean that nothing moved. The search steps from 2 over folder 1 to
  // folder 0, finds no picture and leaves the focus there.
  EXPECT_FALSE(e.SelectPreviousImage()) << "only folders before the first picture";
  EXPECT_EQ(FocusedIndex(), 0) << "it ends on the first folder";
  EXPECT_EQ(e.SelectedImageFileName(), QString()) << "a folder is no picture";
  EXPECT_EQ(e.GetSelectedCount(), 1);
  EXPECT_TRUE(e.SelectedBOF());

  // From folder 0 the move passes over folder 1 and lands on the first picture, 2.
  EXPECT_TRUE(e.SelectNextImage());
  EXPECT_EQ(FocusedIndex(), 2);
  EXPECT_EQ(DataModIE->MemImageInfo.ID, ID(2)) << "the picture reached is the current record";
  // Asked through the interface type, the answer must be the full name of the focused file.
  EXPECT_EQ(static_cast<TFormImageExplorerIntf &>(e).SelectedImageFileName(), e.GetFocusedFileName());
  EXPECT_TRUE(e.SelectLastImage());
  EXPECT_EQ(FocusedIndex(), 4);
  EXPECT_FALSE(e.SelectLastImage()) << "already there";

  // Item 1 is a folder but not the first item, so SelectFirstImage can move on to picture 2. From
  // item 0, further down, it returns false and stays on the folder, so callers cannot take false
  // to mean that a picture is already focused.
  Select({1});
  EXPECT_TRUE(e.SelectFirstImage()) << "from a folder past the first item";
  EXPECT_EQ(FocusedIndex(), 2);
  e.SelectFirst();
  EXPECT_EQ(FocusedIndex(), 0);
  EXPECT_FALSE(e.SelectFirstImage()) << "at the first item nothing moves";
  e.SelectLast();
  EXPECT_EQ(FocusedIndex(), 4);
  // Unlike the image moves, this steps by one item whatever its kind.
  e.SelectPrevious();
  EXPECT_EQ(FocusedIndex(), 3);
}

} // namespace
