/*
 * Shows a folder tree with its batch settings and log in one window, and passes what the user does
 * there on to fFolders, which does the searching and processing. Results come back through the
 * TMultiFoldersView overrides, which write them into the widgets. Row i of fItems stands for node
 * i of fFolders.Nodes(), and both the tree code and SelectedRows rely on that match. While code
 * fills widgets, fSettingGUI is true, so that the change signals this sets off are not taken for
 * user input. CreateActions has to run before CreateMenus, which places the actions it made, and
 * gWindow holds the one window from its constructor to its destructor.
 */
#include "generator/FrmMultiFolders.h"

#include "core/DesignerServices.h"
#include "core/ExplorerServices.h"
#include "core/FormPlace.h"
#include "core/GalleryFileService.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoHelp.h"
#include "core/StickForm.h"
#include "core/commandline.h"
#include "core/twshared/FrmProgress.h"
#include "core/twshared/TwDesktopIconsUI.h"
#include "core/twshared/twdialogs.h"
#include "generator/FrmActionProgress.h"
#include "generator/GalleryRun.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int32_t kMultiFoldersHelp = 2700;
// Set by the constructor and cleared by the destructor, so a non-null value means the window
// object still exists, visible or not.
TFormMultiFolders *gWindow = nullptr;

// The values are column indexes of TreeFolders, so their order has to match the header labels set
// in the constructor.
enum TColumn { colSource = 0, colImages = 1, colTarget = 2, colStyle = 3 };

// The target types in the order of the list.
const struct {
  // The position in this table is also the index in CBTargetFolderType: the combo box is filled
  // from it in order, and its handler looks the type up by index.
  TTargetFolderType Type;
  const char *Text;
} kTargetTypes[] = {{tftSubFolder, "Subfolder of source folder"},
                    {tftSourceFolder, "Same as source folder"},
                    {tftOther, "Other folder (recommended)"}};

// The create commands: caption, tasks, key of the plain command.
const struct {
  // The position in this table is the index into ActionCreate and ActionCreateSelected, so moving
  // an entry also moves its icon, menu place and toolbar place.
  const char *Caption;
  TActionTypeSet Tasks;
  QKeyCombination Key;
} kCreates[] = {{"All", TaskSetAll, QKeyCombination(Qt::Key_F9)},
                {"Thumbnails", ActionBit(watCreateThumbnails), QKeyCombination()},
                {"Images", ActionBit(watModifyImages), QKeyCombination()},
                {"HTML", ActionBit(watCreateHTML), QKeyCombination(Qt::CTRL | Qt::Key_F9)}};

// Holds the addresses of the settings fields, so that the same description serves for restoring
// the place in showEvent and for storing it in hideEvent.
TFormPlace MultiFoldersPlace()
{
  return TFormPlace{&FormSettings.FormMultiFoldersLeft, &FormSettings.FormMultiFoldersTop,
                    &FormSettings.FormMultiFoldersWidth, &FormSettings.FormMultiFoldersHeight, 200};
}

// Any other status gives an empty icon, which removes the one a row had from an earlier run.
QIcon StatusIcon(const QStyle *aStyle, TFolderStatus aStatus)
{
  switch (aStatus) {
  case fsProcessing: return aStyle->standardIcon(QStyle::SP_BrowserReload);
  case fsOK: return aStyle->standardIcon(QStyle::SP_DialogApplyButton);
  case fsError: return aStyle->standardIcon(QStyle::SP_MessageBoxCritical);
  default: return QIcon();
  }
}

// A disabled window would take its child windows along (this one and the
// run's progress window): only what the user works with is disabled, its
// controls and the commands of its keys (those it had on come back on).
void SetWindowEnabled(QWidget *aWindow, bool aEnabled)
{
  // A window that is no QMainWindow is switched as a whole, and null is ignored, so callers can
  // pass the result of a dynamic_cast unchecked.
  auto *lMain = qobject_cast<QMainWindow *>(aWindow);
  if (!lMain) {
    if (aWindow)
      aWindow->setEnabled(aEnabled);
    return;
  }
  // Direct children are enough, because deeper widgets follow the enabled state of their parent.
  // Children that are windows themselves are skipped and stay usable.
  for (QWidget *w : lMain->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
    if (!w->isWindow())
      w->setEnabled(aEnabled);
  static const char kOffForBatch[] = "kelnoOffForBatch";
  for (QAction *a : lMain->actions()) {
    // Only an action that is enabled now gets the mark. One that was already off stays unmarked
    // and so stays off when the window is enabled again; a second disabling call finds nothing
    // enabled and leaves the marks as they are.
    if (!aEnabled && a->isEnabled()) {
      a->setEnabled(false);
      a->setProperty(kOffForBatch, true);
    } else if (aEnabled && a->property(kOffForBatch).toBool()) {
      a->setEnabled(true);
      a->setProperty(kOffForBatch, QVariant());
    }
  }
}

} // namespace

TFormMultiFolders *FormMultiFoldersWindow()
{
  return gWindow;
}

bool RefuseCloseWhileGalleryWorkRuns()
{
  // The existence of a progress window counts as work here, whether or not its run has started or
  // already ended.
  TFormActionProgressIntf *lRun = FormActionProgress.load();
  if (!lRun && !(FormMultiFolders && FormMultiFolders->Busy()))
    return false;
  // A cross cast from the interface to the widget side of the same object. It gives null when
  // there is no run or when the run's object is no widget, and then the batch window is taken.
  QWidget *lFront = dynamic_cast<QWidget *>(lRun);
  if (!lFront || !lFront->isVisible())
    lFront = gWindow;
  if (lFront && lFront->isVisible()) {
    lFront->raise();
    lFront->activateWindow();
  }
  // The answer is true even when no window was visible to bring forward, as in a run without a
  // user interface.
  return true;
}

TFormMultiFolders *ShowFormMultiFolders(QWidget *aOwner, bool aShow)
{
  if (!gWindow)
    gWindow = new TFormMultiFolders(aOwner);
  // Done for an existing window too, so its panel follows the settings loaded now. During a batch
  // or search SetGUI returns at once.
  gWindow->SetGUI();
  if (aShow) {
    gWindow->show();
    gWindow->raise();
    gWindow->activateWindow();
  }
  return gWindow;
}

TBatchResult PerformMultiFolderCommandLine(QWidget *aOwner, TActionTypeSet aTasks)
{
  TFormMultiFolders *lWindow = ShowFormMultiFolders(aOwner, !HasOption(CommandLineOptions, coNoGUI));
  // The destructor closes the window after ProcessFolders has returned, and also when an exception
  // leaves the function. It tests gWindow instead of keeping lWindow, because the window may have
  // been freed in the meantime.
  struct TClose {
    ~TClose()
    {
      if (!HasOption(CommandLineOptions, coNoClose) && gWindow)
        gWindow->close();
    }
  } lClose;
  lWindow->FindImages();
  return lWindow->ProcessFolders(aTasks, false);
}

// ---- life

TFormMultiFolders::TFormMultiFolders(QWidget *aOwner) : QMainWindow(aOwner, Qt::Window), fFolders(this, true)
{
  setObjectName(QStringLiteral("FormMultiFolders"));
  // An accepted close frees the window, so a pointer to it must not be used after control has gone
  // back to the event loop; gWindow is reset by the destructor.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Multi-folder Processing"));
  // Kept before anything is appended, so that AddToFormCaption starts from the plain title each
  // time.
  fOriginalCaption = windowTitle();
  SetHelpContext(this, kMultiFoldersHelp);
  CreateActions();

  auto *lCentral = new QWidget(this);
  auto *lLayout = new QVBoxLayout(lCentral);
  lLayout->addWidget(CreateSettingsPanel());
  auto *lSplitter = new QSplitter(Qt::Vertical, lCentral);
  TreeFolders = new QTreeWidget(lSplitter);
  TreeFolders->setHeaderLabels({QStringLiteral("Source folder"), QStringLiteral("Images"),
                                QStringLiteral("Target folder"), QStringLiteral("Custom style")});
  TreeFolders->headerItem()->setTextAlignment(colImages, Qt::AlignRight | Qt::AlignVCenter);
  for (const int c : {colSource, colTarget, colStyle})
    TreeFolders->setColumnWidth(c, 300);
  TreeFolders->setSelectionMode(QAbstractItemView::ExtendedSelection);
  TreeFolders->setContextMenuPolicy(Qt::CustomContextMenu);
  // itemChanged also fires for changes made by code; TreeItemChanged drops those by testing
  // fSettingGUI.
  connect(TreeFolders, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *i) { TreeItemChanged(i); });
  connect(TreeFolders, &QTreeWidget::itemDoubleClicked, this, [this] { RunGuarded([this] { ShowResults(); }); });
  connect(TreeFolders, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) { ShowTreeMenu(p); });
  PanelLog = new QWidget(lSplitter);
  auto *lLogLayout = new QVBoxLayout(PanelLog);
  lLogLayout->setContentsMargins(0, 0, 0, 0);
  lLogLayout->addWidget(new QLabel(QStringLiteral("Log:"), PanelLog));
  MemoLog = new QPlainTextEdit(PanelLog);
  MemoLog->setReadOnly(true);
  lLogLayout->addWidget(MemoLog);
  // Stays hidden until LogLineAdded brings the first line; BatchRunning hides it again when a
  // batch ends with an empty log.
  PanelLog->hide();
  lSplitter->setStretchFactor(0, 3);
  lSplitter->setStretchFactor(1, 1);
  lLayout->addWidget(lSplitter, 1);
  setCentralWidget(lCentral);
  CreateMenus();
  for (QLabel *&l : fStatus) {
    l = new QLabel(this);
    statusBar()->addWidget(l, 1);
  }
  resize(820, 520);
  SetStickFormWindow(swFormMultiFolders, this);
  InstallStickForm(this);
  gWindow = this;
  // The designer's caption addition: the gallery's file name.
  if (auto *lDesigner = dynamic_cast<QWidget *>(FormKelnoMain); lDesigner && !KelnoFileName.isEmpty())
    AddToFormCaption(QFileInfo(KelnoFileName).fileName());
}

TFormMultiFolders::~TFormMultiFolders()
{
  // The test keeps the pointer intact should it already refer to another window.
  if (gWindow == this)
    gWindow = nullptr;
}

// Builds the panel and its connections but leaves the values empty; SetGUI and SetTargetPanel fill
// them from Settings. The handlers do nothing while fSettingGUI is set.
QWidget *TFormMultiFolders::CreateSettingsPanel()
{
  auto *lPanel = new QWidget(this);
  auto *g = new QGridLayout(lPanel);
  g->setContentsMargins(0, 0, 0, 0);
  g->addWidget(new QLabel(QStringLiteral("Root folder:"), lPanel), 0, 0);
  EditRootFolder = new QLineEdit(lPanel);
  g->addWidget(EditRootFolder, 0, 1);
  ButtonRootFolder = new QPushButton(QStringLiteral("..."), lPanel);
  g->addWidget(ButtonRootFolder, 0, 2);
  g->addWidget(new QLabel(QStringLiteral("Target folder type:"), lPanel), 1, 0);
  CBTargetFolderType = new QComboBox(lPanel);
  for (const auto &t : kTargetTypes)
    CBTargetFolderType->addItem(QLatin1String(t.Text));
  g->addWidget(CBTargetFolderType, 1, 1, Qt::AlignLeft);
  LabelTargetFolder = new QLabel(lPanel);
  g->addWidget(LabelTargetFolder, 2, 0);
  EditTargetFolder = new QLineEdit(lPanel);
  g->addWidget(EditTargetFolder, 2, 1);
  ButtonTargetFolder = new QPushButton(QStringLiteral("..."), lPanel);
  g->addWidget(ButtonTargetFolder, 2, 2);
  g->setColumnStretch(1, 1);

  connect(EditRootFolder, &QLineEdit::textChanged, this, [this](const QString &aText) {
    if (!fSettingGUI)
      fFolders.SetRootFolder(aText);
  });
  // The button only changes the text of the box. The box's textChanged handler then passes the
  // folder on, so typing and choosing take the same path. A cancelled dialog returns an empty
  // string and changes nothing.
  connect(ButtonRootFolder, &QPushButton::clicked, this, [this] {
    const QString lBox = EditRootFolder->text();
    const QString lStart = QFileInfo(lBox).isDir() ? lBox : GalleryFileService().SourceFolder();
    const QString lFolder = QFileDialog::getExistingDirectory(this, QStringLiteral("Select root folder"), lStart);
    if (!lFolder.isEmpty())
      EditRootFolder->setText(lFolder);
  });
  connect(CBTargetFolderType, &QComboBox::currentIndexChanged, this, [this](int aIndex) {
    // The index is -1 when the combo box has no current entry, so it is checked before it is used
    // on the table.
    if (fSettingGUI || aIndex < 0 || aIndex >= int(std::size(kTargetTypes)))
      return;
    fFolders.SetTargetFolderType(kTargetTypes[aIndex].Type);
    // The same edit box serves for the subfolder name and for the full target folder, so label,
    // text and visibility have to be set anew for the new type.
    SetTargetPanel();
  });
  connect(EditTargetFolder, &QLineEdit::textChanged, this, [this](const QString &aText) {
    if (!fSettingGUI)
      fFolders.SetTargetText(aText);
  });
  connect(ButtonTargetFolder, &QPushButton::clicked, this, [this] {
    const QString lFolder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Select target folder"), EditTargetFolder->text());
    if (!lFolder.isEmpty())
      EditTargetFolder->setText(lFolder);
  });
  return lPanel;
}

void TFormMultiFolders::CreateActions()
{
  // Makes an action owned by the window and also adds it to the window, so that its shortcut works
  // apart from any menu. The command is captured by value, because the parameter is gone by the
  // time the action is triggered.
  auto New = [this](const QString &aCaption, const QKeySequence &aKey, const std::function<void()> &aExecute) {
    auto *a = new QAction(aCaption, this);
    a->setShortcut(aKey);
    connect(a, &QAction::triggered, this, [aExecute] { RunGuarded(aExecute); });
    addAction(a);
    return a;
  };
  ActionFindFolders = New(QStringLiteral("Find Folders"), Qt::Key_F5, [this] { FindImages(); });
  ActionShowResults = New(QStringLiteral("Show Results"), Qt::Key_F12, [this] { ShowResults(); });
  ActionMark = New(QStringLiteral("Mark"), QKeySequence(), [this] { fFolders.SetChecked(SelectedRows(), true); });
  ActionUnmark = New(QStringLiteral("Unmark"), QKeySequence(), [this] { fFolders.SetChecked(SelectedRows(), false); });
  ActionSelectAll = New(QStringLiteral("Select All"), QKeySequence(), [this] { TreeFolders->selectAll(); });
  for (size_t i = 0; i < std::size(kCreates); ++i) {
    // Copied into a local so that each lambda keeps its own task set after the loop has moved on.
    const TActionTypeSet lTasks = kCreates[i].Tasks;
    const QString lCaption = QLatin1String(kCreates[i].Caption);
    ActionCreate[i] = New(lCaption, QKeySequence(kCreates[i].Key), [this, lTasks] { ProcessFolders(lTasks, false); });
    ActionCreateSelected[i] =
        New(QStringLiteral("Create ") + lCaption, QKeySequence(), [this, lTasks] { ProcessFolders(lTasks, true); });
  }
  const QStyle *s = style();
  ActionFindFolders->setIcon(s->standardIcon(QStyle::SP_FileDialogContentsView));
  ActionCreate[0]->setIcon(s->standardIcon(QStyle::SP_MediaPlay));
  ActionCreate[1]->setIcon(s->standardIcon(QStyle::SP_FileDialogListView));
  ActionCreate[2]->setIcon(s->standardIcon(QStyle::SP_FileDialogDetailedView));
  ActionCreate[3]->setIcon(s->standardIcon(QStyle::SP_FileIcon));
  // The designer's picture, as large as its neighbours.
  ActionShowResults->setIcon(ScalableIcon(s, {"applications-internet", "web-browser"}, QStyle::SP_ComputerIcon));
}

void TFormMultiFolders::CreateMenus()
{
  QMenuBar *b = menuBar();
  b->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("Close"), this, &QWidget::close);
  QMenu *lEdit = b->addMenu(QStringLiteral("&Edit"));
  QMenu *lCheckbox = lEdit->addMenu(QStringLiteral("Checkbox"));
  lCheckbox->addActions({ActionMark, ActionUnmark});
  lEdit->addAction(ActionSelectAll);
  // Mark and Unmark depend on the selection, so their state is worked out each time the menu opens
  // instead of being followed on every selection change.
  connect(lEdit, &QMenu::aboutToShow, this, [this] {
    const bool lAny = !TreeFolders->selectedItems().isEmpty();
    ActionMark->setEnabled(lAny && !fFolders.Processing());
    ActionUnmark->setEnabled(lAny && !fFolders.Processing());
  });
  QMenu *lCreate = b->addMenu(QStringLiteral("&Create"));
  QMenu *lSelected = lCreate->addMenu(QStringLiteral("Selected Folders Only"));
  for (QAction *a : ActionCreateSelected)
    lSelected->addAction(a);
  lCreate->addSeparator();
  // The menu puts HTML, index 3, before Images, index 2; the toolbar below keeps the order of the
  // table.
  lCreate->addActions({ActionCreate[0], ActionCreate[1], ActionCreate[3], ActionCreate[2]});
  QMenu *lView = b->addMenu(QStringLiteral("&View"));
  lView->addActions({ActionFindFolders, ActionShowResults});
  b->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("Multi-folder Processing Help..."), this, [] {
    ShowKelnoHelp(kMultiFoldersHelp);
  });

  QToolBar *t = addToolBar(QStringLiteral("Multi-folder"));
  t->setObjectName(QStringLiteral("MultiFolderToolbar"));
  t->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  t->setMovable(false);
  t->addAction(ActionFindFolders);
  t->addSeparator();
  t->addActions({ActionCreate[0], ActionCreate[1], ActionCreate[2], ActionCreate[3]});
  t->addSeparator();
  // A separate action gives the toolbar a shorter caption. It passes the click on to
  // ActionShowResults, whose trigger does nothing while that action is disabled.
  auto *lShow = new QAction(ActionShowResults->icon(), QStringLiteral("Show"), t);
  connect(lShow, &QAction::triggered, ActionShowResults, &QAction::trigger);
  t->addAction(lShow);
}

void TFormMultiFolders::ShowTreeMenu(const QPoint &aAt)
{
  QMenu lMenu;
  lMenu.addAction(ActionShowResults);
  lMenu.addSeparator();
  for (QAction *a : ActionCreateSelected)
    lMenu.addAction(a);
  lMenu.addSeparator();
  lMenu.addMenu(QStringLiteral("Checkbox"))->addActions({ActionMark, ActionUnmark});
  lMenu.addAction(ActionSelectAll);
  const bool lAny = !TreeFolders->selectedItems().isEmpty() && !fFolders.Processing();
  for (QAction *a : lMenu.actions())
    a->setEnabled(lAny);
  // These two sit in the submenu, so the loop above reaches only the submenu's own entry and they
  // have to be set one by one.
  ActionMark->setEnabled(lAny);
  ActionUnmark->setEnabled(lAny);
  // For a scrolling widget the requested point is in coordinates of the viewport, not of the tree
  // with its header.
  lMenu.exec(TreeFolders->viewport()->mapToGlobal(aAt));
  for (QAction *a : lMenu.actions())
    a->setEnabled(true);
}

void TFormMultiFolders::showEvent(QShowEvent *aEvent)
{
  RestoreFormPlace(this, MultiFoldersPlace());
  QMainWindow::showEvent(aEvent);
}

void TFormMultiFolders::hideEvent(QHideEvent *aEvent)
{
  // Closing a visible window hides it first, so the place is stored before the window is freed.
  StoreFormPlace(this, MultiFoldersPlace());
  QMainWindow::hideEvent(aEvent);
}

void TFormMultiFolders::closeEvent(QCloseEvent *aEvent)
{
  // The batch's nested loops run on this window's stack.
  if (fFolders.Busy()) {
    // Ignoring the event also keeps WA_DeleteOnClose from freeing the window, which the batch is
    // still using.
    aEvent->ignore();
    return;
  }
  QMainWindow::closeEvent(aEvent);
}

// ---- settings panel

namespace {

// The settings a found tree belongs to.
QString TreeSettingsKey()
{
  const TKelnoSettings &s = Settings;
  // The null character cannot occur in a path, so different settings cannot join to the same key:
  // subfolder "ab" with target "c" differs from subfolder "a" with target "bc".
  return QStringList{s.MFRootFolder, QString::number(s.MFTargetFolderType), s.MFTargetSubFolder, s.MFTargetFolder}.join(
      QChar(0));
}

} // namespace

void TFormMultiFolders::SetGUI()
{
  // The batch and the search refill the designer on their way: the tree
  // they work on stays.
  if (fFolders.Busy())
    return;
  // The old value is put back instead of false, so a guarded method can be called from within
  // another one without ending the outer guard.
  const bool lOld = fSettingGUI;
  fSettingGUI = true;
  const QString lRoot = Settings.MFRootFolder;
  // A root folder that is empty or no longer exists is replaced by the source folder of the
  // gallery.
  EditRootFolder->setText(!lRoot.isEmpty() && QFileInfo(lRoot).isDir() ? lRoot : GalleryFileService().SourceFolder());
  // The box's handler was held back by fSettingGUI, so the setting is written here. It has to be
  // done before TreeSettingsKey is compared below, as the root folder is part of the key.
  Settings.MFRootFolder = EditRootFolder->text();
  for (int i = 0; i < int(std::size(kTargetTypes)); ++i)
    if (kTargetTypes[i].Type == Settings.MFTargetFolderType)
      CBTargetFolderType->setCurrentIndex(i);
  fSettingGUI = lOld;
  // Called directly because the combo box handler, which would do it otherwise, returned early
  // under the guard.
  SetTargetPanel();
  // Another gallery's batch: the folders and targets found for the last one are gone.
  if (TreeSettingsKey() != fTreeSettings)
    fFolders.Clear();
}

void TFormMultiFolders::SetTargetPanel()
{
  const bool lOld = fSettingGUI;
  fSettingGUI = true;
  const TTargetFolderType lType = Settings.MFTargetFolderType;
  // Same as source needs no target box at all; a subfolder is typed as a name, so the browse
  // button appears only for another folder.
  LabelTargetFolder->setVisible(lType != tftSourceFolder);
  EditTargetFolder->setVisible(lType != tftSourceFolder);
  ButtonTargetFolder->setVisible(lType == tftOther);
  LabelTargetFolder->setText(lType == tftSubFolder ? QStringLiteral("Target subfolder:")
                                                   : QStringLiteral("Target folder:"));
  EditTargetFolder->setText(lType == tftSubFolder ? Settings.MFTargetSubFolder : Settings.MFTargetFolder);
  fSettingGUI = lOld;
}

// ---- tree

std::vector<int> TFormMultiFolders::SelectedRows() const
{
  // The result is in ascending node order, whatever order the user selected the rows in.
  std::vector<int> lRows;
  for (size_t i = 0; i < fItems.size(); ++i)
    if (fItems[i]->isSelected())
      lRows.push_back(int(i));
  return lRows;
}

// Rebuilds the whole tree from fFolders.Nodes(). The old items are deleted by clear(), so fItems
// has to be emptied along with it, or it would hold dangling pointers.
void TFormMultiFolders::TreeChanged()
{
  const bool lOld = fSettingGUI;
  fSettingGUI = true;
  TreeFolders->clear();
  fItems.clear();
  for (const TFolderData &d : fFolders.Nodes()) {
    // A negative Parent makes a top-level row. Otherwise Parent is an index into the rows made so
    // far, so a parent has to come before its children: node 3 with Parent 1 goes below fItems[1].
    auto *lItem = d.Parent < 0 ? new QTreeWidgetItem(TreeFolders) : new QTreeWidgetItem(fItems[size_t(d.Parent)]);
    lItem->setFlags(lItem->flags() | Qt::ItemIsUserCheckable);
    lItem->setTextAlignment(colImages, Qt::AlignRight | Qt::AlignVCenter);
    fItems.push_back(lItem);
    // The item has to be in fItems first, because NodeChanged ignores an index at or beyond its
    // size.
    NodeChanged(int(fItems.size()) - 1);
  }
  TreeFolders->expandAll();
  if (!fItems.empty())
    TreeFolders->scrollToItem(fItems.front());
  fSettingGUI = lOld;
}

void TFormMultiFolders::NodeChanged(int aIndex)
{
  // A node without a row yet is passed over; TreeChanged fills its row when it makes it.
  if (aIndex < 0 || size_t(aIndex) >= fItems.size())
    return;
  const TFolderData &d = fFolders.Nodes()[size_t(aIndex)];
  QTreeWidgetItem *lItem = fItems[size_t(aIndex)];
  const bool lOld = fSettingGUI;
  // Setting texts, check state and icon each emit itemChanged; without the guard TreeItemChanged
  // would take the check state for a click of the user.
  fSettingGUI = true;
  lItem->setText(colSource, d.FolderName);
  lItem->setToolTip(colSource, d.Folder);
  lItem->setText(colImages, TMultiFolders::ImagesText(d));
  lItem->setText(colTarget, d.TargetFolder);
  lItem->setText(colStyle, d.StyleFullFileName);
  lItem->setCheckState(colSource, d.Selected ? Qt::Checked : Qt::Unchecked);
  lItem->setIcon(colSource, StatusIcon(style(), d.Status));
  fSettingGUI = lOld;
}

void TFormMultiFolders::NodeReached(int aIndex)
{
  if (aIndex >= 0 && size_t(aIndex) < fItems.size()) {
    TreeFolders->scrollToItem(fItems[size_t(aIndex)]);
    // NoUpdate moves the current row without touching the selection, so the rows the user selected
    // stay selected while the batch moves on.
    TreeFolders->setCurrentItem(fItems[size_t(aIndex)], 0, QItemSelectionModel::NoUpdate);
  }
}

void TFormMultiFolders::TreeItemChanged(QTreeWidgetItem *aItem)
{
  if (fSettingGUI)
    return;
  const auto lAt = std::find(fItems.begin(), fItems.end(), aItem);
  if (lAt == fItems.end())
    return;
  const int lIndex = int(lAt - fItems.begin());
  // The item already has its new state when the signal arrives, so this is the state to give to
  // the other rows.
  const bool lChecked = aItem->checkState(colSource) == Qt::Checked;
  // A checked row among the selected ones takes them all along.
  std::vector<int> lRows = aItem->isSelected() ? SelectedRows() : std::vector<int>{lIndex};
  RunGuarded([&] { fFolders.SetChecked(lRows, lChecked); });
}

void TFormMultiFolders::ShowResults()
{
  // The index is -1 without a current row. ShowResults of fFolders gets it unchecked.
  const int lIndex = TreeFolders->currentItem()
                         ? int(std::find(fItems.begin(), fItems.end(), TreeFolders->currentItem()) - fItems.begin())
                         : -1;
  fFolders.ShowResults(lIndex);
}

// ---- finding and processing

void TFormMultiFolders::FindImages()
{
  // Noted before the search starts, so that the tree is tied to the settings it is searched with;
  // SetGUI compares against this later and empties the tree if they differ.
  fTreeSettings = TreeSettingsKey();
  fFolders.FindImages();
}

TBatchResult TFormMultiFolders::ProcessFolders(TActionTypeSet aTasks, bool aSelectedOnly)
{
  // The selected rows are collected at the time of the call, so selecting other rows during the
  // batch does not change this list.
  return fFolders.ProcessFolders(aTasks, aSelectedOnly, SelectedRows());
}

bool TFormMultiFolders::FindingFolder(int aPosition, const QString &aName)
{
  // Without a user interface there is no progress window and so nothing to cancel: the answer is
  // the same as for a search not cancelled.
  if (HasOption(CommandLineOptions, coNoGUI))
    return true;
  // Made at the first folder of a search and freed by FindingEnded, so the next search starts with
  // a new window and a cancel does not carry over.
  if (!fFindProgress) {
    fFindProgress = std::make_unique<TFormProgress>(this, true);
    fFindProgress->setWindowTitle(QStringLiteral("Finding Folders Progress"));
    fFindProgress->SetLabelCaption(QStringLiteral("Finding folders"));
    fFindProgress->show();
  }
  fFindProgress->SetLabelCaption(QStringLiteral("Initializing folder %1: %2").arg(aPosition).arg(aName));
  // The number of folders is not known in advance, so the bar moves 3 percent per folder and
  // starts over: position 32 gives 97, 33 gives 0 and 34 gives 3.
  fFindProgress->SetPosition((aPosition * 3 + 1) % 100);
  return !fFindProgress->Canceled();
}

void TFormMultiFolders::FindingEnded()
{
  // There is no window when no folder was reported or when the program runs without a user
  // interface.
  if (fFindProgress)
    fFindProgress->SetPosition(100);
  fFindProgress.reset();
}

bool TFormMultiFolders::RunGallery(TActionTypeSet aTasks)
{
  // This window's child, but its life is this frame's: were this window
  // freed meanwhile, it must not be freed twice.
  const QPointer<TFormActionProgress> lProgress(new TFormActionProgress(this));
  // The tasks have to be set before RunAndWait starts the run. Showing the window does not start
  // it, since PerformActionsAfterShow is left false.
  lProgress->Run().TaskSet = aTasks;
  if (!HasOption(CommandLineOptions, coNoGUI))
    lProgress->show();
  const bool lMade = RunAndWait(*lProgress);
  // RunAndWait can process events, so the pointer is tested again; if the window is gone it is
  // null, and the delete below does nothing.
  if (lProgress)
    lProgress->close();
  delete lProgress.data();
  return lMade;
}

// Called with true to lock the windows for a batch and with false to release them. Actions are
// switched one by one, because they belong to the window and their shortcuts would still work with
// the central widget disabled.
void TFormMultiFolders::BatchRunning(bool aRunning)
{
  for (QAction *a : {ActionFindFolders, ActionMark, ActionUnmark, ActionCreate[0], ActionCreate[1], ActionCreate[2],
                     ActionCreate[3]})
    a->setEnabled(!aRunning);
  for (QAction *a : ActionCreateSelected)
    a->setEnabled(!aRunning);
  EditRootFolder->setEnabled(!aRunning);
  ButtonRootFolder->setEnabled(!aRunning);
  centralWidget()->setEnabled(!aRunning);
  // Either window may be missing; the cast then gives null, which SetWindowEnabled ignores.
  SetWindowEnabled(dynamic_cast<QWidget *>(FormKelnoMain), !aRunning);
  SetWindowEnabled(dynamic_cast<QWidget *>(FormImageExplorer), !aRunning);
  if (!aRunning && MemoLog->document()->isEmpty())
    PanelLog->hide();
}

void TFormMultiFolders::LogLineAdded(const QString &aLine)
{
  PanelLog->show();
  MemoLog->appendPlainText(aLine);
}

void TFormMultiFolders::LogCleared()
{
  // The panel itself stays as it is, so it does not flicker if new lines follow; BatchRunning
  // hides it at the end if none came.
  MemoLog->clear();
}

void TFormMultiFolders::StatusTextChanged()
{
  fStatus[0]->setText(fFolders.StatusText);
}

void TFormMultiFolders::AddToFormCaption(const QString &aText)
{
  // Replaces an earlier addition instead of adding to it: after "a" and then "b" the title ends in
  // " - b", not in " - a - b".
  setWindowTitle(fOriginalCaption + QStringLiteral(" - ") + aText);
}
