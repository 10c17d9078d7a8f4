// The explorer's place on the screen: the remembered placement, the side
// panel's width and the window's own full-screen mode.

#include "explorer/FrmImageExplorer.h"

#include "core/FormPlace.h"
#include "core/StickForm.h"
#include "core/UserDefs.h"
#include "core/twshared/TwUtils.h"
#include "explorer/ExplorerRules.h"
#include "imaging/twImageViewer/twThumbView.h"

#include <QDockWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

namespace {

TFormPlace ExplorerPlace()
{
  TFormSettings &f = FormSettings;
  TFormPlace p{&f.ImageExplorerLeft, &f.ImageExplorerTop, &f.ImageExplorerWidth, &f.ImageExplorerHeight};
  p.Large = true;
  return p;
}

} // namespace

void TFormImageExplorer::RestoreWindowPlace()
{
  const TFormSettings &f = FormSettings;
  RestoreFormPlace(this, ExplorerPlace());
  // A window closed in full-screen mode comes back maximized.
  if (f.ImageExplorerFullScreen || f.ImageExplorerMaximized)
    setWindowState((windowState() & ~Qt::WindowFullScreen) | Qt::WindowMaximized);
}

void TFormImageExplorer::StoreWindowPlace()
{
  TFormSettings &f = FormSettings;
  if (fIsFullScreen) {
    f.ImageExplorerFullScreen = true;
    f.ImageExplorerMaximized = false;
    return;
  }
  f.ImageExplorerFullScreen = false;
  if (isMaximized()) {
    f.ImageExplorerMaximized = true;
    return;
  }
  f.ImageExplorerMaximized = false;
  StoreFormPlace(this, ExplorerPlace());
}

// While the window system takes the window in or out of full screen the
// sizes it passes through are neither place to keep.
void TFormImageExplorer::moveEvent(QMoveEvent *aEvent)
{
  QMainWindow::moveEvent(aEvent);
  if (fFormShown && isVisible() && !isFullScreen())
    StoreWindowPlace();
}

void TFormImageExplorer::resizeEvent(QResizeEvent *aEvent)
{
  QMainWindow::resizeEvent(aEvent);
  if (fFormShown && isVisible() && !isFullScreen())
    StoreWindowPlace();
}

// A first window is tall enough for the information panels to show whole
// beside the pictures' first row, as far as the screen allows: they scroll
// only in a window the user made smaller.
void TFormImageExplorer::FitWindowToInfoPanels()
{
  auto *lArea = findChild<QScrollArea *>(QStringLiteral("PanelInfoArea"));
  if (!lArea || lArea->isHidden() || windowState() != Qt::WindowNoState || !screen())
    return;
  const QRect lScreen = screen()->availableGeometry();
  const QRect lFrame = frameGeometry();
  const int lGrow = std::min(lArea->sizeHint().height() - lArea->height(), lScreen.height() - lFrame.height());
  if (lGrow <= 0)
    return;
  // It grows about its middle and stays on the screen.
  const int lTop = std::clamp(lFrame.top() - lGrow / 2, lScreen.top(), lScreen.bottom() + 1 - lFrame.height() - lGrow);
  setGeometry(QRect(geometry().topLeft() + QPoint(0, lTop - lFrame.top()), size() + QSize(0, lGrow)));
}

void TFormImageExplorer::SetSidePanelWidth()
{
  const int lWidth = SidePanelWidth(width(), FormSettings.ImageExplorerSidepanelWidth);
  FormSettings.ImageExplorerSidepanelWidth = lWidth;
  resizeDocks({DockFolders, DockBookmarks, DockPreview}, {lWidth, lWidth, lWidth}, Qt::Horizontal);
}

// ---- full-screen mode

void TFormImageExplorer::SetFullScreen(bool aOn)
{
  if (aOn == fIsFullScreen)
    return;
  if (aOn) {
    StoreWindowPlace();
    fStateBeforeFullScreen = windowState() & ~(Qt::WindowFullScreen | Qt::WindowMinimized);
    fNormalGeometry = isMaximized() ? normalGeometry() : geometry();
    fIsFullScreen = true;
    ShowToolbars(false);
    showFullScreen();
    return;
  }
  fHideTimer->stop();
  if (fFullScreenToolbarsHidden)
    unsetCursor();
  // Back to the state before. Window managers differ in what they restore
  // (some keep the full-screen width), so a normal window is put back where
  // it stood. Until the state is set the window still counts as full
  // screen, so the way there does not overwrite the stored state.
  if (fStateBeforeFullScreen.testFlag(Qt::WindowMaximized)) {
    showMaximized();
  } else {
    showNormal();
    if (fNormalGeometry.isValid())
      setGeometry(fNormalGeometry);
  }
  fIsFullScreen = false;
  StoreWindowPlace();
  ShowToolbars(true);
}

void TFormImageExplorer::ShowToolbars(bool aShow)
{
  fFullScreenToolbarsHidden = !aShow;
  menuBar()->setVisible(aShow);
  for (QToolBar *t : {ToolbarGeneral, ToolbarFolder})
    t->setVisible(aShow);
  statusBar()->setVisible(aShow);
  ToolbarFullScreen->setVisible(aShow && fIsFullScreen);
}

void TFormImageExplorer::FullScreenMouseMove(const QPoint &aPos)
{
  if (!fIsFullScreen || aPos == fMousePos)
    return;
  fMousePos = aPos;
  fHideTimer->stop();
  const QPoint p = mapFromGlobal(ThumbView->mapToGlobal(aPos));
  const bool lNearEdge = !(p.x() > 3 && p.x() < width() - 3 && p.y() > 3 && p.y() < height() - 3);
  if (lNearEdge)
    ShowToolbars(true);
  else
    fHideTimer->start();
}
