// Focus and selection of the view shown, the lists other windows take from
// it, and moving the selection.

#include "explorer/FrmImageExplorer.h"

#include "core/twshared/TwFlagGuard.h"
#include "database/DataModIE.h"
#include "explorer/FrmImageExplorerItemViews.h"
#include "explorer/GridModel.h"
#include "imaging/twImageViewer/twThumbView.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTreeView>
#include <algorithm>
#include <numeric>

// ---- focus and selection

TExplorerItemView &TFormImageExplorer::ItemView() const
{
  // Asked anew at each call, so a switch between grid and thumbnails takes effect at once. An
  // index belongs to the view it came from and must not be used with the other.
  if (GridShown())
    return *fGridItems;
  return *fThumbItems;
}

int32_t TFormImageExplorer::GetFocusedIDFromGUI() const
{
  return FocusedItemID();
}

QString TFormImageExplorer::GetFocusedFileName() const
{
  return ItemView().Focused().FullFileName;
}

bool TFormImageExplorer::FolderFocused() const
{
  return ItemView().Focused().IsFolder;
}

bool TFormImageExplorer::ImageFocused() const
{
  return ItemView().Focused().IsImage;
}

bool TFormImageExplorer::ItemSelected() const
{
  return ItemView().SelectedCount() > 0;
}

bool TFormImageExplorer::AnyFilesSelected() const
{
  return ItemView().AnyPictureSelected();
}

int TFormImageExplorer::GetItemsCount() const
{
  return ItemView().Count();
}

int TFormImageExplorer::GetSelectedCount() const
{
  return ItemView().SelectedCount();
}

// Loads the focused item's record into DataModIE, as a folder or as an image. Without a focused
// item (ID below 0) nothing is loaded and the record loaded before stays current.
void TFormImageExplorer::DBLocateFocusedItem()
{
  const TExplorerItem lItem = ItemView().Focused();
  if (lItem.ID < 0 || !DataModIE)
    return;
  if (lItem.IsFolder)
    DataModIE->LoadMemFolderInfo(lItem.ID, false);
  else
    DataModIE->LoadMemImageInfo(lItem.ID, false);
}

// ---- lists, in display order

void TFormImageExplorer::GetFileList(QStringList &aList, bool aFullFileNames, bool aSelectedOnly, bool aIncludeFolders)
{
  aList.clear();
  const TExplorerItemView &v = ItemView();
  QList<int> lIndexes = v.SelectedIndexes();
  // Without aSelectedOnly the selected indexes are overwritten by all of them: with 2 of 5 items
  // selected the list becomes 0, 1, 2, 3, 4.
  if (!aSelectedOnly) {
    lIndexes.resize(v.Count());
    std::iota(lIndexes.begin(), lIndexes.end(), 0);
  }
  for (int i : lIndexes) {
    const TExplorerItem lItem = v.Item(i);
    if (aIncludeFolders || !lItem.IsFolder)
      aList << (aFullFileNames ? lItem.FullFileName : lItem.Name);
  }
}

void TFormImageExplorer::GetCheckedFileList(QStringList &aList, bool aFullFileNames)
{
  aList.clear();
  if (GridShown()) {
    // The rows from FolderRows() up to, but not including, FirstHiddenRow() leave out the folders
    // above and the hidden rows below, so no folder test is needed as in the thumbnail loop.
    for (int r = GridModel->FolderRows(); r < GridModel->FirstHiddenRow(); ++r)
      if (GridModel->data(GridModel->index(r, 0), Qt::CheckStateRole).toInt() == Qt::Checked)
        aList << (aFullFileNames ? GridModel->FullFileName(r) : GridModel->Row(r).FileName);
    return;
  }
  const TThumbItems &lItems = ThumbView->Items();
  for (int i = 0; i < lItems.Count(); ++i) {
    const TThumbItem *lItem = lItems[i];
    if (lItem->Checked() && !lItem->IsFolder)
      aList << (aFullFileNames ? lItem->FullFileName() : lItem->Caption());
  }
}

QList<int32_t> TFormImageExplorer::GetSelectedImagesIDs() const
{
  QList<int32_t> r;
  // Folders and files that are no pictures drop out here, so the result can be shorter than the
  // selection.
  for (const TExplorerItem &i : ItemView().SelectedItems())
    if (i.IsImage)
      r << i.ID;
  return r;
}

// Searches from the end: with five items and the last two selected it gives the ID at index 2. The
// result is -1 when all are selected or the view is empty.
int TFormImageExplorer::GetLastUnselectedID() const
{
  const TExplorerItemView &v = ItemView();
  for (int i = v.Count() - 1; i >= 0; --i)
    if (!v.IsSelected(i))
      return v.Item(i).ID;
  return -1;
}

// ---- selecting one item

void TFormImageExplorer::SelectGridItemByID(int32_t aID)
{
  SelectItemByID(aID);
}

bool TFormImageExplorer::SelectImage(const QString &aFullFileName)
{
  TExplorerItemView &v = ItemView();
  const int lFocused = v.FocusedIndex();
  // Nothing to do when the file is already focused and the only one selected; the record is not
  // loaded again.
  if (v.SelectedCount() == 1 && lFocused >= 0 && v.IsSelected(lFocused)
      && v.Item(lFocused).FullFileName == aFullFileName)
    return true;
  // The focused item is tried first, which saves the search through the view when it matches.
  int lFound = lFocused >= 0 && v.Item(lFocused).FullFileName == aFullFileName ? lFocused : -1;
  for (int i = 0; i < v.Count() && lFound < 0; ++i)
    if (v.Item(i).FullFileName == aFullFileName)
      lFound = i;
  {
    // The flag covers the selection change alone; the block ends before the record is loaded and
    // SelectNewItem() runs.
    TFlagGuard lSetting(SettingGUI);
    // Runs with -1 too when no item has this name. The steps below follow in both cases, and only
    // the result tells the caller.
    v.SelectOnly(lFound);
  }
  DBLocateFocusedItem();
  SelectNewItem();
  return lFound >= 0;
}

// ---- moves: the focus steps, and the item reached becomes the only selection

bool TFormImageExplorer::SelectedBOF() const
{
  // Also true without a focus (index -1), as is SelectedEOF(). The moves that ask these two first
  // then do nothing.
  return ItemView().FocusedIndex() <= 0;
}

bool TFormImageExplorer::SelectedEOF() const
{
  const TExplorerItemView &v = ItemView();
  return v.FocusedIndex() < 0 || v.FocusedIndex() >= v.Count() - 1;
}

void TFormImageExplorer::StepFocus(int aStep)
{
  TExplorerItemView &v = ItemView();
  // std::clamp needs its upper bound to be no less than the lower one, so an empty view must leave
  // before it.
  if (v.Count() == 0)
    return;
  const int lFrom = v.FocusedIndex();
  // A step past an end stops at that end: with 10 items in rows of 4, down from 7 aims at 11 and
  // reaches 9, up from 2 aims at -2 and reaches 0.
  const int lTo = std::clamp(lFrom + aStep, 0, v.Count() - 1);
  // Where the focus can't move, the selection is left as it is, even when several items are
  // selected.
  if (lFrom >= 0 && lTo != lFrom)
    v.SelectOnly(lTo);
}

void TFormImageExplorer::SelectFirst()
{
  if (!SelectedBOF())
    ItemView().SelectOnly(0);
}

void TFormImageExplorer::SelectLast()
{
  if (!SelectedEOF())
    ItemView().SelectOnly(ItemView().Count() - 1);
}

void TFormImageExplorer::SelectNext()
{
  if (!SelectedEOF())
    StepFocus(1);
}

void TFormImageExplorer::SelectPrevious()
{
  if (!SelectedBOF())
    StepFocus(-1);
}

void TFormImageExplorer::SelectUp()
{
  StepFocus(-ItemView().RowLength());
}

void TFormImageExplorer::SelectDown()
{
  StepFocus(ItemView().RowLength());
}

// Steps until a picture is selected or the end is reached; the selection
// stays where the steps left it.
bool TFormImageExplorer::StepToImage(void (TFormImageExplorer::*aStep)(), bool (TFormImageExplorer::*aAtEnd)() const)
{
  // The end is tested before each step, so the item focused at the start is never the answer, and
  // a start at the end gives false.
  while (!(this->*aAtEnd)()) {
    const int32_t lBefore = GetFocusedIDFromGUI();
    (this->*aStep)();
    if (ImageFocused()) {
      // Only success loads the record; after a false result DataModIE still holds what it held
      // before the steps.
      DBLocateFocusedItem();
      return true;
    }
    if (GetFocusedIDFromGUI() == lBefore)
      break; // the view could not move
  }
  return false;
}

bool TFormImageExplorer::SelectNextImage()
{
  return StepToImage(&TFormImageExplorer::SelectNext, &TFormImageExplorer::SelectedEOF);
}

bool TFormImageExplorer::SelectPreviousImage()
{
  return StepToImage(&TFormImageExplorer::SelectPrevious, &TFormImageExplorer::SelectedBOF);
}

QString TFormImageExplorer::SelectedImageFileName() const
{
  const TExplorerItem lItem = ItemView().Focused();
  return lItem.IsImage ? lItem.FullFileName : QString();
}

bool TFormImageExplorer::SelectFirstImage()
{
  // False also when the first item has the focus already: true means that the focus moved and now
  // stands on a picture.
  if (SelectedBOF())
    return false;
  SelectFirst();
  // When folders come first, SelectNextImage() goes on from here and loads the record itself.
  if (!ImageFocused())
    return SelectNextImage();
  DBLocateFocusedItem();
  return true;
}

bool TFormImageExplorer::SelectLastImage()
{
  if (SelectedEOF())
    return false;
  SelectLast();
  if (!ImageFocused())
    return SelectPreviousImage();
  DBLocateFocusedItem();
  return true;
}

// A key that moves the focus onto an item selects it, also when the focus
// is there already (Home on the first item after a click on empty space):
// the focused item is selected before the view moves.
void TFormImageExplorer::MoveKeySelectsFocused(const QKeyEvent *aEvent)
{
  // The order matters: Left and Right come last so that a count of 6 cuts them off for the grid.
  static constexpr int kMoves[] = {Qt::Key_Home,   Qt::Key_End,      Qt::Key_Up,   Qt::Key_Down,
                                   Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Left, Qt::Key_Right};
  // Left and Right scroll the grid sideways.
  const int lMoves = GridShown() ? 6 : 8;
  // Arrow keys of the number pad carry KeypadModifier and count as plain keys; with Shift, Ctrl or
  // Alt the selection is left to the view.
  if (!FileViewHasFocus() || (aEvent->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier
      || std::find(kMoves, kMoves + lMoves, aEvent->key()) == kMoves + lMoves)
    return;
  TExplorerItemView &v = ItemView();
  const int lFocused = v.FocusedIndex();
  if (lFocused >= 0 && !v.IsSelected(lFocused))
    v.SelectOnly(lFocused);
}
