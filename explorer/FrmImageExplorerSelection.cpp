// Focus and selection of the view shown, the lists other windows take from
// it, and moving the selection.

#include "explorer/FrmImageExplorer.h"

#include "core/twshared/TwFlagGuard.h"
#include "database/DataModIE.h"
#include "imaging/twImageViewer/twThumbView.h"

// ---- focus and selection

int32_t TFormImageExplorer::GetFocusedIDFromGUI() const
{
  return FocusedItemID();
}

QString TFormImageExplorer::GetFocusedFileName() const
{
  const TThumbItem *lItem = ThumbView->FocusedItem();
  return lItem ? lItem->FullFileName() : QString();
}

bool TFormImageExplorer::FolderFocused() const
{
  const TThumbItem *lItem = ThumbView->FocusedItem();
  return lItem && lItem->IsFolder;
}

bool TFormImageExplorer::ImageFocused() const
{
  const TThumbItem *lItem = ThumbView->Selected();
  return lItem && !lItem->IsFolder && lItem->IsImage;
}

bool TFormImageExplorer::ItemSelected() const
{
  return ThumbView->SelectedCount() > 0;
}

bool TFormImageExplorer::AnyFilesSelected() const
{
  return ThumbView->SelectedImagesCount() > 0;
}

int TFormImageExplorer::GetItemsCount() const
{
  return ThumbView->Items().Count();
}

int TFormImageExplorer::GetSelectedCount() const
{
  return ThumbView->SelectedCount();
}

void TFormImageExplorer::DBLocateFocusedItem()
{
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
  const TThumbItems &lItems = ThumbView->Items();
  for (int i = 0; i < lItems.Count(); ++i)
    if (lItems[i]->Selected() && !lItems[i]->IsFolder && lItems[i]->IsImage)
      r << lItems[i]->ID;
  return r;
}

int TFormImageExplorer::GetLastUnselectedID() const
{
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
  const TThumbItem *lItem = ThumbView->FocusedItem();
  return !lItem || lItem->Index() == 0;
}

bool TFormImageExplorer::SelectedEOF() const
{
  const TThumbItem *lItem = ThumbView->FocusedItem();
  return !lItem || lItem->Index() == ThumbView->Items().Count() - 1;
}

void TFormImageExplorer::SelectFirst()
{
  if (!SelectedBOF())
    ThumbView->SelectFirst();
}

void TFormImageExplorer::SelectLast()
{
  if (!SelectedEOF())
    ThumbView->SelectLast();
}

void TFormImageExplorer::SelectNext()
{
  if (!SelectedEOF())
    ThumbView->SelectNext();
}

void TFormImageExplorer::SelectPrevious()
{
  if (!SelectedBOF())
    ThumbView->SelectPrevious();
}

void TFormImageExplorer::SelectUp()
{
  ThumbView->SelectUp();
}

void TFormImageExplorer::SelectDown()
{
  ThumbView->SelectDown();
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
  return ImageFocused() ? ThumbView->Selected()->FullFileName() : QString();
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
