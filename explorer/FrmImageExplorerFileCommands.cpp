// The commands of the file and folder operations: the File and Image menus'
// entries, the item and folder pop-up menus, their keys and enabling.

#include "explorer/FrmImageExplorer.h"

#include "core/CommandStandIn.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/twshared/TwDesktopIcons.h"
#include "core/twshared/TwFileUtils.h"
#include "explorer/FrmIEOptions.h"
#include "imaging/LosslessJpeg.h"
#include "imaging/twImageViewer/twThumbView.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTreeView>

namespace {

// Creates the explorer's file, rotation and lossless JPEG commands and places them in the File and
// Image menus and in two pop-up menus. Most entries share one action, so a change to its enabled
// state shows in each menu that holds it. EnableFileCommands works out that state from the focus
// and the selection, and runs once at the end of the set-up and again whenever the File, Image or
// item pop-up menu is about to open. The folder pop-up works differently: ShowFolderPopup stores
// the path under the mouse in fPopupFolder, and its entries act on that path, not on the tree's
// current node. FileOpsKey offers some of the same operations by key and tells its caller whether
// it used the key.
struct TRotateCommand {
  const char *MenuCaption;  // Image menu
  const char *PopupCaption; // item pop-up menu
  const char *Hint;
  // Clockwise turn in hundredths of a degree: 9000 is 90 degrees, and a quarter turn to the left
  // is written as 27000, that is 270 degrees clockwise.
  int32_t Delta;
  bool Reset;
};

// The row order matters: CreateFileCommands pairs row i with entry i of kRotateActions and
// kRotateKeys, so a new or moved row needs the same change there and in the loop's count of 4.
const TRotateCommand kRotateCommands[] = {
    {"90\u00b0 Clockwise", "Right", "Rotate image 90 degrees clockwise", 9000, false},
    {"90\u00b0 Counterclockwise", "Left", "Rotate image 90 degrees anti-clockwise", 27000, false},
    {"180\u00b0", "180 Degrees", "Rotate image 180 degrees", 18000, false},
    {"Reset", "Reset", "Reset image rotation", 0, true},
};

// One row makes one entry of the lossless submenu. The actions are not kept in members, so they
// are enabled through MenuLossless as a whole.
struct TLosslessCommand {
  const char *Caption;
  QKeyCombination Shortcut;
  TLosslessJpegTransform Transform;
};

const TLosslessCommand kLosslessCommands[] = {
    {"Flip Horizontal", Qt::CTRL | Qt::SHIFT | Qt::Key_H, ljFlipHorizontal},
    {"Flip Vertical", Qt::CTRL | Qt::SHIFT | Qt::Key_V, ljFlipVertical},
    {"90\u00b0 Clockwise", Qt::CTRL | Qt::SHIFT | Qt::Key_R, ljRotate90},
    {"90\u00b0 Counterclockwise", Qt::CTRL | Qt::SHIFT | Qt::Key_L, ljRotate270},
    {"180\u00b0", QKeyCombination(), ljRotate180},
};

} // namespace

void TFormImageExplorer::CreateFileCommands()
{
  // ActionOpen is also the sign by which EnableFileCommands knows that the controls exist. It is
  // set first, yet that method uses the other actions and MenuLossless too, so it must not be
  // called before they are all made.
  ActionOpen = AddCommand(this, QStringLiteral("Open"), {}, [this] { PostAppMessage(WM_OPEN_SELECTED_FILES); });
  ActionEdit =
      AddCommand(this, QStringLiteral("Edit"), Qt::CTRL | Qt::SHIFT | Qt::Key_E, [this] { EditSelectedFiles(); });
  ActionMoviePosterFrame =
      AddCommand(this, QStringLiteral("Select movie poster frame"), {}, [this] { SelectFocusedMoviePosterFrame(); });
  ActionNewFolder = AddCommand(this, QStringLiteral("New Folder"), {}, [this] {
    // The new folder goes into the tree's current node. Without a current node the path is empty
    // and the folder shown is used instead.
    const QString lBase = FolderTreeModel->filePath(FolderTree->currentIndex());
    CreateNewFolder(lBase.isEmpty() ? fCurrentFolder.FullName : lBase);
  });
  // One action serves both views and the focus decides which. In the tree it deletes the folder
  // shown, fCurrentFolder. The argument false leaves undo allowed; Shift+Delete in FileOpsKey
  // passes true.
  ActionDelete = AddCommand(this, QStringLiteral("Delete"), {}, [this] {
    if (FolderTree->hasFocus())
      DeleteSelectedFolder(false);
    else
      DeleteSelectedFiles(false);
  });
  ActionRename = AddCommand(this, QStringLiteral("Rename"), {}, [this] {
    if (FolderTree->hasFocus())
      EditFolderTreeName(FolderTree->currentIndex());
    else
      EditFocusedName();
  });
  ActionProperties = AddCommand(this, QStringLiteral("Properties..."), {}, [this] { ShowSelectedProperties(); });
  ActionDefaultFolderImage =
      AddCommand(this, QStringLiteral("Set as Default Folder Image"), {}, [this] { SetFocusedAsDefaultFolderImage(); });
  ActionRefreshThumbnail =
      AddCommand(this, QStringLiteral("Refresh Thumbnail"), {}, [this] { RefreshSelectedThumbnails(); });
  // Holds the addresses of the members, because the loop below has yet to fill them; the Image
  // menu then reads the finished actions through the same array.
  QAction **const kRotateActions[] = {&ActionRotateRight, &ActionRotateLeft, &ActionRotate180, &ActionRotateReset};
  const QKeySequence kRotateKeys[] = {Qt::CTRL | Qt::Key_R, Qt::CTRL | Qt::Key_L, {}, {}};
  for (int i = 0; i < 4; ++i) {
    const TRotateCommand &c = kRotateCommands[i];
    *kRotateActions[i] = AddCommand(this, QString::fromUtf8(c.MenuCaption), kRotateKeys[i],
                                    [this, c] { RotateSelectedImages(c.Delta, c.Reset); });
    (*kRotateActions[i])->setToolTip(QLatin1String(c.Hint));
  }
  ActionRotateRight->setIcon(DesktopIcon({"object-rotate-right"}));
  ActionRotateLeft->setIcon(DesktopIcon({"object-rotate-left"}));

  // File menu: the operations before what it holds already.
  if (QMenu *lFile = MenuNamed(menuBar(), QStringLiteral("&File"))) {
    // Null when the menu is still empty, in which case insertAction and insertSeparator append.
    // Inserting each action before this same entry keeps them in the order of the list.
    QAction *lFirst = lFile->actions().value(0);
    for (QAction *a : {ActionOpen, ActionEdit, ActionMoviePosterFrame, ActionNewFolder, ActionDelete, ActionRename,
                       ActionProperties})
      lFile->insertAction(lFirst, a);
    lFile->insertSeparator(lFirst);
    connect(lFile, &QMenu::aboutToShow, this, [this] { EnableFileCommands(); });
  }
  // Image menu, before the View menu.
  auto *lImage = new QMenu(QStringLiteral("&Image"), this);
  QMenu *lRotate = lImage->addMenu(QStringLiteral("Rotate"));
  for (QAction **a : kRotateActions)
    lRotate->addAction(*a);
  MenuLossless = lImage->addMenu(QStringLiteral("Lossless JPEG Transformation"));
  for (const TLosslessCommand &c : kLosslessCommands) {
    const TLosslessJpegTransform t = c.Transform;
    MenuLossless->addAction(AddCommand(this, QString::fromUtf8(c.Caption), QKeySequence(c.Shortcut),
                                       [this, t] { LossJPEGTransformSelected(t); }));
  }
  CreateViewerCommands(lImage);
  CreateMetadataCommands(lImage);
  lImage->addSeparator();
  lImage->addAction(ActionDefaultFolderImage);
  lImage->addAction(ActionRefreshThumbnail);
  QMenu *lView = MenuNamed(menuBar(), QStringLiteral("&View"));
  // Without a View menu the null makes insertMenu append the Image menu at the end of the bar.
  menuBar()->insertMenu(lView ? lView->menuAction() : nullptr, lImage);
  connect(lImage, &QMenu::aboutToShow, this, [this] { EnableFileCommands(); });

  // Item pop-up menu of the thumbnail view.
  // The entries it hides stand in for the shared commands, which stay as they are.
  PopupItems = new QMenu(this);
  QAction *lPopupViewer = AddPopupStandIn(PopupItems, ActionViewer);
  PopupItems->addAction(ActionOpen);
  QAction *lPopupEdit = AddPopupStandIn(PopupItems, ActionEdit);
  PopupItems->addSeparator();
  PopupItems->addAction(ActionDelete);
  QMenu *lPopupRotate = PopupItems->addMenu(QStringLiteral("Rotate"));
  // These entries are actions of their own with shorter captions, so EnableFileCommands does not
  // reach them; the whole submenu is hidden instead when no picture is selected.
  for (const TRotateCommand &c : kRotateCommands)
    lPopupRotate->addAction(QLatin1String(c.PopupCaption), this,
                            [this, c] { RunGuarded([&] { RotateSelectedImages(c.Delta, c.Reset); }); });
  QAction *lPopupCrop = AddPopupStandIn(PopupItems, ActionDefineCrop);
  QAction *lPopupPosterFrame = AddPopupStandIn(PopupItems, ActionMoviePosterFrame);
  PopupItems->addAction(ActionDefaultFolderImage);
  PopupItems->addSeparator();
  QMenu *lInfo = PopupItems->addMenu(QStringLiteral("Info"));
  lInfo->addActions({ActionEXIFInfo, ActionIPTCInfo, ActionJpegComment});
  lInfo->addAction(ActionProperties);
  // EnableFileCommands has to come first: the poster frame entry is shown or hidden by the enabled
  // state it has just set.
  connect(PopupItems, &QMenu::aboutToShow, this,
          [this, lPopupRotate, lPopupViewer, lPopupEdit, lPopupCrop, lPopupPosterFrame] {
            EnableFileCommands();
            const bool lPicture = ItemView().AnyPictureSelected();
            for (QAction *a : {lPopupViewer, lPopupEdit, lPopupCrop, lPopupRotate->menuAction()})
              a->setVisible(lPicture);
            lPopupPosterFrame->setVisible(ActionMoviePosterFrame->isEnabled());
          });
  ThumbView->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ThumbView, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &aPos) { PopupItems->popup(ThumbView->mapToGlobal(aPos)); });

  // Folder pop-up menu of the folder tree, on the node under the mouse.
  PopupFolders = new QMenu(this);
  PopupFolders->addAction(QStringLiteral("Open in File Manager..."), this,
                          [this] { RunGuarded([this] { PopupFolderInFileManager(); }); });
  PopupFolders->addAction(QStringLiteral("New Folder"), this,
                          [this] { RunGuarded([this] { CreateNewFolder(fPopupFolder); }); });
  // The path is turned back into an index only when the entry is chosen, so no index has to be
  // kept while the menu is open.
  PopupFolders->addAction(QStringLiteral("Rename"), this,
                          [this] { RunGuarded([this] { EditFolderTreeName(FolderTreeModel->index(fPopupFolder)); }); });
  PopupFolders->addAction(QStringLiteral("Delete"), this, [this] {
    RunGuarded([this] {
      // Deleting the folder shown takes the longer way, which waits for the threads first and then
      // moves to the parent. Any other folder leaves the view where it is, so refreshing the tree
      // is enough.
      if (fPopupFolder == fCurrentFolder.FullName) {
        DeleteSelectedFolder(false);
      } else if (QFileInfo(fPopupFolder).isDir()) {
        FileOperation(fPopupFolder, QString(), foDelete, 0);
        FolderTreeRefresh();
      }
    });
  });
  FolderTree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FolderTree, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &aPos) { ShowFolderPopup(aPos); });
  // F2 names a folder (FileOpsKey); a double click opens and closes it.
  FolderTree->setEditTriggers(QAbstractItemView::NoEditTriggers);

  // The text is passed by reference as the answer: ThumbViewCaptionEdited clears it when the
  // rename did not happen, and the old caption stays.
  ThumbView->OnEdited = [this](TTwThumbView *, TThumbItem *aItem, QString &aText) {
    ThumbViewCaptionEdited(aItem, aText);
  };
  ThumbView->OnDblClick = [this](TTwThumbView *) { RunGuarded([this] { ExecDefaultAction(); }); };
  // Shows the options first and then returns whatever editor the settings hold, which is the old
  // value if the user changed nothing.
  AskImageEditor = [this] {
    RunIEOptions(this, opImageExplorer);
    return Settings.DefaultImageEditor;
  };
  // Sets the first state before any menu has opened, since shortcuts work without one and a
  // disabled action ignores its shortcut.
  EnableFileCommands();
}

void TFormImageExplorer::ShowFolderPopup(const QPoint &aPos)
{
  // The position is in the viewport's coordinates, as indexAt expects and as the mapping below
  // assumes. A click beside the nodes empties fPopupFolder and opens no menu.
  const QModelIndex lNode = FolderTree->indexAt(aPos);
  fPopupFolder = lNode.isValid() ? FolderTreeModel->filePath(lNode) : QString();
  if (fPopupFolder.isEmpty())
    return;
  PopupFolders->popup(FolderTree->viewport()->mapToGlobal(aPos));
}

// A command a user can reach works or is disabled.
void TFormImageExplorer::EnableFileCommands()
{
  if (!ActionOpen)
    return; // the controls are still being made
  const TExplorerItemView &v = ItemView();
  const bool lSelected = v.SelectedCount() > 0;
  const bool lPictures = v.AnyPictureSelected();
  const bool lTree = FolderTree->hasFocus();
  const TExplorerItem lFocused = v.Focused();
  // These act on the items of the file view, so they are off while the tree has the focus, even if
  // items are still selected there.
  for (QAction *a : {ActionOpen, ActionEdit, ActionProperties})
    a->setEnabled(lSelected && !lTree);
  // These work in both views, so each focus has its own condition: a current node in the tree, or
  // a selection among the items.
  for (QAction *a : {ActionDelete, ActionRename})
    a->setEnabled(lTree ? FolderTree->currentIndex().isValid() : lSelected);
  ActionMoviePosterFrame->setEnabled(v.SelectedCount() == 1 && lFocused.IsMovie);
  // The EXIF, IPTC and comment windows show the selected pictures: with none
  // they would show an empty window or offer fields that belong to no file.
  for (QAction *a : {ActionRotateRight, ActionRotateLeft, ActionRotate180, ActionRotateReset, ActionEXIFInfo,
                     ActionIPTCInfo, ActionJpegComment})
    a->setEnabled(lPictures);
  MenuLossless->setEnabled(lPictures);
  // Goes by the focused item alone, selected or not. A negative ID means that nothing is focused.
  ActionDefaultFolderImage->setEnabled(lFocused.ID >= 0 && !lFocused.IsFolder);
  ActionRefreshThumbnail->setEnabled(lSelected);
  // Cut and Copy take what the focused view has selected; anywhere else
  // they would take nothing.
  const bool lCopyable = lTree ? FolderTree->selectionModel()->hasSelection() : FileViewHasFocus() && lSelected;
  // CreateFileCommands does not make these two, so unlike the others they are checked for null.
  for (QAction *a : {ActionCut, ActionCopy})
    if (a)
      a->setEnabled(lCopyable);
}

// The keys of the thumbnail view and the folder tree for these operations.
bool TFormImageExplorer::FileOpsKey(QKeyEvent *aEvent)
{
  // Drops the other modifiers, above all the keypad one: Enter on the number pad carries it and
  // would otherwise not count as a plain key.
  const Qt::KeyboardModifiers m = aEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  const bool lPlainOrShift = m == Qt::NoModifier || m == Qt::ShiftModifier;
  // While a folder's name is edited the focus is in the editor, not the tree.
  if (FolderTree->hasFocus()) {
    if (aEvent->key() == Qt::Key_F2 && m == Qt::NoModifier) {
      EditFolderTreeName(FolderTree->currentIndex());
      return true;
    }
    // In the tree only F2 and Delete, plain or with Shift, are used. Returning false for the rest
    // also keeps Enter and the brackets from acting on the files while the tree has the focus.
    if (aEvent->key() != Qt::Key_Delete || !lPlainOrShift)
      return false;
    // Shift asks for a deletion without undo, here and for files below.
    DeleteSelectedFolder(m == Qt::ShiftModifier);
    return true;
  }
  if (!FileViewHasFocus() || !lPlainOrShift)
    return false;
  switch (aEvent->key()) {
  case Qt::Key_F2:
    // The name of the focused item, whichever of the grid's cells was clicked.
    if (m != Qt::NoModifier)
      return false;
    EditFocusedName();
    return true;
  // The key counts as used even when nothing is selected, so the caller does not pass it on.
  case Qt::Key_Delete:
    if (ItemSelected())
      DeleteSelectedFiles(m == Qt::ShiftModifier);
    return true;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (m == Qt::ShiftModifier)
      EditSelectedFiles();
    else
      ExecDefaultAction();
    return true;
  // The same deltas as the menu rows: the left bracket turns by 27000, a quarter turn to the left,
  // and the right one by 9000.
  case Qt::Key_BracketLeft: RotateSelectedImages(27000, false); return true;
  case Qt::Key_BracketRight: RotateSelectedImages(9000, false); return true;
  default: return false;
  }
}
