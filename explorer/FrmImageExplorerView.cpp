// View commands (view type, sub-folders, thumbnail size, "NEW" badge), the
// two delayed updates after a selection change, and the keys and wheel the
// window handles before its controls.

#include "explorer/FrmImageExplorer.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TwWaitCursor.h"
#include "explorer/ExplorerRules.h"
#include "explorer/FrmFullScreen.h"
#include "imaging/twImageViewer/twImage.h"
#include "imaging/twImageViewer/twThumbView.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>

// ---- view commands

void TFormImageExplorer::ChangeImageViewType(TImageViewType aViewType, TThumbviewDisplayStyle aDisplayStyle)
{
  // A call that changes neither view nor style ends before any setting is touched or process
  // stopped; a new style within the thumbnail view still takes the whole path.
  TWaitCursor lWait;
  if (aViewType == Settings.ImageViewType && aDisplayStyle == Settings.ThumbViewDisplayStyle)
    return;
  // Remembered by ID, because a position in one view need not mean the same item in the other;
  // SelectItemByID looks it up again once SetGUI is through.
  const int32_t lID = FocusedItemID();
  Settings.ImageViewType = aViewType;
  Settings.ThumbViewDisplayStyle = aDisplayStyle;
  TerminateShow = true;
  // Settings takes the style for either view, but the thumbnail view is told of it only when it is
  // the one to be shown.
  if (aViewType == ivtThumbs) {
    KillAllProcesses();
    ThumbView->SetDisplayStyle(aDisplayStyle);
  }
  // Asked before SetGUI: Qt moves the focus on when a focused widget is hidden, and afterwards the
  // answer could be wrong.
  const bool lViewFocused = ThumbView->hasFocus() || Grid->hasFocus();
  SetGUI(fCurrentFolder.FullName, rtGUIOnly);
  SelectItemByID(lID);
  // The panels' room depends on the view's first row, once it is laid out.
  QMetaObject::invokeMethod(
      this, [this] { LimitInfoPanelArea(); }, Qt::QueuedConnection);
  // The focus stays with the file view, not the next control in line.
  if (lViewFocused)
    (aViewType == ivtGrid ? static_cast<QWidget *>(Grid) : ThumbView)->setFocus();
}

void TFormImageExplorer::SetShowSubFolders(bool aShow)
{
  // Stored before RefreshView, so that whatever reads the setting meanwhile, as CheckedItemsCount
  // does, sees the new value.
  Settings.ShowSubFolders = aShow;
  ActionViewSubFolders->setChecked(aShow);
  RefreshView();
}

// The slider leads. A size that differs from its value is only handed to it, and its change signal
// calls this method again; with the slider at 100 and a request for 140 (both within the limits),
// the first call sets the slider and returns, the second finds 140 equal and stores it. Blocking
// the slider's signals would therefore lose the new size.
void TFormImageExplorer::SetThumbnailSize(int aSize)
{
  const int lSize = std::clamp(aSize, kThumbSizeMin, kThumbSizeMax);
  if (TrackBarThumbSize->value() != lSize) {
    TrackBarThumbSize->setValue(lSize); // comes back here
    return;
  }
  Settings.ImageExplorerThumbnailWidth = lSize;
  Settings.ImageExplorerThumbnailHeight = lSize;
  ThumbView->SetThumbnailMinSize(lSize, lSize);
  LimitInfoPanelArea();
}

void TFormImageExplorer::SetNewLabelVisible(bool aVisible)
{
  Settings.NewLabelVisible = aVisible;
  ActionNewLabelVisible->setChecked(aVisible);
  ThumbView->SetNewLabelVisible(aVisible);
}

void TFormImageExplorer::SetNewLabelDays(int32_t aDays)
{
  Settings.NewLabelDays = aDays;
  ThumbView->SetNewLabelDays(aDays);
  // An index outside the menu's actions means no entry stands for this number of days, so the
  // custom entry gets the check mark instead.
  const int lEntry = NewLabelDaysEntryIndex(aDays);
  const QList<QAction *> lEntries = MenuNewIfYounger->actions();
  if (lEntry >= 0 && lEntry < lEntries.size())
    lEntries[lEntry]->setChecked(true);
  else
    ActionNewLabelCustom->setChecked(true);
}

// ---- selection changes and the delayed updates

void TFormImageExplorer::SelectNewItem()
{
  // The status bar follows at once, the panels after 100 ms and the preview after 200 ms, both
  // counted from the latest change, so running through a folder with the arrow keys does not fill
  // the panels for each picture passed.
  UpdateStatusbar();
  DelayedPanelsAndWindowsUpdate();
  DelayedLoadPreviewImage(false);
  ViewerFollowFocus();
}

// A new request before the due time moves it; the step runs at the first tick after.
void TFormImageExplorer::RequestDelayedStep(TDelayedStep &aStep, int aDelayMs)
{
  // Only the due time moves; a running timer is not restarted. A panel request at 1000 ms is due
  // at 1100; a second at 1060 moves that to 1160, and a tick at 1120 finds it too early and waits.
  aStep.Due = fClock.elapsed() + aDelayMs;
  if (!aStep.Timer->isActive())
    aStep.Timer->start();
}

// Each early return leaves the timer active, so a step held back is looked at again on the next
// tick without a new request. This needs a repeating timer.
void TFormImageExplorer::DelayedStepTick(TDelayedStep &aStep)
{
  // A question open meanwhile (its box runs the event loop) is answered
  // first, and a save that asked is over: the panels' update saves the edits
  // the question is about, and would ask about them a second time.
  if (fClock.elapsed() < aStep.Due || qobject_cast<QMessageBox *>(QApplication::activeModalWidget())
      || MetadataSaveRunning() || fBulkCommandRunning)
    return;
  // Stopped before the step runs: a request made from within Run finds the timer inactive and
  // starts it again, whereas stopping it afterwards would cancel that request.
  aStep.Timer->stop();
  if (aStep.Run)
    aStep.Run();
}

void TFormImageExplorer::DelayedPanelsAndWindowsUpdate()
{
  RequestDelayedStep(fPanelUpdate, 100);
}

void TFormImageExplorer::DelayedLoadPreviewImage(bool aForceLoad)
{
  // Cleared even when neither window below is visible, so a forced load is not forgotten: the next
  // preview step finds no file noted as loaded.
  if (aForceLoad)
    fLoadedPreviewFile.clear();
  // Without a visible preview or viewer no step is queued. The viewer is created on first use,
  // hence the test for null.
  if (DockPreview->isVisible() || (FormFullScreen && FormFullScreen->isVisible()))
    RequestDelayedStep(fPreviewUpdate, 200);
}

void TFormImageExplorer::SwitchDebugMode()
{
  // The record keys that ShowFocusedItemInfo adds to the name follow with the status bar's next
  // update.
  DebugMode = !DebugMode;
  MemoDebug->setVisible(DebugMode);
  if (auto *lButton = findChild<QWidget *>(QStringLiteral("ButtonDebug1")))
    lButton->setVisible(DebugMode);
  MenuDebug->menuAction()->setVisible(DebugMode);
  QApplication::beep();
}

// ---- wheel and keys

bool TFormImageExplorer::ThumbViewWheel(QWheelEvent *aEvent)
{
  // A purely sideways turn has no vertical part and is left to the view.
  const int lDelta = aEvent->angleDelta().y();
  if (lDelta == 0)
    return false;
  const Qt::KeyboardModifiers m = aEvent->modifiers();
  // The modifiers must match exactly, so Ctrl+Shift or Ctrl+Alt with the wheel falls through to
  // the view.
  if (m == Qt::ControlModifier) {
    // Goes through the slider, whose change ends in SetThumbnailSize, so the settings, the view
    // and the panels follow from one place.
    TrackBarThumbSize->setValue(WheelThumbSize(TrackBarThumbSize->value(), lDelta));
    return true;
  }
  // One event moves one item, however large its delta: -120 and -360 both select the next one.
  if (m == Qt::AltModifier) {
    if (lDelta < 0)
      SelectNext();
    else
      SelectPrevious();
    return true;
  }
  return false;
}

namespace {

// One row of the key table. Run is a plain function pointer, so its lambdas can capture nothing
// and get the window and the folder tree passed in.
struct TWindowKey {
  int Key;
  Qt::KeyboardModifiers Modifiers;
  void (*Run)(TFormImageExplorer &aForm, QTreeView &aTree);
};

// Moves over the rows as displayed, so children of a collapsed folder are skipped. Past the first
// or last row the index is invalid, and setting that would leave the tree without a current
// folder.
void MoveTreeFocus(QTreeView &aTree, bool aDown)
{
  const QModelIndex lNext = aDown ? aTree.indexBelow(aTree.currentIndex()) : aTree.indexAbove(aTree.currentIndex());
  if (lNext.isValid())
    aTree.setCurrentIndex(lNext);
}

// Keys that work wherever the focus is in the window.
const TWindowKey kWindowKeys[] = {
    {Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier,
     [](TFormImageExplorer &, QTreeView &t) { t.collapse(t.currentIndex()); }},
    {Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier,
     [](TFormImageExplorer &, QTreeView &t) { t.expand(t.currentIndex()); }},
    {Qt::Key_Up, Qt::ControlModifier | Qt::AltModifier,
     [](TFormImageExplorer &, QTreeView &t) { MoveTreeFocus(t, false); }},
    {Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier,
     [](TFormImageExplorer &, QTreeView &t) { MoveTreeFocus(t, true); }},
    {Qt::Key_PageDown, Qt::AltModifier, [](TFormImageExplorer &f, QTreeView &) { f.SelectNext(); }},
    {Qt::Key_Right, Qt::AltModifier, [](TFormImageExplorer &f, QTreeView &) { f.SelectNext(); }},
    {Qt::Key_PageUp, Qt::AltModifier, [](TFormImageExplorer &f, QTreeView &) { f.SelectPrevious(); }},
    {Qt::Key_Left, Qt::AltModifier, [](TFormImageExplorer &f, QTreeView &) { f.SelectPrevious(); }},
    {Qt::Key_Home, Qt::AltModifier, [](TFormImageExplorer &f, QTreeView &) { f.SelectFirst(); }},
    {Qt::Key_End, Qt::AltModifier, [](TFormImageExplorer &f, QTreeView &) { f.SelectLast(); }},
    {Qt::Key_Up, Qt::AltModifier, [](TFormImageExplorer &f, QTreeView &) { f.SelectUp(); }},
    {Qt::Key_Down, Qt::AltModifier, [](TFormImageExplorer &f, QTreeView &) { f.SelectDown(); }},
    {Qt::Key_K, Qt::ControlModifier,
     [](TFormImageExplorer &f, QTreeView &) {
       f.EditSearch->setFocus();
       // With the old text selected, the first letter typed replaces it.
       f.EditSearch->selectAll();
     }},
    {Qt::Key_U, Qt::ControlModifier, [](TFormImageExplorer &f, QTreeView &) { f.MoveOneFolderUp(); }},
    {Qt::Key_W, Qt::ControlModifier, [](TFormImageExplorer &f, QTreeView &) { f.close(); }},
};

bool IsEnterKey(const QKeyEvent *aEvent)
{
  return aEvent->key() == Qt::Key_Return || aEvent->key() == Qt::Key_Enter;
}

} // namespace

// Offers the key to one taker after the other and stops at the first that accepts; true means it
// must not reach the focused control. The table comes before FileOpsKey, so a combination known to
// both belongs to the table.
bool TFormImageExplorer::WindowKey(QKeyEvent *aEvent)
{
  // Drops the other flags, such as the one Qt sets for keypad keys, which would make the exact
  // comparisons below fail.
  const Qt::KeyboardModifiers m = aEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  if (aEvent->key() == Qt::Key_D && m == (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) {
    SwitchDebugMode();
    return true;
  }
  for (const TWindowKey &k : kWindowKeys)
    if (k.Key == aEvent->key() && k.Modifiers == m) {
      k.Run(*this, *FolderTree);
      return true;
    }
  if (FileOpsKey(aEvent))
    return true;
  // Its outcome does not stop the key. It sees only keys that nothing above has taken.
  MoveKeySelectsFocused(aEvent);
  // Escape typed in a line edit stays with that edit. Shift does not matter here, while Ctrl, Alt
  // or both together keep full screen on.
  if (aEvent->key() == Qt::Key_Escape && fIsFullScreen && !qobject_cast<QLineEdit *>(QApplication::focusWidget())
      && m != Qt::ControlModifier && m != Qt::AltModifier && m != (Qt::ControlModifier | Qt::AltModifier)) {
    SetFullScreen(false);
    return true;
  }
  // The focus is tested first, so Backspace in a text field still deletes a character and does not
  // change the folder.
  return FileViewHasFocus() && ThumbViewKey(aEvent);
}

bool TFormImageExplorer::ThumbViewKey(QKeyEvent *aEvent)
{
  // Shift is not tested, so Shift+Backspace goes one folder up as well.
  if (aEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
    return false;
  switch (aEvent->key()) {
  case Qt::Key_Backspace: MoveOneFolderUp(); return true;
  default: return false;
  }
}

// Some cases take the event by setting lHandled, which keeps it from the watched object; others
// only react and let it go on to the base class. Drag and drop is asked first and ends the filter
// when it takes the event.
bool TFormImageExplorer::eventFilter(QObject *aWatched, QEvent *aEvent)
{
  bool lHandled = false;
  if (DragDropEvent(aWatched, aEvent))
    return true;
  switch (aEvent->type()) {
  // WindowKey is asked only for the widget that has the focus. Qt passes an ignored key press up
  // through the parents, and answering at each of them could run one command several times.
  case QEvent::KeyPress:
    if ((aWatched == BoxSortImages || aWatched == BoxSortFolders)
        && (static_cast<QKeyEvent *>(aEvent)->key() == Qt::Key_Up
            || static_cast<QKeyEvent *>(aEvent)->key() == Qt::Key_Down)) {
      // Does not return until the menu is closed, so the key press counts as handled only then.
      static_cast<QToolButton *>(aWatched)->showMenu();
      lHandled = true;
    } else if (CBFolderHistory && (aWatched == CBFolderHistory || aWatched == CBFolderHistory->lineEdit())
               && IsEnterKey(static_cast<QKeyEvent *>(aEvent))) {
      // Enter in the folder box opens the typed path, and is taken here: the
      // box (which holds the focus for its edit) would take only listed paths.
      RunGuarded([this] { FolderHistoryTyped(CBFolderHistory->currentText()); });
      lHandled = true;
    } else if (aWatched->isWidgetType() && static_cast<QWidget *>(aWatched)->window() == this && isActiveWindow()
               && aWatched == QApplication::focusWidget())
      RunGuarded([&] { lHandled = WindowKey(static_cast<QKeyEvent *>(aEvent)); });
    break;
  case QEvent::Wheel:
    if (aWatched == ThumbView)
      RunGuarded([&] { lHandled = ThumbViewWheel(static_cast<QWheelEvent *>(aEvent)); });
    else if (Grid && aWatched == Grid->viewport())
      RunGuarded([&] { lHandled = GridWheel(static_cast<QWheelEvent *>(aEvent)); });
    break;
  case QEvent::MouseMove:
    if (aWatched == ThumbView && fIsFullScreen)
      FullScreenMouseMove(static_cast<QMouseEvent *>(aEvent)->position().toPoint());
    break;
  // Only other top-level windows count, and only once the explorer has been shown; its own closing
  // is not dealt with here.
  case QEvent::Close:
    if (fFormShown && aWatched != this && aWatched->isWidgetType() && static_cast<QWidget *>(aWatched)->isWindow())
      SaveOptionsSoon();
    break;
  case QEvent::MouseButtonDblClick:
    if (aWatched == ToolbarFullScreen) {
      SetFullScreen(!fIsFullScreen);
      lHandled = true;
    }
    break;
  case QEvent::ToolTip:
    // The pictures' hints follow their option at once.
    lHandled = !Settings.ShowImageHints && (aWatched == ThumbView || (Grid && aWatched == Grid->viewport()));
    break;
  // A key held down sends a release with each repeat. Leaving those out gives one step for each
  // real release of Space.
  case QEvent::KeyRelease:
    if (aWatched == static_cast<QObject *>(twImagePreview) && static_cast<QKeyEvent *>(aEvent)->key() == Qt::Key_Space
        && !static_cast<QKeyEvent *>(aEvent)->isAutoRepeat()) {
      SelectNext();
      lHandled = true;
    }
    break;
  case QEvent::Show:
  case QEvent::Hide:
  case QEvent::ShowToParent: // also while their hidden area keeps them from being shown
  case QEvent::HideToParent:
  case QEvent::LayoutRequest:
    if (aWatched == PanelImageInfo || aWatched == PanelFolderInfo) {
      ArrangeInfoPanels();
      // Their area is there while one of them is.
      if (auto *lArea = findChild<QScrollArea *>(QStringLiteral("PanelInfoArea"))) {
        // Asks isHidden and not isVisible: inside a hidden area no panel is visible, so the area
        // could not come back by that test once it was hidden.
        lArea->setVisible(!PanelImageInfo->isHidden() || !PanelFolderInfo->isHidden());
        lArea->updateGeometry();
      }
    }
    break;
  case QEvent::Resize:
    if (aWatched == centralWidget() || aWatched == Grid || aWatched == ThumbView)
      LimitInfoPanelArea();
    if (aWatched == statusBar())
      ArrangeStatusItems();
    if (aWatched == PanelImageInfo || aWatched == PanelFolderInfo
        || (PanelImageInfo && aWatched == PanelImageInfo->parentWidget()->parentWidget()))
      ArrangeInfoPanels();
    // The width is kept only from a visible dock after the window was shown, so sizes passed
    // through while it is being built do not replace the stored one.
    if (aWatched == DockFolders && fFormShown && DockFolders->isVisible())
      FormSettings.ImageExplorerSidepanelWidth = DockFolders->width();
    break;
  default: break;
  }
  return lHandled || QMainWindow::eventFilter(aWatched, aEvent);
}
