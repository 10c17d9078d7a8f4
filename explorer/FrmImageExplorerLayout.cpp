// The explorer's controls: menus, toolbars, side panels, the client area and
// the status bar, and the stored toolbar and dock layout.

#include "explorer/FrmImageExplorer.h"

#include "core/CommandStandIn.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/twshared/TwDesktopIcons.h"
#include "core/twshared/TwElidedLabelUI.h"
#include "core/twshared/TwFormToolbarCustomizer.h"
#include "explorer/ExplorerRules.h"
#include "imaging/twImageViewer/twThumbView.h"
#include "platform/SettingsStore.h"

#include <QActionEvent>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDockWidget>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSlider>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Asks for the height its panels need now: a plain scroll area keeps the size
// they first asked for, which left a panel filled in later cut in half.
class TPanelScrollArea : public QScrollArea {
public:
  using QScrollArea::QScrollArea;
  QSize sizeHint() const override
  {
    const int f = 2 * frameWidth();
    return widget() ? widget()->sizeHint() + QSize(f, f) : QScrollArea::sizeHint();
  }
};

// The button of aAction on aToolbar shows its caption beside its icon,
// whatever the toolbar shows of the others, also after a customized layout
// put it back: an icon alone does not say what it opens.
class TLabelledButton : public QObject {
public:
  TLabelledButton(QToolBar *aToolbar, QAction *aAction) : QObject(aToolbar), fToolbar(aToolbar), fAction(aAction)
  {
    aToolbar->installEventFilter(this);
    Label();
  }
  bool eventFilter(QObject *aWatched, QEvent *aEvent) override
  {
    // The button is made as the toolbar handles the event.
    if (aWatched == fToolbar && aEvent->type() == QEvent::ActionAdded
        && static_cast<QActionEvent *>(aEvent)->action() == fAction)
      QMetaObject::invokeMethod(
          this, [this] { Label(); }, Qt::QueuedConnection);
    return false;
  }

private:
  void Label()
  {
    if (auto *b = qobject_cast<QToolButton *>(fToolbar->widgetForAction(fAction)))
      b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  }
  QToolBar *fToolbar;
  QAction *fAction;
};

QAction *Checkable(QAction *a, bool aChecked)
{
  a->setCheckable(true);
  a->setChecked(aChecked);
  return a;
}

} // namespace

void TFormImageExplorer::CreateControls()
{
  // The information panels and the preview (with the viewer) are filled by
  // these steps once they exist.
  const struct {
    TDelayedStep *Step;
    int Interval;
    const char *Name;
  } kSteps[] = {{&fPanelUpdate, 20, "PanelUpdate"}, {&fPreviewUpdate, 220, "PreviewUpdate"}};
  for (const auto &d : kSteps) {
    d.Step->Timer = new QTimer(this);
    d.Step->Timer->setObjectName(QLatin1String(d.Name));
    d.Step->Timer->setInterval(d.Interval);
    TDelayedStep *lStep = d.Step;
    connect(lStep->Timer, &QTimer::timeout, this, [this, lStep] { RunGuarded([&] { DelayedStepTick(*lStep); }); });
  }
  fHideTimer = new QTimer(this);
  fHideTimer->setInterval(1500);
  fHideTimer->setSingleShot(true);
  connect(fHideTimer, &QTimer::timeout, this, [this] {
    if (ThumbView->rect().contains(ThumbView->mapFromGlobal(QCursor::pos())))
      ShowToolbars(false);
  });
  CreateCentralArea();
  CreateGrid();
  CreateActions();
  CreateToolbars();
  CreateMenus();
  CreateDocks();
  CreateStatusBar();
  CreateCheckMarkControls();
  CreateSortControls();
  CreateFileCommands();
  CreateBookmarksPanel();
  CreateInfoPanels();
  CreateCommands();
  CreateDragDrop();
  QApplication::instance()->installEventFilter(this);
}

void TFormImageExplorer::CreateCentralArea()
{
  auto *lClient = new QWidget(this);
  auto *lLayout = new QVBoxLayout(lClient);
  lLayout->setContentsMargins(0, 0, 0, 0);
  lLayout->setSpacing(1);
  ThumbView = new TTwThumbView(lClient);
  ThumbView->setObjectName(QStringLiteral("ThumbView"));
  // It paints every pixel of what it is asked to: the window's background
  // beneath it need not be painted first.
  ThumbView->setAttribute(Qt::WA_OpaquePaintEvent);
  ThumbView->setVisible(false);
  SetThumbViewColors();
  ThumbView->SetThumbnailMinSize(Settings.ImageExplorerThumbnailWidth, Settings.ImageExplorerThumbnailHeight);
  ThumbView->SetShowCropRectangles(Settings.ImageExplorerShowCropRectangles);
  ThumbView->SetNewLabelDays(Settings.NewLabelDays);
  ThumbView->SetNewLabelVisible(Settings.NewLabelVisible);
  ThumbView->OnFindFiles = [this](TTwThumbView *, TThumbItems &aItems) { ThumbViewFindFiles(aItems); };
  ThumbView->OnImageLoading = [this](TTwThumbView *, TThumbItem *&aItem, bool &aDoLoad) {
    ThumbViewImageLoading(aItem, aDoLoad);
  };
  ThumbView->OnImageLoaded = [this](TTwThumbView *, TThumbItem *aItem) { ThumbViewImageLoaded(aItem); };
  ThumbView->BeforeLoadImages = [this](TTwThumbView *) { ThumbViewBeforeLoadImages(); };
  ThumbView->AfterLoadImages = [this](TTwThumbView *) { ThumbViewAfterLoadImages(); };
  ThumbView->OnSelectItem = [this](TTwThumbView *, TThumbItem *, bool) {
    if (!SettingGUI)
      SelectNewItem();
  };
  ThumbView->installEventFilter(this);
  // The details grid's columns and rows come with the grid itself.
  Grid = new QTreeView(lClient);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setVisible(false);
  // The information panels scroll in an area of their own that leaves the
  // pictures at least their first row (LimitInfoPanelArea).
  auto *lPanelArea = new TPanelScrollArea(lClient);
  lPanelArea->setObjectName(QStringLiteral("PanelInfoArea"));
  lPanelArea->setFrameShape(QFrame::NoFrame);
  lPanelArea->setWidgetResizable(true);
  lPanelArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lPanelArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  lPanelArea->setVisible(false);
  auto *lPanels = new QWidget(lPanelArea);
  auto *lPanelsLayout = new QVBoxLayout(lPanels);
  lPanelsLayout->setContentsMargins(0, 0, 0, 0);
  lPanelsLayout->setSpacing(1);
  PanelImageInfo = new QWidget(lPanels);
  PanelImageInfo->setObjectName(QStringLiteral("PanelImageInfo"));
  PanelImageInfo->setVisible(false);
  PanelFolderInfo = new QWidget(lPanels);
  PanelFolderInfo->setObjectName(QStringLiteral("PanelFolderInfo"));
  PanelFolderInfo->setVisible(false);
  lPanelsLayout->addWidget(PanelImageInfo);
  lPanelsLayout->addWidget(PanelFolderInfo);
  lPanelsLayout->addStretch(1);
  lPanelArea->setWidget(lPanels);
  MemoDebug = new QPlainTextEdit(lClient);
  MemoDebug->setReadOnly(true);
  MemoDebug->setMaximumHeight(120);
  MemoDebug->setVisible(false);
  // The debug memo right below the file view; the folder panel 1 pixel below the image panel.
  lLayout->addWidget(ThumbView, 1);
  lLayout->addWidget(Grid, 1);
  lLayout->addWidget(MemoDebug);
  lLayout->addWidget(lPanelArea);
  setCentralWidget(lClient);
}

// Below the last row the view shows the desktop's base colour, like any list.
void TFormImageExplorer::SetThumbViewColors()
{
  ThumbView->SetBackgroundColor(ThumbView->palette().color(QPalette::Base).rgba());
}

void TFormImageExplorer::CreateActions()
{
  const auto lViewType = [this](TImageViewType t, TThumbviewDisplayStyle d) {
    return [this, t, d] { ChangeImageViewType(t, d); };
  };
  auto *lViews = new QActionGroup(this);
  ActionViewThumbs =
      Checkable(AddCommand(this, QStringLiteral("Thumbnails"), {}, lViewType(ivtThumbs, dsClassic)), false);
  ActionViewThumbsImagesOnly = Checkable(
      AddCommand(this, QStringLiteral("Thumbnails (images only)"), {}, lViewType(ivtThumbs, dsImageOnly)), false);
  ActionViewGrid = Checkable(
      AddCommand(this, QStringLiteral("Grid"), {}, lViewType(ivtGrid, Settings.ThumbViewDisplayStyle)), false);
  for (QAction *a : {ActionViewThumbs, ActionViewThumbsImagesOnly, ActionViewGrid})
    lViews->addAction(a);
  ActionViewSubFolders = Checkable(
      AddCommand(this, QStringLiteral("Folders"), Qt::Key_F4, [this] { SetShowSubFolders(!Settings.ShowSubFolders); }),
      Settings.ShowSubFolders);
  ActionNewLabelVisible = Checkable(AddCommand(this, QStringLiteral("Show \"New\" Label"), {},
                                               [this] { SetNewLabelVisible(!Settings.NewLabelVisible); }),
                                    Settings.NewLabelVisible);
  ActionFullScreen =
      AddCommand(this, QStringLiteral("Full Screen"), Qt::Key_F11, [this] { SetFullScreen(!fIsFullScreen); });
  ActionRefresh = AddCommand(this, QStringLiteral("Refresh"), Qt::Key_F5, [this] { RefreshView(); });
  ActionFolderUp = AddCommand(this, QStringLiteral("Up One Folder"), {}, [this] { MoveOneFolderUp(); });
  ActionWebPages = AddCommand(this, QStringLiteral("Zed Ired Ozizize..."), {}, [this] { ShowWebPageCreatorWindow(); });
  // The desktop's icons, by their freedesktop names.
  const auto Icon = [](QAction *a, std::initializer_list<const char *> aNames) { a->setIcon(DesktopIcon(aNames)); };
  Icon(ActionFolderUp, {"go-up"});
  Icon(ActionRefresh, {"view-refresh"});
  Icon(ActionViewThumbs, {"view-grid", "view-list-icons", "view-grid-symbolic"});
  Icon(ActionViewThumbsImagesOnly, {"view-preview", "image-x-generic"});
  Icon(ActionViewGrid, {"view-list-details", "view-list", "view-list-symbolic"});
  Icon(ActionViewSubFolders, {"folder"});
  Icon(ActionFullScreen, {"view-fullscreen"});
  Icon(ActionWebPages, {"applications-internet", "web-browser"});
  ActionViewImageInfoPanel =
      Checkable(AddCommand(this, QStringLiteral("Image Info"), {},
                           [this] { SetImageInfoPanelVisible(!Settings.ImageInfoPanelVisible); }),
                Settings.ImageInfoPanelVisible);
  ActionViewFolderInfoPanel =
      Checkable(AddCommand(this, QStringLiteral("Folder Info"), {},
                           [this] { SetFolderInfoPanelVisible(!Settings.FolderInfoPanelVisible); }),
                Settings.FolderInfoPanelVisible);
  Icon(ActionViewImageInfoPanel, {"dialog-information", "help-about"});
  Icon(ActionViewFolderInfoPanel, {"folder-documents", "folder"});
  ActionWebPages->setToolTip(QStringLiteral("Create image web pages"));
  ActionViewSubFolders->setToolTip(QStringLiteral("Show Folders"));
}

void TFormImageExplorer::CreateToolbars()
{
  ToolbarGeneral = addToolBar(QStringLiteral("General"));
  ToolbarGeneral->setObjectName(QStringLiteral("ToolbarGeneral"));
  ToolbarGeneral->addAction(ActionFolderUp);
  ToolbarGeneral->addAction(ActionRefresh);
  ToolbarGeneral->addSeparator();
  ToolbarGeneral->addAction(ActionViewThumbs);
  ToolbarGeneral->addAction(ActionViewGrid);
  ToolbarGeneral->addAction(ActionViewSubFolders);
  ToolbarGeneral->addSeparator();
  // Texts beside or under the icons, as the desktop has it.
  ToolbarGeneral->setToolButtonStyle(Qt::ToolButtonFollowStyle);
  fToolbarWebPages = CreateStandIn(ActionWebPages, this, QStringLiteral("Web Pages"));
  ToolbarGeneral->addAction(fToolbarWebPages);
  new TLabelledButton(ToolbarGeneral, fToolbarWebPages);

  ToolbarFolder = addToolBar(QStringLiteral("Folder"));
  ToolbarFolder->setObjectName(QStringLiteral("ToolbarFolder"));
  CBFolderHistory = new QComboBox(ToolbarFolder);
  CBFolderHistory->setObjectName(QStringLiteral("CBFolderHistory"));
  CBFolderHistory->setEditable(true);
  CBFolderHistory->setInsertPolicy(QComboBox::NoInsert);
  CBFolderHistory->setMaxCount(kFolderHistoryCount);
  CBFolderHistory->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  CBFolderHistory->setMinimumContentsLength(20);
  connect(CBFolderHistory, &QComboBox::textActivated, this,
          [this](const QString &aText) { RunGuarded([&] { FolderHistoryChosen(aText); }); });
  // Matching history entries are offered in a list, never written into the
  // typed text: Enter opens what was typed. Enter with the list open reaches
  // the edit here.
  CBFolderHistory->completer()->setCompletionMode(QCompleter::PopupCompletion);
  connect(CBFolderHistory->lineEdit(), &QLineEdit::returnPressed, this,
          [this] { RunGuarded([this] { FolderHistoryTyped(CBFolderHistory->currentText()); }); });
  ToolbarFolder->addWidget(CBFolderHistory);
  EditSearch = new QLineEdit(ToolbarFolder);
  EditSearch->setObjectName(QStringLiteral("EditSearch"));
  EditSearch->setPlaceholderText(QStringLiteral("Filter"));
  EditSearch->setClearButtonEnabled(true);
  EditSearch->setFixedWidth(160);
  connect(EditSearch, &QLineEdit::returnPressed, this, [this] { RunGuarded([this] { FilterFiles(); }); });
  // Emptied (its clear button, or the text deleted): the filter goes at once.
  connect(EditSearch, &QLineEdit::textEdited, this, [this](const QString &aText) {
    if (aText.isEmpty() && !fSearchFilter.isEmpty())
      RunGuarded([this] { FilterFiles(); });
  });
  ToolbarFolder->addWidget(EditSearch);
  auto *lSpacer = new QWidget(ToolbarFolder);
  lSpacer->setFixedWidth(5);
  ToolbarFolder->addWidget(lSpacer);

  addToolBarBreak(Qt::BottomToolBarArea);
  ToolbarFullScreen = new QToolBar(QStringLiteral("Full Screen"), this);
  ToolbarFullScreen->setObjectName(QStringLiteral("ToolbarFullScreen"));
  ToolbarFullScreen->setMovable(false);
  auto *lLeft = new QWidget(ToolbarFullScreen);
  lLeft->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  ToolbarFullScreen->addWidget(lLeft);
  ToolbarFullScreen->addAction(QStringLiteral("Exit Full screen (F11)"), this, [this] { SetFullScreen(false); });
  auto *lRight = new QWidget(ToolbarFullScreen);
  lRight->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  ToolbarFullScreen->addWidget(lRight);
  ToolbarFullScreen->addAction(QStringLiteral("Close"), this, &QWidget::close);
  ToolbarFullScreen->installEventFilter(this);
  addToolBar(Qt::TopToolBarArea, ToolbarFullScreen);
  ToolbarFullScreen->setVisible(false);
}

void TFormImageExplorer::CreateMenus()
{
  QMenu *lFile = menuBar()->addMenu(QStringLiteral("&File"));
  lFile->addAction(ActionWebPages);
  lFile->addSeparator();
  QAction *lExit = AddCommand(this, QStringLiteral("Exit"), QKeySequence::Quit, [this] { close(); });
  lExit->setIcon(DesktopIcon({"application-exit"}));
  lFile->addAction(lExit);

  QMenu *lView = menuBar()->addMenu(QStringLiteral("&View"));
  MenuLayout = lView->addMenu(QStringLiteral("Layout"));
  MenuLayout->addActions({ActionViewThumbs, ActionViewThumbsImagesOnly, ActionViewGrid});
  MenuSidebar = lView->addMenu(QStringLiteral("Sidebar"));
  QMenu *lPanels = lView->addMenu(QStringLiteral("Panels"));
  lPanels->addAction(ActionViewImageInfoPanel);
  lPanels->addAction(ActionViewFolderInfoPanel);
  CreateInfoTextCommands(lView);
  MenuNewImages = lView->addMenu(QStringLiteral("New Images"));
  MenuNewImages->addAction(ActionNewLabelVisible);
  MenuNewIfYounger = MenuNewImages->addMenu(QStringLiteral("New if younger than..."));
  auto *lDays = new QActionGroup(this);
  int n;
  const TNewLabelDaysEntry *e = NewLabelDaysEntries(n);
  for (int i = 0; i < n; ++i) {
    const int32_t lDaysValue = e[i].Days;
    QAction *a = Checkable(MenuNewIfYounger->addAction(QLatin1String(e[i].Caption)), false);
    connect(a, &QAction::triggered, this, [this, lDaysValue] { RunGuarded([&] { SetNewLabelDays(lDaysValue); }); });
    lDays->addAction(a);
  }
  // Checked for any other stored value; it has no command of its own.
  ActionNewLabelCustom = Checkable(MenuNewIfYounger->addAction(QStringLiteral("Custom")), false);
  ActionNewLabelCustom->setEnabled(false);
  lDays->addAction(ActionNewLabelCustom);
  SetNewLabelDays(Settings.NewLabelDays);
  CreateGridCommands(lView);
  lView->addSeparator();
  lView->addAction(ActionViewSubFolders); // the sort menus follow it
  lView->addSeparator();
  QMenu *lTheme = lView->addMenu(QStringLiteral("Theme"));
  for (const QString &lStyle : QStyleFactory::keys())
    lTheme->addAction(lStyle, this, [lStyle] { QApplication::setStyle(lStyle); });
  lView->addSeparator();
  lView->addAction(ActionFullScreen);
  lView->addAction(ActionRefresh);

  QMenu *lGo = menuBar()->addMenu(QStringLiteral("&Go"));
  lGo->addAction(ActionFolderUp);

  MenuDebug = menuBar()->addMenu(QStringLiteral("Debug"));
  MenuDebug->menuAction()->setVisible(false);
  MenuDebug->addAction(QStringLiteral("Clear Debug Memo"), MemoDebug, &QPlainTextEdit::clear);
}

void TFormImageExplorer::CreateDocks()
{
  setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
  struct TDock {
    QDockWidget **Dock;
    const char *Title;
    const char *Name;
  };
  const TDock kDocks[] = {{&DockFolders, "Folders", "DockFolders"},
                          {&DockBookmarks, "Bookmarks", "DockBookmarks"},
                          {&DockPreview, "Preview", "DockPreview"}};
  for (const TDock &d : kDocks) {
    *d.Dock = new QDockWidget(QLatin1String(d.Title), this);
    (*d.Dock)->setObjectName(QLatin1String(d.Name));
    addDockWidget(Qt::LeftDockWidgetArea, *d.Dock);
    (*d.Dock)->setVisible(false);
    // Which side panels are shown is kept as soon as it changes.
    connect(*d.Dock, &QDockWidget::visibilityChanged, this, [this] {
      if (fFormShown)
        SaveOptionsSoon();
    });
  }
  CreateFolderTree();
  DockFolders->setWidget(FolderTree);
  CreatePreview();
  DockFolders->installEventFilter(this);
}

namespace {
// What a squeezed status bar leaves of a file name, in average characters.
constexpr int kStatusNameChars = 16;
} // namespace

void TFormImageExplorer::CreateStatusBar()
{
  for (int i = 0; i < 5; ++i) {
    // A long name ends in "…", the whole of it in its tooltip; the other
    // items read whole (ArrangeStatusItems).
    StatusItems[i] = i == siName ? new TTwElidedLabel(this) : new QLabel(this);
    StatusItems[i]->setObjectName(QStringLiteral("StatusItem%1").arg(i));
    StatusItems[i]->setTextFormat(Qt::PlainText); // file names may look like markup
    if (i == siStatus) {
      statusBar()->addPermanentWidget(StatusItems[i]);
      continue;
    }
    if (i > siCount) {
      auto *lSeparator = new QFrame(this);
      lSeparator->setFrameShape(QFrame::VLine);
      lSeparator->setFrameShadow(QFrame::Sunken);
      fStatusSeparators[i - 1] = lSeparator;
      statusBar()->addWidget(lSeparator);
    }
    // The name takes the width the others leave, and keeps enough to be told apart.
    statusBar()->addWidget(StatusItems[i], i == siName ? 1 : 0);
    if (i == siName)
      StatusItems[i]->setMinimumWidth(StatusItems[i]->fontMetrics().averageCharWidth() * kStatusNameChars);
  }
  statusBar()->installEventFilter(this);
  TrackBarThumbSize = new QSlider(Qt::Horizontal, this);
  TrackBarThumbSize->setObjectName(QStringLiteral("TrackBarThumbSize"));
  TrackBarThumbSize->setRange(kThumbSizeMin, kThumbSizeMax);
  TrackBarThumbSize->setSingleStep(kThumbSizeWheelStep);
  TrackBarThumbSize->setPageStep(kThumbSizeWheelStep);
  TrackBarThumbSize->setFixedWidth(120);
  TrackBarThumbSize->setValue(std::clamp(Settings.ImageExplorerThumbnailHeight, kThumbSizeMin, kThumbSizeMax));
  connect(TrackBarThumbSize, &QSlider::valueChanged, this,
          [this](int aValue) { RunGuarded([&] { SetThumbnailSize(aValue); }); });
  statusBar()->addPermanentWidget(TrackBarThumbSize);
  ClearStatusbar(QString());
}

// The toolbars' and panels' places as the window's state, and which of the
// customizer's commands each toolbar holds, by caption.
void TFormImageExplorer::LoadToolbarLayout()
{
  TSettingsStore lStore;
  QString lState;
  const bool lStored =
      lStore.ReadString(QLatin1String(kExplorerToolbarsKey), QStringLiteral("State"), lState) == TSettingsStore::rrOk;
  if (!lStored || !restoreState(QByteArray::fromBase64(lState.toLatin1())))
    DockFolders->setVisible(true); // a first start shows the folder tree
  ToolbarFullScreen->setVisible(false);
  for (QToolBar *t : {ToolbarGeneral, ToolbarFolder}) {
    QString lButtons;
    if (lStore.ReadString(QLatin1String(kExplorerToolbarsKey), ToolbarButtonsValue(*t), lButtons)
        == TSettingsStore::rrOk)
      ShowToolbarButtons(*t, ToolbarCommands(), lButtons.split(QLatin1Char(';'), Qt::SkipEmptyParts));
  }
}

void TFormImageExplorer::SaveToolbarLayout()
{
  // Full screen hides the toolbars for the time being only.
  if (!fFormShown || fFullScreenToolbarsHidden)
    return;
  TSettingsStore lStore;
  lStore.WriteString(QLatin1String(kExplorerToolbarsKey), QStringLiteral("State"),
                     QString::fromLatin1(saveState().toBase64()));
  for (QToolBar *t : {ToolbarGeneral, ToolbarFolder})
    lStore.WriteString(QLatin1String(kExplorerToolbarsKey), ToolbarButtonsValue(*t),
                       ToolbarButtonCaptions(*t, ToolbarCommands()).join(QLatin1Char(';')));
  lStore.Flush();
}

QString TFormImageExplorer::ToolbarButtonsValue(const QToolBar &aToolbar)
{
  return aToolbar.objectName() + QStringLiteral("Buttons");
}
