// Check marks: a checked picture or folder goes into the gallery. The view,
// the folder model and the image database change together, in one
// transaction per user action.

#include "explorer/FrmImageExplorer.h"

#include "core/DesignerServices.h"
#include "core/ImageInfoList.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/twshared/TwFlagGuard.h"
#include "core/twshared/TwUtils.h"
#include "core/twshared/TwWaitCursor.h"
#include "database/DataModIE.h"
#include "database/DataModule1.h"
#include "database/sqlcall/SQLiteCall.h"
#include "explorer/GridModel.h"
#include "imaging/twImageViewer/twThumbView.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QTreeView>
#include <optional>

bool TFormImageExplorer::StoreCheckMarks(const std::function<void()> &aStore)
{
  if (fCheckMarkBatch) {
    aStore(); // the outer batch commits or rolls back
    return true;
  }
  TFlagGuard lBatch(fCheckMarkBatch);
  QString lError;
  try {
    // The image database first: its commit is the one that can fail.
    std::optional<TSQLiteTransaction> lDB;
    if (DataModule1)
      lDB.emplace(*DataModule1->SQLiteDatabase);
    std::optional<TSQLiteTransaction> lModel;
    if (DataModIE)
      lModel.emplace(*DataModIE->SQLiteDatabase);
    aStore();
    if (lDB)
      lDB->Commit();
    if (lModel)
      lModel->Commit();
    PassCheckMarksToGallery();
    return true;
  } catch (const std::exception &e) {
    lError = QString::fromUtf8(e.what());
  }
  if (DataModIE)
    DataModIE->RereadCheckMarks();
  ShowStoredCheckMarks();
  PassCheckMarksToGallery();
  UpdateStatusbar();
  KelnoDialog(QStringLiteral("Unable to save the check marks; the stored marks are shown again.\n") + lError, mtError,
              MsgDlgButtons({mbOK}));
  return false;
}

// The gallery's pictures of the folder shown take the marks at once: the
// designer counts them, and would count the marks of its last read until F5.
void TFormImageExplorer::PassCheckMarksToGallery()
{
  if (!Images || !SameFolder(Images->SourceFolder(), fCurrentFolder.FullName))
    return;
  QStringList lShown, lChecked;
  GetFileList(lShown, false, false, false);
  GetCheckedFileList(lChecked, false);
  const QSet<QString> lShownSet(lShown.cbegin(), lShown.cend()), lCheckedSet(lChecked.cbegin(), lChecked.cend());
  for (int i = 0; i < Images->Count(); ++i) {
    TKelnoImageInfo *r = Images->Items(i);
    if (lShownSet.contains(r->FileName))
      r->SetSelected(lCheckedSet.contains(r->FileName));
  }
  if (FormKelnoMain)
    FormKelnoMain->UpdateStatusBar();
}

void TFormImageExplorer::ShowStoredCheckMarks()
{
  if (!DataModIE)
    return;
  const QSet<int32_t> lChecked = DataModIE->CheckedIDs();
  TFlagGuard lChecking(fCheckingImages);
  const TThumbItems &lItems = ThumbView->Items();
  for (int i = 0; i < lItems.Count(); ++i)
    lItems[i]->SetChecked(lChecked.contains(lItems[i]->ID));
}

void TFormImageExplorer::CheckSelectedGridRows(TCheckType aCheckType)
{
  for (int lRow : GridSelectedRows()) {
    const QModelIndex i = GridModel->index(lRow, 0);
    const bool lWas = GridModel->data(i, Qt::CheckStateRole).toInt() == Qt::Checked;
    const bool lChecked = NewCheckState(aCheckType, lWas);
    if (lChecked != lWas)
      SaveItemChecked(GridModel->Row(lRow).ID, GridModel->Row(lRow).IsFile, lChecked);
  }
  Grid->viewport()->update();
}

void TFormImageExplorer::SaveItemChecked(int32_t aID, bool aIsImage, bool aChecked)
{
  if (!DataModIE)
    return;
  if (aIsImage)
    DataModIE->SaveImageSelected(aID, aChecked);
  else
    DataModIE->SaveFolderSelected(aID, aChecked);
}

void TFormImageExplorer::CheckSelectedImages(TCheckType aCheckType)
{
  TFlagGuard lChecking(fCheckingImages);
  TWaitCursor lWait;
  StoreCheckMarks([&] {
    if (GridShown()) {
      CheckSelectedGridRows(aCheckType);
      return;
    }
    const TThumbItems &lItems = ThumbView->Items();
    for (int i = 0; i < lItems.Count(); ++i) {
      TThumbItem *lItem = lItems[i];
      const bool lChecked = NewCheckState(aCheckType, lItem->Checked());
      if (!lItem->Selected() || lChecked == lItem->Checked())
        continue;
      lItem->SetChecked(lChecked);
      SaveItemChecked(lItem->ID, !lItem->IsFolder, lChecked);
    }
  });
  UpdateStatusbar();
}

void TFormImageExplorer::SetCheckedItem(int32_t aID, bool aIsImage, bool aDoCheck)
{
  if (!StoreCheckMarks([&] { SaveItemChecked(aID, aIsImage, aDoCheck); }))
    return;
  TFlagGuard lSetting(SettingGUI);
  if (TThumbItem *lItem = ThumbView->FindByID(aID)) {
    lItem->SetChecked(aDoCheck);
    ThumbView->update();
  }
  if (!aIsImage && aID == fFolderInfo.ID && !PanelFolderInfo->isHidden())
    CBFolderSelected->setChecked(aDoCheck);
}

// A check box the user clicked; on a selected item the whole selection follows.
void TFormImageExplorer::ThumbViewCheckedChange(TThumbItem *aItem)
{
  if (fCheckingImages || SettingGUI || !aItem)
    return;
  const bool lChecked = aItem->Checked();
  StoreCheckMarks([&] {
    SetCheckedItem(aItem->ID, !aItem->IsFolder, lChecked);
    if (aItem->Selected())
      CheckSelectedImages(lChecked ? ctCheck : ctUncheck);
  });
  UpdateStatusbar();
}

void TFormImageExplorer::SetFolderChecked(const QString &aFolder, bool aSelected)
{
  if (!SameFolder(aFolder, fCurrentFolder.FullName))
    return;
  fCurrentFolder.Selected = aSelected;
  // A pending folder-panel save writes the whole record: it must not bring the old mark back.
  if (fFolderInfo.FullName == fCurrentFolder.FullName)
    fFolderInfo.Selected = aSelected;
  if (!PanelFolderInfo->isHidden()) {
    TFlagGuard lSetting(SettingGUI);
    CBFolderSelected->setChecked(aSelected);
  }
}

// The view's check boxes, and "Edit" with the check mark commands and "Select All".
void TFormImageExplorer::CreateCheckMarkControls()
{
  ThumbView->OnCheckedChange = [this](TThumbItem *, TThumbItem *aItem) {
    RunGuarded([&] { ThumbViewCheckedChange(aItem); });
  };
  QMenu *lEdit = new QMenu(QStringLiteral("&Edit"), this);
  // After "File", before "View".
  menuBar()->insertMenu(menuBar()->actions().value(1), lEdit);
  QMenu *lCheckbox = lEdit->addMenu(QStringLiteral("Checkbox"));
  const auto lCommand = [this](QMenu *aMenu, const char *aCaption, const QKeySequence &aKey,
                               const std::function<void()> &aBody) {
    QAction *a = AddCommand(this, QLatin1String(aCaption), aKey, aBody);
    aMenu->addAction(a);
    return a;
  };
  ActionMark = lCommand(lCheckbox, "Mark", Qt::CTRL | Qt::Key_M, [this] { CheckSelectedImages(ctCheck); });
  ActionUnmark = lCommand(lCheckbox, "Unmark", Qt::CTRL | Qt::Key_N, [this] { CheckSelectedImages(ctUncheck); });
  ActionInvert = lCommand(lCheckbox, "Invert", {}, [this] { CheckSelectedImages(ctInvert); });
  ActionSelectAll = lCommand(lEdit, "Select All", QKeySequence::SelectAll, [this] {
    ItemView().SelectAll();
    ItemView().Widget()->setFocus();
  });
  // Greyed while nothing is selected; the keys stay live otherwise and do nothing then.
  connect(lEdit, &QMenu::aboutToShow, this, [this] {
    for (QAction *a : {ActionMark, ActionUnmark, ActionInvert})
      a->setEnabled(ItemSelected());
  });
  connect(lEdit, &QMenu::aboutToHide, this, [this] {
    for (QAction *a : {ActionMark, ActionUnmark, ActionInvert})
      a->setEnabled(true);
  });
}
