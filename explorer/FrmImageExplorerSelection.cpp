// Focus and selection of the view shown, the lists other windows take from
// it, and moving the selection.

#include "explorer/FrmImageExplorer.h"

#include "core/twshared/TwFlagGuard.h"
#include "database/DataModIE.h"
#include "explorer/GridModel.h"
#include "imaging/twImageViewer/twThumbView.h"

#include <QItemSelectionModel>
#include <QTreeView>

// ---- focus and selection

int32_t TFormImageExplorer::GetFocusedIDFromGUI() const
{
  return FocusedItemID();
}

QString TFormImageExplorer::GetFocusedFileName() const
{
  if (GridShown())
    return GridFocusedRow() >= 0 ? GridModel->FullFileName(GridFocusedRow()) : QString();
  const TThumbItem *lItem = ThumbView->FocusedItem();
  return lItem ? lItem->FullFileName() : QString();
}

bool TFormImageExplorer::FolderFocused() const
{
  if (GridShown())
    return GridFocusedRow() >= 0 && !GridModel->Row(GridFocusedRow()).IsFile;
  const TThumbItem *lItem = ThumbView->FocusedItem();
  return lItem && lItem->IsFolder;
}

bool TFormImageExplorer::ImageFocused() const
{
  if (GridShown()) {
    const int lRow = GridFocusedRow();
    if (lRow < 0 || !GridModel->Row(lRow).IsFile || !DataModIE)
      return false;
    DataModIE->LoadMemImageInfo(GridModel->Row(lRow).ID, false);
    return DataModIE->MemImageInfo.IsImage;
  }
  const TThumbItem *lItem = ThumbView->Selected();
  return lItem && !lItem->IsFolder && lItem->IsImage;
}

bool TFormImageExplorer::ItemSelected() const
{
  if (GridShown())
    return Grid->selectionModel()->hasSelection();
  return ThumbView->SelectedCount() > 0;
}

bool TFormImageExplorer::AnyFilesSelected() const
{
  if (GridShown())
    return !GetSelectedImagesIDs().isEmpty();
  return ThumbView->SelectedImagesCount() > 0;
}

int TFormImageExplorer::GetItemsCount() const
{
  if (GridShown())
    return GridModel->FirstHiddenRow();
  return ThumbView->Items().Count();
}

int TFormImageExplorer::GetSelectedCount() const
{
  if (GridShown())
    return int(GridSelectedRows().size());
  return ThumbView->SelectedCount();
}

void TFormImageExplorer::DBLocateFocusedItem()
{
  if (GridShown()) {
    const int lRow = GridFocusedRow();
    if (lRow < 0 || !DataModIE)
      return;
    const TGridData &r = GridModel->Row(lRow);
    if (r.IsFile)
      DataModIE->LoadMemImageInfo(r.ID, false);
    else
      DataModIE->LoadMemFolderInfo(r.ID, false);
    return;
  }
  const TThumbItem *lItem = ThumbView->FocusedItem();
  if (!lItem || !DataModIE)
    return;
  if (lItem->IsFolder)
    DataModIE->LoadMemFolderInfo(lItem->ID, false);
  else
    DataModIE->LoadMemImageInfo(lItem->ID, false);
}

// ---- lists, in display order

void TFormImageExplorer::GetFileList(QStringList &aList, bool aFullFileNames, bool aSelectedOnly, bool aIncludeFolders)
{
  aList.clear();
  if (GridShown()) {
    const QList<int> lSelected = GridSelectedRows();
    for (int r = 0; r < GridModel->FirstHiddenRow(); ++r) {
      const TGridData &d = GridModel->Row(r);
      if ((!aSelectedOnly || lSelected.contains(r)) && (aIncludeFolders || d.IsFile))
        aList << (aFullFileNames ? GridModel->FullFileName(r) : d.FileName);
    }
    return;
  }
  const TThumbItems &lItems = ThumbView->Items();
  for (int i = 0; i < lItems.Count(); ++i) {
    const TThumbItem *lItem = lItems[i];
    if ((!aSelectedOnly || lItem->Selected()) && (aIncludeFolders || !lItem->IsFolder))
      aList << (aFullFileNames ? lItem->FullFileName() : lItem->Caption());
  }
}

void TFormImageExplorer::GetCheckedFileList(QStringList &aList, bool aFullFileNames)
{
  aList.clear();
  if (GridShown()) {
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
  if (GridShown()) {
    for (int lRow : GridSelectedRows()) {
      const TGridData &d = GridModel->Row(lRow);
      if (d.IsFile && DataModIE && DataModIE->LoadMemImageInfo(d.ID, false) && DataModIE->MemImageInfo.IsImage)
        r << d.ID;
    }
    return r;
  }
  const TThumbItems &lItems = ThumbView->Items();
  for (int i = 0; i < lItems.Count(); ++i)
    if (lItems[i]->Selected() && !lItems[i]->IsFolder && lItems[i]->IsImage)
      r << lItems[i]->ID;
  return r;
}

int TFormImageExplorer::GetLastUnselectedID() const
{
  if (GridShown()) {
    const QList<int> lSelected = GridSelectedRows();
    for (int r = GridModel->FirstHiddenRow() - 1; r >= 0; --r)
      if (!lSelected.contains(r))
        return GridModel->Row(r).ID;
    return -1;
  }
  const TThumbItems &lItems = ThumbView->Items();
  for (int i = lItems.Count() - 1; i >= 0; --i)
    if (!lItems[i]->Selected())
      return lItems[i]->ID;
  return -1;
}

// ---- selecting one item

void TFormImageExplorer::SelectGridItemByID(int32_t aID)
{
  SelectItemByID(aID);
}

bool TFormImageExplorer::SelectImage(const QString &aFullFileName)
{
  if (GridShown()) {
    if (GetSelectedCount() == 1 && GetFocusedFileName() == aFullFileName)
      return true;
    int lFound = -1;
    for (int r = 0; r < GridModel->FirstHiddenRow() && lFound < 0; ++r)
      if (GridModel->FullFileName(r) == aFullFileName)
        lFound = r;
    {
      TFlagGuard lSetting(SettingGUI);
      GridSelectRow(lFound);
    }
    DBLocateFocusedItem();
    SelectNewItem();
    return lFound >= 0;
  }
  TThumbItem *lSelected = ThumbView->Selected();
  if (ThumbView->SelectedCount() == 1 && lSelected && lSelected->FullFileName() == aFullFileName)
    return true;
  bool lFound = false;
  {
    TFlagGuard lSetting(SettingGUI);
    if (TThumbItem *lItem = ThumbView->FindItem(aFullFileName, lSelected ? lSelected->Index() : -1)) {
      ThumbView->SelectThumbs(lItem->Index(), Qt::NoModifier);
      lFound = true;
    }
  }
  DBLocateFocusedItem();
  SelectNewItem();
  return lFound;
}

// ---- moves

bool TFormImageExplorer::SelectedBOF() const
{
  if (GridShown())
    return GridFocusedRow() < 0 || GridStep(GridFocusedRow(), -1) < 0;
  const TThumbItem *lItem = ThumbView->FocusedItem();
  return !lItem || lItem->Index() == 0;
}

bool TFormImageExplorer::SelectedEOF() const
{
  if (GridShown())
    return GridFocusedRow() < 0 || GridStep(GridFocusedRow(), 1) < 0;
  const TThumbItem *lItem = ThumbView->FocusedItem();
  return !lItem || lItem->Index() == ThumbView->Items().Count() - 1;
}

void TFormImageExplorer::SelectFirst()
{
  if (GridShown())
    GridSelectRow(GridStep(-1, 1));
  else {
    if (!SelectedBOF())
      ThumbView->SelectFirst();
  }
}

void TFormImageExplorer::SelectLast()
{
  if (GridShown())
    GridSelectRow(GridStep(GridModel->FirstHiddenRow(), -1));
  else {
    if (!SelectedEOF())
      ThumbView->SelectLast();
  }
}

void TFormImageExplorer::SelectNext()
{
  if (GridShown())
    GridSelectRow(GridStep(GridFocusedRow(), 1));
  else {
    if (!SelectedEOF())
      ThumbView->SelectNext();
  }
}

void TFormImageExplorer::SelectPrevious()
{
  if (GridShown())
    GridSelectRow(GridStep(GridFocusedRow(), -1));
  else {
    if (!SelectedBOF())
      ThumbView->SelectPrevious();
  }
}

void TFormImageExplorer::SelectUp()
{
  if (GridShown())
    GridSelectRow(GridStep(GridFocusedRow(), -1));
  else {
    ThumbView->SelectUp();
  }
}

void TFormImageExplorer::SelectDown()
{
  if (GridShown())
    GridSelectRow(GridStep(GridFocusedRow(), 1));
  else {
    ThumbView->SelectDown();
  }
}

// Steps until a picture is selected or the end is reached; the selection
// stays where the steps left it.
bool TFormImageExplorer::StepToImage(void (TFormImageExplorer::*aStep)(), bool (TFormImageExplorer::*aAtEnd)() const)
{
  while (!(this->*aAtEnd)()) {
    const int32_t lBefore = GetFocusedIDFromGUI();
    (this->*aStep)();
    if (ImageFocused()) {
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
  if (!ImageFocused())
    return QString();
  return GridShown() ? GetFocusedFileName() : ThumbView->Selected()->FullFileName();
}

bool TFormImageExplorer::SelectFirstImage()
{
  if (SelectedBOF())
    return false;
  SelectFirst();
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
