// The side panels: the preview of the focused picture (with its stored
// rotation) and its pop-up menu, and the folder and bookmark panels that
// share the left side.

#include "explorer/FrmImageExplorer.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "database/DataModIE.h"
#include "imaging/twImageViewer/twImage.h"
#include "imaging/twImageViewer/twThumbView.h"

#include <QAction>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeView>

namespace {

// The desktop's colour as the view's Windows-ordered colour value.
TColor WinColorOf(const QColor &c)
{
  // Red sits in the lowest byte: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
  return TColor(c.red() | (c.green() << 8) | (c.blue() << 16));
}

} // namespace

// Needs the three docks and MenuSidebar to exist, and must run before CreatePreviewPopup, which
// uses twImagePreview.
void TFormImageExplorer::CreatePreview()
{
  twImagePreview = new TtwImage(DockPreview);
  twImagePreview->setObjectName(QStringLiteral("twImagePreview"));
  // Fitted, never enlarged.
  twImagePreview->SetFitReduceOnly(true);
  twImagePreview->SetScrollBars(true);
  twImagePreview->Color = WinColorOf(palette().color(QPalette::Base));
  twImagePreview->HighlightColor = twImagePreview->Color;
  twImagePreview->OnDblClick = [this](TtwImage *) { RunGuarded([this] { ExecDefaultAction(); }); };
  twImagePreview->installEventFilter(this);
  DockPreview->setWidget(twImagePreview);

  // Action holds the address of the form's member, so the loop below can fill it in. The preview
  // has no Toggle, as it does not take turns with another panel.
  const struct {
    QDockWidget *Dock;
    QAction **Action;
    const char *Caption, *Hint;
    QKeyCombination Key;
    void (TFormImageExplorer::*Toggle)();
  } kSideBars[] = {
      {DockFolders, &ActionViewFolders, "Folders", "Show folders sidebar", Qt::CTRL | Qt::Key_F,
       &TFormImageExplorer::ToggleSideBarFolders},
      {DockBookmarks, &ActionViewBookmarks, "Bookmarks", "Show bookmarks sidebar", Qt::CTRL | Qt::Key_B,
       &TFormImageExplorer::ToggleSideBarBookmarks},
      {DockPreview, &ActionViewPreview, "Image Preview", "", Qt::CTRL | Qt::Key_P, nullptr},
  };
  for (const auto &s : kSideBars) {
    // The dock's own action: closing the panel by its title bar unchecks it too.
    QAction *a = *s.Action = s.Dock->toggleViewAction();
    a->setText(QLatin1String(s.Caption));
    a->setShortcut(s.Key);
    // With an empty hint the action keeps Qt's default tooltip, made from its text.
    if (*s.Hint)
      a->setToolTip(QLatin1String(s.Hint));
    // Added to the window as well as the menu, so the shortcut still works while full-screen mode
    // hides the menu bar.
    addAction(a);
    MenuSidebar->addAction(a);
    // Copied because the table is gone by the time the action is triggered.
    const auto lToggle = s.Toggle;
    if (lToggle)
      connect(a, &QAction::triggered, this, [this, lToggle] { RunGuarded([&] { (this->*lToggle)(); }); });
  }
  // LoadPreviewImage does nothing while the dock is hidden, so opening the panel has to ask for
  // the picture.
  connect(ActionViewPreview, &QAction::triggered, this, [this](bool aShown) {
    if (aShown)
      DelayedLoadPreviewImage(true);
  });
  fPreviewUpdate.Run = [this] {
    LoadPreviewImage();
    ViewerLoadFocused();
  };
  fPanelUpdate.Run = [this] { UpdatePanelsAndWindows(); };
}

void TFormImageExplorer::CreatePreviewPopup()
{
  PopupPreview = new QMenu(this);
  PopupPreview->addAction(ActionViewer);
  PopupPreview->addAction(ActionOpen);
  PopupPreview->addAction(ActionEdit);
  PopupPreview->addSeparator();
  const struct {
    const char *Caption;
    std::function<void(TtwImage &)> Run;
  } kZooms[] = {
      {"Zoom In", [](TtwImage &v) { v.ZoomIn(zcWindow, false); }},
      {"Zoom Out", [](TtwImage &v) { v.ZoomOut(zcWindow, false); }},
      {"Zoom Best Fit", [](TtwImage &v) { v.ZoomFit(); }},
      {"Zoom Actual Size", [](TtwImage &v) { v.ZoomOnWindowCenter(100); }},
  };
  for (const auto &z : kZooms) {
    // The handler keeps its own copy, as kZooms ends with this method.
    const auto lRun = z.Run;
    PopupPreview->addAction(QLatin1String(z.Caption), this, [this, lRun] { lRun(*twImagePreview); });
  }
  PopupPreview->addSeparator();
  QMenu *lRotate = PopupPreview->addMenu(QStringLiteral("Rotate"));
  const std::pair<const char *, QAction *> kRotate[] = {{"Right", ActionRotateRight},
                                                        {"Left", ActionRotateLeft},
                                                        {"180 Degrees", ActionRotate180},
                                                        {"Reset", ActionRotateReset}};
  for (const auto &r : kRotate) {
    // Each entry is a new action with a short caption that passes its click on to the shared
    // command.
    QAction *lCommand = r.second;
    lRotate->addAction(QLatin1String(r.first), lCommand, &QAction::trigger);
  }
  QMenu *lInfo = PopupPreview->addMenu(QStringLiteral("Info"));
  lInfo->addActions({ActionEXIFInfo, ActionIPTCInfo, ActionJpegComment});
  lInfo->addAction(ActionProperties);
  twImagePreview->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(twImagePreview, &QWidget::customContextMenuRequested, this, [this](const QPoint &aPos) {
    EnableFileCommands();
    PopupPreview->popup(twImagePreview->mapToGlobal(aPos));
  });
}

// Forgetting the file name matters as much as clearing the picture: otherwise LoadPreviewImage
// would take the same file for loaded and leave the panel empty.
void TFormImageExplorer::ClearPreview()
{
  twImagePreview->Clear();
  fLoadedPreviewFile.clear();
}

// Without a focused picture, or with a folder focused, the picture already shown stays.
void TFormImageExplorer::LoadPreviewImage()
{
  if (DockPreview->isHidden() || !DataModIE)
    return;
  const TExplorerItem lFocused = ItemView().Focused();
  if (lFocused.ID < 0 || lFocused.IsFolder)
    return;
  // Has to come before MemImageInfo is read, so that the record is the focused picture's.
  DBLocateFocusedItem();
  const TMemImageInfo &r = DataModIE->MemImageInfo;
  // Only the name is compared: a changed rotation of the same file shows here only after
  // fLoadedPreviewFile was cleared.
  if (r.FullFilename == fLoadedPreviewFile)
    return;
  twImagePreview->LoadFromFile(r.FullFilename, r.Rotation);
  // Noted after the load, so a load that throws is tried again next time.
  fLoadedPreviewFile = r.FullFilename;
}

// ---- folders and bookmarks: one shown at a time on the left

void TFormImageExplorer::SwitchSideBar(QDockWidget *aDock, QDockWidget *aOther)
{
  // The dock's own action has switched aDock already.
  if (!aOther->isHidden()) {
    // Read before hiding, so the panel taking over gets the same width: folders at 240 pixels give
    // bookmarks 240.
    const int lWidth = aOther->width();
    aOther->hide();
    if (!aDock->isHidden())
      resizeDocks({aDock}, {lWidth}, Qt::Horizontal);
  }
  if (!aDock->isHidden() && aDock->widget())
    aDock->widget()->setFocus();
}

void TFormImageExplorer::ToggleSideBarFolders()
{
  SwitchSideBar(DockFolders, DockBookmarks);
}

void TFormImageExplorer::ToggleSideBarBookmarks()
{
  SwitchSideBar(DockBookmarks, DockFolders);
}

// Showing a dock from code does not emit triggered, so the toggle is called by hand, after show()
// because SwitchSideBar expects the dock already switched. If the panel is already shown, the
// focus stays where it is.
void TFormImageExplorer::ViewSideBarFolders()
{
  if (!DockFolders->isHidden())
    return;
  DockFolders->show();
  ToggleSideBarFolders();
}
