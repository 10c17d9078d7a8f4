// Deleting, renaming and creating files and folders, with the folder model
// and the image database following the disk.

#include "explorer/FrmImageExplorer.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwFlagGuard.h"
#include "core/twshared/TwWaitCursor.h"
#include "database/DataModIE.h"
#include "database/DataModule1.h"
#include "database/RecordsFollow.h"
#include "explorer/ExplorerRules.h"
#include "explorer/FolderTreeModel.h"
#include "explorer/GridModel.h"
#include "imaging/twImageViewer/twThumbView.h"
#include "platform/SaveFileCommit.h"

#include <QAbstractItemDelegate>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QTreeView>

namespace {

bool GoneFromDisk(const QString &aName)
{
  const QFileInfo lInfo(aName);
  return !lInfo.exists() && !lInfo.isSymLink();
}

TFileOperationOptions DeleteOptions(bool aNoUndo)
{
  return aNoUndo ? FileOperationOption(fooNoAllowUndo) : 0;
}

} // namespace

// ---- deleting

void TFormImageExplorer::DeleteSelectedFiles(bool aNoUndo)
{
  TExplorerItemView &v = ItemView();
  if (v.Editing())
    return;
  // The thumbnail view keeps the focused index; the grid the first row from
  // the focused one that is not selected.
  int lRemembered = v.FocusedIndex();
  if (GridShown())
    while (lRemembered >= 0 && lRemembered < v.Count() && v.IsSelected(lRemembered))
      ++lRemembered;
  const QList<TExplorerItem> lSelected = v.SelectedItems();
  if (!lSelected.isEmpty()) {
    QStringList lNames;
    for (const TExplorerItem &i : lSelected)
      lNames << i.FullFileName;
    FileOperation(lNames.join(QChar(0)), QString(), foDelete, DeleteOptions(aNoUndo));
    // Whatever the answer, the items gone from disk leave view and model,
    // and only they: a refusal or a failure in the middle keeps the others.
    DropGoneItems(lSelected, lRemembered);
    UpdateStatusbar();
  }
  DelayedPanelsAndWindowsUpdate();
}

bool TFormImageExplorer::DropGoneItems(const QList<TExplorerItem> &aItems, int aRemembered)
{
  TExplorerItemView &v = ItemView();
  QList<int32_t> lGoneIDs;
  int lGoneBefore = 0;
  for (const TExplorerItem &i : aItems)
    if (GoneFromDisk(i.FullFileName)) {
      lGoneIDs << i.ID;
      if (GridShown() && v.IndexOfID(i.ID) < aRemembered)
        ++lGoneBefore;
    }
  if (lGoneIDs.isEmpty())
    return false;
  if (DataModIE) {
    DataModIE->DeleteItems(lGoneIDs);
    DataModIE->UpdateSortedFileIDs(fCurrentFolder, fSearchFilter);
    DataModIE->UpdateSortedFolderIDs(fCurrentFolder.FoldersSortType, fCurrentFolder.FoldersSortReversed, fSearchFilter);
  }
  {
    TFlagGuard lSetting(SettingGUI);
    v.Remove(lGoneIDs);
  }
  fTotalFileSize = GridShown() ? ShownFileSize() : ThumbView->TotalFileSize();
  SelectAfterDelete(aRemembered - lGoneBefore);
  return true;
}

void TFormImageExplorer::SelectAfterDelete(int aRememberedIndex)
{
  TExplorerItemView &v = ItemView();
  const int lCount = v.Count();
  if (lCount == 0)
    return;
  v.SelectOnly(aRememberedIndex >= 0 && aRememberedIndex < lCount ? aRememberedIndex : lCount - 1);
}

void TFormImageExplorer::DeleteSelectedFolder(bool aNoUndo)
{
  const QString lFolder = fCurrentFolder.FullName;
  if (lFolder.isEmpty() || !QFileInfo(lFolder).isDir() || IsRootFolder(lFolder))
    return;
  FreeAndWaitForThreads(0);
  FileOperation(lFolder, QString(), foDelete, DeleteOptions(aNoUndo));
  // The parent is shown whatever the answer: the folder may be half gone.
  ChangeImageFolder(ParentFolder(lFolder), true);
  FolderTreeRefresh();
}

// ---- renaming

// Known before anything is typed: a name the folder will not let change is
// refused at once, in the words every writer uses, and a file already gone
// leaves the view.
void TFormImageExplorer::EditFocusedName()
{
  TExplorerItemView &v = ItemView();
  const TExplorerItem lItem = v.Focused();
  if (lItem.ID < 0 || v.Editing())
    return;
  if (DropGoneItems({lItem}, v.FocusedIndex())) {
    UpdateStatusbar();
    DelayedPanelsAndWindowsUpdate();
    KelnoDialog(QStringLiteral("Unable to rename \"%1\": it no longer exists. It was deleted or moved outside Kelno.")
                    .arg(lItem.FullFileName),
                mtError, MsgDlgButtons({mbOK}));
    return;
  }
  if (NameMayChange(lItem.FullFileName))
    v.EditFocusedName();
}

void TFormImageExplorer::EditFolderTreeName(const QModelIndex &aNode)
{
  if (aNode.isValid() && NameMayChange(FolderTreeModel->filePath(aNode)))
    FolderTree->edit(aNode);
}

bool TFormImageExplorer::NameMayChange(const QString &aPath)
{
  const QString lReason = NameChangeRefusal(aPath);
  if (lReason.isEmpty())
    return true;
  KelnoDialog(QStringLiteral("Unable to rename \"%1\". %2.").arg(aPath, lReason), mtError, MsgDlgButtons({mbOK}));
  return false;
}

bool TFormImageExplorer::Rename(int32_t aID, const QString &aFromName, const QString &aToName)
{
  const bool lFolder = QFileInfo(aFromName).isDir();
  // The image database's records go with the new name, or the name stays.
  if (!RenameWithRecords(DataModule1, aFromName, aToName, lFolder, [&] {
        return lFolder ? CheckAndRenameFolder(aFromName, aToName) : CheckAndRenameFile(aFromName, aToName, false);
      }))
    return false;
  RunGuarded([&] {
    if (DataModIE)
      lFolder ? DataModIE->RenameFolder(aID, aToName) : DataModIE->RenameFile(aID, aToName);
  });
  // The view's item takes the new name when this returns; the status bar
  // and the image panel's heading show it (and its date) after that.
  QMetaObject::invokeMethod(
      this,
      [this] {
        RunGuarded([this] { UpdateStatusbar(); });
        DelayedPanelsAndWindowsUpdate();
      },
      Qt::QueuedConnection);
  return true;
}

void TFormImageExplorer::ThumbViewCaptionEdited(TThumbItem *aItem, QString &aText)
{
  const QString lFrom = aItem->FullFileName();
  const QString lTo = QDir(fCurrentFolder.FullName).filePath(aText);
  bool lRenamed = false;
  RunGuarded([&] { lRenamed = lTo != lFrom && Rename(aItem->ID, lFrom, lTo); });
  // An empty text keeps the old caption.
  if (!lRenamed)
    aText.clear();
}

// A folder renamed in the folder tree: the records follow, and the folder
// is shown once the tree's editor is done, unless the rename was answered
// on the way to another folder.
bool TFormImageExplorer::FolderTreeRename(const QString &aOldPath, const QString &aNewPath)
{
  bool lRenamed = false;
  RunGuarded([&] {
    lRenamed = RenameWithRecords(DataModule1, aOldPath, aNewPath, true,
                                 [&] { return CheckAndRenameFolder(aOldPath, aNewPath); });
  });
  if (!lRenamed)
    return false;
  // The folder shown and the one the next start opens follow it, also when
  // the rename is answered on the way out (Ctrl+Q) and nothing is shown again.
  for (QString *lPath : {&fCurrentFolder.FullName, &Settings.LastImageExplorerFolder})
    if (IsPathInside(*lPath, aOldPath))
      *lPath = aNewPath + lPath->mid(aOldPath.size());
  if (!fFinishingNameEdits)
    QMetaObject::invokeMethod(
        this, [this, aNewPath] { RunGuarded([&] { ChangeImageFolder(aNewPath, true); }); }, Qt::QueuedConnection);
  return true;
}

void TFormImageExplorer::FinishNameEdits()
{
  if (fFinishingNameEdits)
    return;
  TFlagGuard lFinishing(fFinishingNameEdits);
  ThumbView->SaveCaptionEdit();
  // An editor is a child of its view's viewport; the view commits it as
  // leaving it would.
  for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(Grid), static_cast<QAbstractItemView *>(FolderTree)})
    for (QWidget *lEditor : v->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
      if (lEditor->isVisible()) {
        emit v->itemDelegate()->commitData(lEditor);
        emit v->itemDelegate()->closeEditor(lEditor);
      }
  GridModel->ApplyPendingRename();
  static_cast<TFolderTreeModel *>(FolderTreeModel)->ApplyPendingRename();
}

// ---- new folder

void TFormImageExplorer::CreateNewFolder(const QString &aBaseFolder)
{
  if (aBaseFolder.isEmpty() || !QFileInfo(aBaseFolder).isDir())
    InternalError(QStringLiteral("Cannot create a new folder. Unable to find the current folder."));
  const QString lNew = GetUniqueFolderName(aBaseFolder, QStringLiteral("New Folder"));
  DockFolders->setVisible(true);
  if (!QDir().mkdir(lNew)) {
    KelnoDialog(QStringLiteral("Unable to create the folder \"%1\".").arg(lNew), mtError, MsgDlgButtons({mbOK}));
    return;
  }
  FolderTreeRefresh();
  ChangeImageFolder(lNew, true);
  const QModelIndex lNode = FolderTreeModel->index(lNew);
  if (lNode.isValid()) {
    FolderTree->setCurrentIndex(lNode);
    FolderTree->setFocus();
    FolderTree->edit(lNode);
  }
}
