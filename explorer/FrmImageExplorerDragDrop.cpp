// Drag and drop and the clipboard of the explorer: drags out of the
// thumbnail view and the grid, drops onto them and onto the folder tree,
// Cut, Copy and Paste with their marks. Moves and copies go through the
// image database, which carries each file's record along.

#include "explorer/FrmImageExplorer.h"

#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwUtils.h"
#include "core/twshared/TwWaitCursor.h"
#include "database/DBPaths.h"
#include "database/DataModule1.h"
#include "explorer/DragCursors.h"
#include "explorer/FolderTreeModel.h"
#include "explorer/GridModel.h"
#include "imaging/twImageViewer/twThumbView.h"
#include "publishing/DownloadFile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

namespace {

// How far the mouse moves with a button held before a drag starts.
constexpr int kThumbDragDistance = 10;
constexpr int kGridDragDistance = 4;
// A drag this near the top or bottom edge scrolls the view, a step each interval.
constexpr int kDragScrollInset = 16;
// In milliseconds, so a view scrolls ten single steps a second while the mouse rests near an edge.
constexpr int kDragScrollInterval = 100;

// Tests each axis on its own rather than the true distance: with aDistance 10, a move by (10, 0)
// counts and one by (9, 9) does not.
bool MovedBeyond(const QPoint &aFrom, const QPoint &aTo, int aDistance)
{
  return std::abs(aTo.x() - aFrom.x()) >= aDistance || std::abs(aTo.y() - aFrom.y()) >= aDistance;
}

QScrollBar *VerticalScrollBar(QWidget *aView)
{
  if (auto *lArea = qobject_cast<QAbstractScrollArea *>(aView))
    return lArea->verticalScrollBar();
  return aView ? aView->findChild<QScrollBar *>() : nullptr;
}

} // namespace

// Wires up drags, the clipboard commands and their menu entries. The three views, their models,
// PopupItems, PopupFolders and ActionDelete must exist already; the "Edit" menu is looked up by
// name and left out if it is not there.
void TFormImageExplorer::CreateDragDrop()
{
  for (QWidget *w : {static_cast<QWidget *>(ThumbView), Grid->viewport(), FolderTree->viewport()})
    w->setAcceptDrops(true);
  // A press on a selected row keeps the selection until the release, so
  // that several rows can be dragged; the drag itself starts here.
  Grid->setDragEnabled(true);
  fDragScrollTimer = new QTimer(this);
  fDragScrollTimer->setInterval(kDragScrollInterval);
  connect(fDragScrollTimer, &QTimer::timeout, this, [this] {
    QScrollBar *lBar = VerticalScrollBar(fDragScrollView);
    // The timer stops itself once the mouse has left the view.
    if (!lBar || !fDragScrollView || !fDragScrollView->underMouse())
      return StopDragScroll();
    // A tick carries no mouse event, so the position is taken from the cursor. Within the top 16
    // pixels the view scrolls up, otherwise down; DragScroll starts the timer only near one of the
    // two edges.
    const int y = fDragScrollView->mapFromGlobal(QCursor::pos()).y();
    lBar->triggerAction(y < kDragScrollInset ? QAbstractSlider::SliderSingleStepSub
                                             : QAbstractSlider::SliderSingleStepAdd);
  });
  // The grid and the folder tree ask this same function, so a cut item looks cut in both.
  GridModel->IsCut = [this](const QString &aName) { return IsCutMarked(aName); };
  static_cast<TFolderTreeModel *>(FolderTreeModel)->IsCut = GridModel->IsCut;
  // Kept as a replaceable function: FileViewDrop fetches through it and does not know how the
  // download is done. aArrived is called with the outcome.
  DownloadDroppedFile = [this](const QString &aURL, const QString &aFile, std::function<void(bool)> aArrived) {
    DownloadFileProgress(aURL, aFile, this, std::move(aArrived));
  };

  ActionCut = AddCommand(this, QStringLiteral("Cut"), QKeySequence::Cut, [this] { ActionCopyCutExecute(true); });
  ActionCopy = AddCommand(this, QStringLiteral("Copy"), QKeySequence::Copy, [this] { ActionCopyCutExecute(false); });
  ActionPaste = AddCommand(this, QStringLiteral("Paste"), QKeySequence::Paste, [this] { ActionPasteExecute(); });
  // The keys belong to the file views and the folder tree; text boxes keep theirs.
  for (QAction *a : {ActionCut, ActionCopy, ActionPaste}) {
    // Such a shortcut fires only while a widget holding the action has the focus, which is why the
    // action is added to each of the three views.
    a->setShortcutContext(Qt::WidgetShortcut);
    for (QWidget *w :
         {static_cast<QWidget *>(ThumbView), static_cast<QWidget *>(Grid), static_cast<QWidget *>(FolderTree)})
      w->addAction(a);
  }
  // Sets the state for what the clipboard holds at the start; the connection below follows later
  // changes.
  ActionPaste->setEnabled(CanPaste());
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
          [this] { ActionPaste->setEnabled(CanPaste()); });
  if (QMenu *lEdit = MenuNamed(menuBar(), QStringLiteral("&Edit"))) {
    QAction *lFirst = lEdit->actions().value(0);
    // Cut, Copy and Paste go in front of the old first entry, and the separator then lands between
    // them and it.
    lEdit->insertActions(lFirst, {ActionCut, ActionCopy, ActionPaste});
    lEdit->insertSeparator(lFirst);
    connect(lEdit, &QMenu::aboutToShow, this, [this] { EnableFileCommands(); });
  }
  // What Cut and Copy would take follows the focus too, for their keys.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget *aOld, QWidget *aNew) {
    for (QWidget *w :
         {static_cast<QWidget *>(ThumbView), static_cast<QWidget *>(Grid), static_cast<QWidget *>(FolderTree)})
      if (w == aOld || w == aNew) {
        // Runs once per focus change, even when the focus goes from one of these views to another;
        // changes between other widgets are ignored.
        EnableFileCommands();
        return;
      }
  });
  EnableFileCommands();
  PopupItems->insertActions(ActionDelete, {ActionCut, ActionCopy, ActionPaste});

  // The folder pop-up menu's commands work on the node it was opened on.
  PopupFolders->addSeparator();
  // fPopupFolder is read when the command is triggered, not when the menu is built.
  const auto lFolderCommand = [this](const QString &aCaption, bool aCut) {
    return PopupFolders->addAction(aCaption, this, [this, aCut] {
      RunGuarded([this, aCut] {
        // A copy passes an empty list, which clears the marks left by an earlier cut.
        SetCutMarks(aCut ? QStringList{fPopupFolder} : QStringList());
        ImageInfo->SaveChanges();
        QGuiApplication::clipboard()->setMimeData(FileListMimeData({fPopupFolder}, aCut));
      });
    });
  };
  lFolderCommand(QStringLiteral("Cut"), true);
  lFolderCommand(QStringLiteral("Copy"), false);
  QAction *lPaste = PopupFolders->addAction(QStringLiteral("Paste"), this, [this] {
    RunGuarded([this] {
      const QMimeData *lData = QGuiApplication::clipboard()->mimeData();
      if (!lData)
        return;
      const TDropData d = ReadDropData(*lData);
      // The folder shown takes the full paste, with addresses and pictures too. Any other folder
      // takes files only, through FolderTreeDrop.
      if (fPopupFolder == fCurrentFolder.FullName)
        ActionPasteExecute();
      else
        FolderTreeDrop(d.Files, fPopupFolder, d.Cut ? deMove : deCopy);
    });
  });
  // Enabled for files only, so this entry can be grey while the "Paste" of the file views is not.
  connect(PopupFolders, &QMenu::aboutToShow, this, [lPaste] {
    const QMimeData *lData = QGuiApplication::clipboard()->mimeData();
    lPaste->setEnabled(lData && !ReadDropData(*lData).Files.isEmpty());
  });
}

// ---- the events of the thumbnail view, the grid and the folder tree

bool TFormImageExplorer::DragDropEvent(QObject *aWatched, QEvent *aEvent)
{
  // The result tells whether the event is used up here: true keeps it from the view, false lets
  // the view handle it as usual.
  const bool lThumbs = aWatched == ThumbView;
  const bool lGrid = Grid && aWatched == Grid->viewport();
  const bool lTree = FolderTree && aWatched == FolderTree->viewport();
  if (!lThumbs && !lGrid && !lTree)
    return false;
  QWidget *lView = static_cast<QWidget *>(aWatched);
  switch (aEvent->type()) {
  // Remembers where a drag might begin; (-1, -1) stands for no press to drag from. The press
  // itself still goes to the view, which needs it for the selection.
  case QEvent::MouseButtonPress: fDragPoint = static_cast<QMouseEvent *>(aEvent)->position().toPoint(); return false;
  // Forgets the press, so that a small movement during a double click does not start a drag.
  case QEvent::MouseButtonDblClick: fDragPoint = QPoint(-1, -1); return false;
  case QEvent::MouseButtonRelease: fDragPoint = QPoint(-1, -1); return false;
  case QEvent::MouseMove: {
    const auto *e = static_cast<QMouseEvent *>(aEvent);
    // The tree uses the platform's distance, the grid 4 pixels and the thumbnails 10.
    const int lDistance = lTree ? QApplication::startDragDistance() : lGrid ? kGridDragDistance : kThumbDragDistance;
    if (fDragPoint == QPoint(-1, -1) || SettingGUI || !(e->buttons() & (Qt::LeftButton | Qt::RightButton))
        || !MovedBeyond(fDragPoint, e->position().toPoint(), lDistance))
      return false;
    QStringList lNames;
    if (lTree) {
      // Takes the folder under the point of the press, not the one the mouse has reached since.
      // Root folders cannot be dragged.
      const QString lFolder = FolderTreeModel->filePath(FolderTree->indexAt(fDragPoint));
      if (!lFolder.isEmpty() && !IsRootFolder(lFolder))
        lNames << lFolder;
    } else if ((lThumbs && ThumbView->Items().Count() > 0) || (lGrid && !GridSelectedRows().isEmpty())) {
      // Pending edits are saved before the files are handed out, since the drop may move them.
      ImageInfo->SaveChanges();
      GetFileList(lNames, true, true, true);
    }
    // Cleared before the drag starts, because the drag runs its own event loop and later moves
    // must not start another. With nothing to drag, it also ends the attempt for this press.
    fDragPoint = QPoint(-1, -1);
    if (lNames.isEmpty())
      return false;
    RunGuarded([&] { StartFileDrag(lView, lNames); });
    return true;
  }
  case QEvent::DragEnter:
  case QEvent::DragMove: {
    auto *e = static_cast<QDragMoveEvent *>(aEvent);
    const QPoint p = e->position().toPoint();
    // Stays deNone if the guarded body ends early, so the move is then refused.
    TDropEffect lEffect = deNone;
    RunGuarded([&] {
      if (lTree) {
        const TDropData d = ReadDropData(*e->mimeData());
        TDragOver o;
        o.HasFiles = !d.Files.isEmpty();
        // The first file stands for all of them when the source folder and drive are compared.
        o.DragFolder = o.HasFiles ? FolderOfFile(d.Files.first()) : QString();
        o.DropFolder = FolderTreeModel->filePath(FolderTree->indexAt(p));
        o.Ctrl = e->modifiers() & Qt::ControlModifier;
        o.Shift = e->modifiers() & Qt::ShiftModifier;
        o.SameDrive = SameDrive(o.DragFolder, o.DropFolder);
        lEffect = GetTreeDropEffect(o, d.Files);
      } else {
        lEffect = FileViewDropEffect(*e->mimeData(), p, e->modifiers(), lGrid);
      }
    });
    DragScroll(lView, p);
    // A taken enter makes this view the drag's target: the moves then come
    // here however the effect changes.
    const bool lTakes = lTree ? e->mimeData()->hasUrls() : CanPasteData(e->mimeData());
    e->setDropAction(DropActionOf(lEffect));
    // An enter over a spot that takes nothing is still accepted if the data is usable; a move
    // there is refused, which shows the user that a drop would do nothing.
    e->setAccepted(aEvent->type() == QEvent::DragEnter ? lTakes : lEffect != deNone);
    return true;
  }
  case QEvent::DragLeave: StopDragScroll(); return true;
  case QEvent::Drop: {
    // A drop is not followed by a leave event, so the scrolling has to be ended here as well.
    StopDragScroll();
    auto *e = static_cast<QDropEvent *>(aEvent);
    const QPoint p = e->position().toPoint();
    TDropEffect lEffect = deNone;
    RunGuarded([&] {
      if (lTree) {
        const QString lFolder = FolderTreeModel->filePath(FolderTree->indexAt(p));
        const TDropData d = ReadDropData(*e->mimeData());
        TDragOver o;
        o.HasFiles = !d.Files.isEmpty();
        o.DragFolder = o.HasFiles ? FolderOfFile(d.Files.first()) : QString();
        o.DropFolder = lFolder;
        o.Ctrl = e->modifiers() & Qt::ControlModifier;
        o.Shift = e->modifiers() & Qt::ShiftModifier;
        o.SameDrive = SameDrive(o.DragFolder, o.DropFolder);
        // Worked out again instead of kept from the last move, as Ctrl or Shift may have changed.
        // FolderTreeDrop itself ignores any effect but move and copy.
        lEffect = GetTreeDropEffect(o, d.Files);
        FolderTreeDrop(d.Files, lFolder, lEffect);
      } else {
        lEffect = FileViewDropEffect(*e->mimeData(), p, e->modifiers(), lGrid);
        if (lEffect != deNone)
          FileViewDrop(*e->mimeData(), lEffect, p, lGrid);
      }
    });
    // Reports what was done to the source of the drag, which gets it as the result of its exec().
    e->setDropAction(DropActionOf(lEffect));
    e->setAccepted(lEffect != deNone);
    return true;
  }
  default: return false;
  }
}

void TFormImageExplorer::StartFileDrag(QWidget *aSource, const QStringList &aNames)
{
  auto *lDrag = new QDrag(aSource);
  lDrag->setMimeData(FileListMimeData(aNames, false));
  // Must be set before SetDragCursors, which does nothing without an active drag.
  fActiveDrag = lDrag;
  SetDragCursors(false);
  // Returns only when the drag is over. target() is null when the drop landed outside this
  // program; drops on our own views have refreshed the display in their handlers.
  const Qt::DropAction lDone = lDrag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
  // Another program moved the files away: the view shows what is left.
  if (lDone == Qt::MoveAction && !lDrag->target())
    SetGUIKeepSelection(fCurrentFolder.FullName, rtAll);
}

// Our own drags show the explorer's cursors, their scrolling forms while a
// view scrolls under them.
void TFormImageExplorer::SetDragCursors(bool aScrolling)
{
  // A drag that came from another program has no QDrag here, and its cursors are left alone.
  if (!fActiveDrag)
    return;
  const qreal lRatio = devicePixelRatioF();
  for (Qt::DropAction a : {Qt::CopyAction, Qt::MoveAction, Qt::LinkAction})
    fActiveDrag->setDragCursor(DragCursorPixmap(a, aScrolling, lRatio), a);
}

void TFormImageExplorer::DragScroll(QWidget *aView, const QPoint &aPoint)
{
  // In a view 400 pixels high, this is true for y from 0 to 15 and from 384 on.
  const bool lNearEdge = aPoint.y() < kDragScrollInset || aPoint.y() >= aView->height() - kDragScrollInset;
  if (!lNearEdge || !VerticalScrollBar(aView))
    return StopDragScroll();
  fDragScrollView = aView;
  // Further moves near the edge leave the running timer alone; restarting it each time would keep
  // putting off the next step.
  if (!fDragScrollTimer->isActive()) {
    fDragScrollTimer->start();
    SetDragCursors(true);
  }
}

void TFormImageExplorer::StopDragScroll()
{
  // May be called when nothing scrolls; the normal cursors are put back only if the scrolling ones
  // were in use.
  if (fDragScrollTimer->isActive())
    SetDragCursors(false);
  fDragScrollTimer->stop();
}

// ---- what a drop does

TDropEffect TFormImageExplorer::FileViewDropEffect(const QMimeData &aData, const QPoint &aPoint,
                                                   Qt::KeyboardModifiers aKeys, bool aGrid) const
{
  // Only gathers the facts about the drop (source, target, keys, item below) and leaves the
  // decision to GetDropEffect. It changes nothing, so it can run on every move.
  if (!CanPasteData(&aData))
    return deNone;
  const TDropData d = ReadDropData(aData);
  if (d.Files.isEmpty() && d.URL.isEmpty() && d.Image.isNull())
    return deNone;
  TDragOver o;
  o.HasFiles = !d.Files.isEmpty();
  o.HasURL = !d.URL.isEmpty();
  o.DragFolder = o.HasFiles ? FolderOfFile(d.Files.first()) : QString();
  o.DropFolder = fCurrentFolder.FullName;
  o.Ctrl = aKeys & Qt::ControlModifier;
  o.Shift = aKeys & Qt::ShiftModifier;
  o.SameDrive = SameDrive(o.DragFolder, o.DropFolder);
  if (aGrid) {
    const QModelIndex lRow = Grid->indexAt(aPoint);
    // The grid goes by its selection, whereas the thumbnails below look for the item's path among
    // the dragged files.
    o.OverDraggedItem = lRow.isValid() && Grid->selectionModel()->isRowSelected(lRow.row(), QModelIndex());
  } else {
    const int i = ThumbView->ItemAtPos(aPoint.x(), aPoint.y());
    o.OverDraggedItem = i >= 0 && d.Files.contains(ThumbView->Items()[i]->FullFileName());
  }
  return GetDropEffect(o);
}

void TFormImageExplorer::FileViewDrop(const QMimeData &aData, TDropEffect aEffect, const QPoint &aPoint, bool aGrid)
{
  TWaitCursor lWait;
  const TDropData d = ReadDropData(aData);
  // A copy, because the download's callback runs later, when another folder may be shown.
  const QString lFolder = fCurrentFolder.FullName;
  QString lNewFile;
  // One kind of content is handled, in this order: an address if there are no files, files from
  // the folder shown, files from elsewhere, then a bare picture.
  if (d.Files.isEmpty() && !d.URL.isEmpty()) {
    lNewFile = WriteDroppedAddress(lFolder, d.URL, d.Title, [this, lFolder](const QString &aURL, const QString &aFile) {
      DownloadDroppedFile(aURL, aFile, [this, lFolder, aFile](bool aArrived) {
        RunGuarded([&] { DroppedPictureArrived(lFolder, aFile, aArrived); });
      });
    });
    SetGUI(lFolder, rtAll);
  } else if (!d.Files.isEmpty() && FolderOfFile(d.Files.first()) == lFolder) {
    // Only a paste copies within the folder; a copy onto itself is no order.
    if (aEffect == deCopy) {
      KelnoDialog(QStringLiteral("The copied items are in \"%1\" already. A file or folder is not copied onto itself.")
                      .arg(lFolder),
                  mtError, MsgDlgButtons({mbOK}));
      return;
    }
    // These values stand for a drop on no item and stay if nothing visible lies under the point.
    int32_t lDropID = -1;
    bool lDropIsFolder = false;
    if (aGrid) {
      const QModelIndex lRow = Grid->indexAt(aPoint);
      if (lRow.isValid() && !GridModel->RowHidden(lRow.row())) {
        lDropID = GridModel->Row(lRow.row()).ID;
        lDropIsFolder = !GridModel->Row(lRow.row()).IsFile;
      }
    } else {
      const int i = ThumbView->ItemAtPos(aPoint.x(), aPoint.y());
      // ActionPasteExecute passes (0, 0), for which isNull() is true; the focused item then takes
      // the place of the one under the mouse.
      const TThumbItem *lItem = aPoint.isNull() ? ThumbView->FocusedItem() : i >= 0 ? ThumbView->Items()[i] : nullptr;
      if (lItem) {
        lDropID = lItem->ID;
        lDropIsFolder = lItem->IsFolder;
      }
    }
    // Pictures and subfolders are ordered separately, so the same list goes to both calls, and
    // each order is shown anew only if its call reports success.
    if (DataModIE && DataModIE->SortFilesCustom(d.Files, lDropID, lDropIsFolder)) {
      fCurrentFolder.ImageSort.SortType = istCustom;
      SortImages(istCustom, QString());
    }
    if (DataModIE && DataModIE->SortFoldersCustom(d.Files, lDropID, lDropIsFolder))
      SortSubFolders(fstCustom);
    SaveSortInfo();
  } else if (!d.Files.isEmpty()) {
    // A link effect does nothing to files from another folder.
    if (aEffect != deMove && aEffect != deCopy)
      return;
    if (DataModule1)
      DataModule1->DBFileOperation(d.Files, lFolder, aEffect == deMove ? foMove : foCopy);
    // Refreshes whatever the operation returned, so the view shows what is really in the folder.
    SetGUI(lFolder, rtAll);
  } else if (!d.Image.isNull()) {
    lNewFile = SaveDroppedImage(lFolder, d.Image);
    SetGUI(lFolder, rtAll);
  }
  // Set only by the address and picture branches. Selecting has to wait until SetGUI has read the
  // new file into the view.
  if (!lNewFile.isEmpty())
    SelectImage(lNewFile);
  ThumbView->RefreshInfoText();
}

// The folder may have been left while the picture came; then it is shown
// there when the user comes back.
void TFormImageExplorer::DroppedPictureArrived(const QString &aFolder, const QString &aFile, bool aArrived)
{
  if (!aArrived || fCurrentFolder.FullName != aFolder)
    return;
  SetGUI(aFolder, rtAll);
  SelectImage(aFile);
  ThumbView->RefreshInfoText();
}

// Moves or copies into any folder of the tree, shown or not, and then updates only what the change
// touches. Called for drops and for the folder menu's "Paste".
void TFormImageExplorer::FolderTreeDrop(const QStringList &aNames, const QString &aDropFolder, TDropEffect aEffect)
{
  if (aNames.isEmpty() || aDropFolder.isEmpty() || (aEffect != deMove && aEffect != deCopy) || !DataModule1)
    return;
  TWaitCursor lWait;
  const QString lShown = fCurrentFolder.FullName;
  if (aEffect == deMove) {
    if (!DataModule1->DBFileOperation(aNames, aDropFolder, foMove))
      return;
    // Where the first item should be now: moving "/a/pics" to "/b" gives "/b/pics". It decides
    // whether this counts as a folder move or a file move.
    const QString lMoved = WithTrailingSlash(aDropFolder) + LastPathPart(aNames.first());
    if (QFileInfo(lMoved).isDir()) {
      // The message carries no path, so the new place is left in fNewDir before it is posted.
      fNewDir = lMoved;
      PostAppMessage(WM_FOLDER_MOVED);
    } else if (FolderOfFile(aNames.first()) == lShown || aDropFolder == lShown) {
      // Moved files matter to the view only if they left the folder shown or came into it.
      SetGUI(lShown, rtAll);
    }
    return;
  }
  if (!DataModule1->DBFileOperation(aNames, aDropFolder, foCopy))
    return;
  if (aDropFolder != lShown)
    PostAppMessage(WM_FOLDER_COPIED);
  else
    SetGUI(lShown, rtAll);
}

// ---- the clipboard

void TFormImageExplorer::ActionCopyCutExecute(bool aCut)
{
  ImageInfo->SaveChanges();
  QStringList lNames;
  // The focus decides the source: the selected folders in the tree, or the items of the file view.
  // With the focus elsewhere the list stays empty.
  if (FolderTree->hasFocus()) {
    for (const QModelIndex &i : FolderTree->selectionModel()->selectedRows())
      lNames << FolderTreeModel->filePath(i);
  } else if (FileViewHasFocus()) {
    GetFileList(lNames, true, true, true);
  }
  // A copy clears the marks of an earlier cut, as its files replace the cut ones on the clipboard.
  SetCutMarks(aCut ? lNames : QStringList());
  if (aCut || !lNames.isEmpty())
    QGuiApplication::clipboard()->setMimeData(FileListMimeData(lNames, aCut));
}

void TFormImageExplorer::ActionPasteExecute()
{
  const QMimeData *lData = QGuiApplication::clipboard()->mimeData();
  if (!CanPasteData(lData))
    return;
  // The clipboard data itself records whether it was cut, so files cut in this program or marked
  // so by another are moved and the rest copied.
  FileViewDrop(*lData, ReadDropData(*lData).Cut ? deMove : deCopy, QPoint(0, 0), GridShown());
}

bool TFormImageExplorer::CanPaste() const
{
  return CanPasteData(QGuiApplication::clipboard()->mimeData());
}

// Replaces all the marks, so an empty list removes them. Thumbnails hold a flag of their own and
// are updated one by one; the grid and the tree ask IsCut while painting and need only a repaint.
void TFormImageExplorer::SetCutMarks(const QStringList &aNames)
{
  fCutMarks = QSet<QString>(aNames.begin(), aNames.end());
  TThumbItems &lItems = ThumbView->Items();
  for (int i = 0; i < lItems.Count(); ++i)
    lItems[i]->SetCut(fCutMarks.contains(lItems[i]->FullFileName()));
  Grid->viewport()->update();
  FolderTree->viewport()->update();
}
