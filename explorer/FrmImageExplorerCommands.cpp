// The explorer's remaining commands: the Tools, Database, Help and Debug
// menus, the toolbars' drop-downs and customizer, the item pop-up menu's
// further entries and their visibility, and the hints.

#include "designer/FrmAbout.h"
#include "explorer/ExplorerRules.h"
#include "explorer/FrmIEOptions.h"
#include "explorer/FrmImageExplorer.h"

#include "core/CommandStandIn.h"
#include "explorer/FrmRenameFiles.h"
#include "explorer/FrmWallpaper.h"

#include "core/DesktopHandOff.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoHelp.h"
#include "core/KelnoUtils.h"
#include "core/twshared/FrmProgress.h"
#include "core/twshared/TwDesktopIcons.h"
#include "core/twshared/TwFormToolbarCustomizer.h"
#include "core/twshared/TwUtils.h"
#include "database/DataModule1.h"
#include "database/FEmptyDatabase.h"
#include "database/FrmDBExport.h"
#include "database/FrmDBImport.h"
#include "database/FrmDBOptions.h"
#include "database/FrmDataMover.h"
#include "database/SQLiteQt.h"
#include "database/ThumbnailCache.h"
#include "imaging/FrmScreenshot.h"
#include "imaging/twImageViewer/twThumbView.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// Builds the explorer's menus, toolbar entries and pop-up entries once, while the window is set
// up, and connects each to a short body that opens a window or calls a method of the form.
// CreateCommands drives it: it makes the menus first, then arranges the two toolbars and the item
// pop-up menu from the actions that exist by then. The same QAction objects are shared between
// menus and toolbars, so an enabled or checked state set in one place shows in the others. Bodies
// that change the database reread the view afterwards.
QAction *AddGuarded(QMenu *aMenu, QWidget *aOwner, const QString &aCaption, const QKeySequence &aKey,
                    const std::function<void()> &aBody)
{
  QAction *a = AddCommand(aOwner, aCaption, aKey, aBody);
  aMenu->addAction(a);
  return a;
}

// A modal window of the database part, owned by the explorer for its run.
template <class TWindow, class... TArgs> std::unique_ptr<TWindow> RunModal(TArgs &&...aArgs)
{
  // The window is handed back after exec() so that the caller can still read its outcome, such as
  // DataMoved or result(); it is destroyed when the caller drops the pointer.
  auto w = std::make_unique<TWindow>(std::forward<TArgs>(aArgs)...);
  w->exec();
  return w;
}

// A toolbar command that opens aMenu: each toolbar it is put on gets its
// own button, so the customizer can take it off and put it back.
class TDropDownAction : public QWidgetAction {
public:
  TDropDownAction(QObject *aOwner, const QIcon &aIcon, QMenu *aMenu, const QString &aCaption)
      : QWidgetAction(aOwner), fMenu(aMenu)
  {
    setIcon(aIcon);
    setText(aCaption);
  }

protected:
  // Qt calls this for each toolbar the action is added to. The button belongs to that toolbar,
  // while all the buttons open the one shared menu.
  QWidget *createWidget(QWidget *aParent) override
  {
    auto *b = new QToolButton(aParent);
    b->setText(text());
    b->setIcon(icon());
    b->setMenu(fMenu);
    // A click opens the menu at once; the button has no command of its own to run.
    b->setPopupMode(QToolButton::InstantPopup);
    b->setToolButtonStyle(Qt::ToolButtonFollowStyle);
    return b;
  }

private:
  // Not owned here: setMenu() does not take ownership either, so the menu must live as long as the
  // action and its buttons.
  QMenu *fMenu;
};

// Counts 0 to 100 in a progress window, a step each 30 ms from the main
// loop: nothing waits, and the window's Cancel (or Escape) is a click like
// any other. A cancel is shown once; the count goes on.
void TestProgressBar(QWidget *aOwner)
{
  auto *lProgress = new TFormProgress(aOwner, true);
  lProgress->setObjectName(QStringLiteral("TestProgressBar"));
  lProgress->show();
  // The timer is a child of the window, so deleting the window also ends the ticks.
  auto *lTimer = new QTimer(lProgress);
  struct TCount {
    int Step = 0;
    bool CancelShown = false;
  };
  // The count lives on the heap because the lambda's captures are const and it has to change from
  // tick to tick.
  auto lCount = std::make_shared<TCount>();
  const QPointer<TFormProgress> lWindow(lProgress);
  QObject::connect(lTimer, &QTimer::timeout, lProgress, [lWindow, lCount] {
    // Steps 0 to 100 take 101 ticks; the next one closes the window, roughly three seconds after
    // the start.
    if (lCount->Step > 100) {
      lWindow->deleteLater();
      return;
    }
    lWindow->SetState(QStringLiteral("Update Test %1").arg(lCount->Step), lCount->Step);
    ++lCount->Step;
    if (lWindow->Canceled() && !lCount->CancelShown) {
      // Set before the dialog opens, so that a tick arriving while it is up does not open a second
      // one.
      lCount->CancelShown = true;
      KelnoDialog(QStringLiteral("Canceled"), mtInformation, MsgDlgButtons({mbOK}));
    }
  });
  lTimer->start(30);
}

} // namespace

void TFormImageExplorer::CreateCommands()
{
  CreatePreviewPopup();
  // Tools and Database are each inserted right in front of "Debug", so this order of calls gives
  // Tools, Database, Debug; Help is appended after them.
  CreateToolsMenu();
  CreateDatabaseMenu();
  CreateHelpMenu();
  CreateDebugMenu();

  // The general toolbar: the viewer, e-mail, the layout and rotation drop-downs, the panels.
  QMenu *lInfoTexts = findChild<QMenu *>(QStringLiteral("MenuThumbnailInfo"));
  auto *lLayoutMenu = new QMenu(this);
  lLayoutMenu->addActions({ActionViewThumbs, ActionViewThumbsImagesOnly, ActionViewGrid});
  lLayoutMenu->addSeparator();
  lLayoutMenu->addMenu(lInfoTexts);
  lLayoutMenu->addMenu(MenuNewImages);
  // The two single layout buttons give way to the drop-down, whose menu holds the same actions.
  ToolbarGeneral->removeAction(ActionViewThumbs);
  ToolbarGeneral->removeAction(ActionViewGrid);
  fToolbarLayout = new TDropDownAction(this, ActionViewThumbs->icon(), lLayoutMenu, QStringLiteral("Layout"));
  ToolbarGeneral->insertAction(ActionViewSubFolders, fToolbarLayout);
  ToolbarGeneral->addAction(ActionViewer); // after "Web Pages"
  fToolbarEmail = CreateStandIn(ActionEmailImages, this, QStringLiteral("Email"));
  ToolbarGeneral->addAction(fToolbarEmail);
  ToolbarGeneral->addAction(ActionViewImageInfoPanel);
  ToolbarGeneral->addAction(ActionViewFolderInfoPanel);
  auto *lRotateMenu = new QMenu(this);
  lRotateMenu->addActions({ActionRotateRight, ActionRotateLeft, ActionRotate180, ActionRotateReset});
  fToolbarRotate = new TDropDownAction(this, ActionRotateRight->icon(), lRotateMenu, QStringLiteral("Rotate"));
  ToolbarGeneral->addAction(fToolbarRotate);

  // Both read "Folders": the toolbars store them by these names.
  ActionViewSubFolders->setObjectName(QStringLiteral("ActionViewSubFolders"));
  ActionViewFolders->setObjectName(QStringLiteral("ActionViewFolders"));

  // The folder toolbar: the side panels first, a caption before the filter.
  QAction *lFirst = ToolbarFolder->actions().value(0);
  // Both are inserted before the same old first action, so "Folders" ends up left of "Bookmarks".
  // On an empty toolbar lFirst is null and they are appended.
  ToolbarFolder->insertAction(lFirst, ActionViewFolders);
  ToolbarFolder->insertAction(lFirst, ActionViewBookmarks);
  ActionViewFolders->setIcon(DesktopIcon({"folder"}));
  ActionViewBookmarks->setIcon(DesktopIcon({"bookmarks", "bookmark-new", "user-bookmarks"}));
  // actions() returns a copy of the list, so inserting the label inside the loop does not disturb
  // the iteration. The filter box has no named action, hence the search by its widget.
  for (QAction *a : ToolbarFolder->actions())
    if (ToolbarFolder->widgetForAction(a) == EditSearch)
      ToolbarFolder->insertWidget(a, new QLabel(QStringLiteral("  Filter:"), ToolbarFolder));

  // Its own row: the folder box and the filter need the width.
  insertToolBarBreak(ToolbarFolder);
  for (QToolBar *t : {ToolbarGeneral, ToolbarFolder}) {
    // With this policy the toolbar emits the signal below instead of passing the event up to the
    // main window, which would show its own list of docks and toolbars.
    t->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(t, &QToolBar::customContextMenuRequested, this, [this, t](const QPoint &aAt) {
      QMenu lMenu;
      lMenu.addAction(QStringLiteral("Customize..."), this, [this] { RunGuarded([this] { CustomizeToolbars(); }); });
      lMenu.exec(t->mapToGlobal(aAt));
    });
  }

  // The item pop-up menu's sort and layout entries, in front of "Delete".
  QAction *lDelete = ActionDelete;
  // Everything here is inserted before the same anchor, so the entries stand in the order of the
  // calls: sort images, sort folders, layout, separator, "Delete".
  PopupItems->insertMenu(lDelete, MenuSortImages);
  // Its own "Sort Folders" entry over the same commands: the View menu's stays shown.
  auto *lPopupSortFolders = new QMenu(MenuSortFolders->title(), PopupItems);
  // The actions are shared but the list is copied now: a command added to MenuSortFolders later
  // will not appear here.
  lPopupSortFolders->addActions(MenuSortFolders->actions());
  QAction *lSortFolders = PopupItems->insertMenu(lDelete, lPopupSortFolders);
  auto *lPopupLayout = new QMenu(QStringLiteral("Layout"), this);
  lPopupLayout->addActions({ActionViewThumbs, ActionViewThumbsImagesOnly, ActionViewGrid});
  lPopupLayout->addSeparator();
  // Creates MenuThumbnailSize, so it has to come before the addMenu() that uses it.
  CreateThumbnailSizeMenu();
  lPopupLayout->addMenu(MenuThumbnailSize);
  lPopupLayout->addMenu(lInfoTexts);
  lPopupLayout->addMenu(MenuNewImages);
  PopupItems->insertMenu(lDelete, lPopupLayout);
  PopupItems->insertSeparator(lDelete);
  connect(PopupItems, &QMenu::aboutToShow, this, [this, lSortFolders] {
    EnablePopupItems();
    // Hides the whole submenu unless a folder has the focus, evaluated anew each time the menu
    // opens.
    lSortFolders->setVisible(FolderFocused());
  });

  TrackBarThumbSize->setToolTip(QStringLiteral("Set thumbnail size"));
}

// Presets of the track bar; the entry of the size shown is checked, "Custom..."
// (no command of its own) for any other size.
void TFormImageExplorer::CreateThumbnailSizeMenu()
{
  MenuThumbnailSize = new QMenu(QStringLiteral("Thumbnail Size"), this);
  auto *lGroup = new QActionGroup(MenuThumbnailSize);
  int n;
  // Fills n with the number of presets, which bounds the loop below.
  const TThumbSizePreset *p = ThumbSizePresets(n);
  for (int i = 0; i < n; ++i) {
    QAction *a = MenuThumbnailSize->addAction(QLatin1String(p[i].Caption));
    a->setCheckable(true);
    a->setData(p[i].Size);
    lGroup->addAction(a);
    const int lSize = p[i].Size;
    connect(a, &QAction::triggered, this, [this, lSize] { RunGuarded([&] { SetThumbnailSize(lSize); }); });
  }
  QAction *lCustom = MenuThumbnailSize->addAction(QStringLiteral("Custom..."));
  lCustom->setCheckable(true);
  lCustom->setEnabled(false);
  lGroup->addAction(lCustom);
  connect(MenuThumbnailSize, &QMenu::aboutToShow, this, [this, lCustom] {
    // "Custom..." is checked first as the fallback. A preset whose size equals the track bar's
    // value then takes the check over, since the group is exclusive. setChecked() does not emit
    // triggered(), so opening the menu changes no size.
    lCustom->setChecked(true);
    for (QAction *a : MenuThumbnailSize->actions())
      if (a != lCustom && a->data().toInt() == TrackBarThumbSize->value())
        a->setChecked(true);
  });
}

// Only narrows the state: an action that is already disabled stays disabled even with items
// selected, and nothing is switched back on here.
void TFormImageExplorer::EnablePopupItems()
{
  const bool lSelected = ItemSelected();
  for (QAction *a : {ActionOpen, ActionEdit, ActionDelete, ActionDefaultFolderImage})
    a->setEnabled(a->isEnabled() && lSelected);
}

// The commands the customizer may offer, including ones that are not on a toolbar at first. The
// drop-downs and the e-mail and rename buttons are made during CreateCommands, so the list is
// complete only after that.
QList<QAction *> TFormImageExplorer::ToolbarCommands() const
{
  return {
      ActionFolderUp,    ActionRefresh,       fToolbarLayout,           ActionViewSubFolders,      fToolbarWebPages,
      ActionViewer,      fToolbarEmail,       ActionViewImageInfoPanel, ActionViewFolderInfoPanel, fToolbarRotate,
      ActionDefineCrop,  fActionRenameButton, ActionRotateRight,        ActionRotateLeft,          ActionRotate180,
      ActionRotateReset, ActionViewFolders,   ActionViewBookmarks,      ActionViewPreview,         ActionFullScreen};
}

// The dialog works on the toolbars passed to it, and the options are saved whichever way it is
// closed.
void TFormImageExplorer::CustomizeToolbars()
{
  TtwFormToolbarCustomizer lDialog({ToolbarGeneral, ToolbarFolder}, ToolbarCommands(), this);
  lDialog.exec();
  SaveOptionsSoon();
}

void TFormImageExplorer::CreateToolsMenu()
{
  auto *lTools = new QMenu(QStringLiteral("&Tools"), this);
  menuBar()->insertMenu(MenuDebug->menuAction(), lTools);
  // The designer moves here from "File".
  if (QMenu *lFile = MenuNamed(menuBar(), QStringLiteral("&File")))
    lFile->removeAction(ActionWebPages);
  lTools->addAction(ActionWebPages);
  lTools->addAction(ActionViewer);
  lTools->addSeparator();
  CreateEmailCommand(lTools);
  QAction *lRename =
      AddGuarded(lTools, this, QStringLiteral("Rename Files..."), Qt::Key_F6, [this] { ShowRenameFilesWindow(*this); });
  PopupItems->insertAction(PopupStandIn(PopupItems, ActionMoviePosterFrame), lRename);
  fActionRenameButton = CreateStandIn(lRename, this, QStringLiteral("Rename"));
  fActionRenameButton->setToolTip(QStringLiteral("Rename files"));
  QAction *lScreenshot =
      AddGuarded(lTools, this, QStringLiteral("Take Screenshot..."), Qt::Key_F10, [this] { ShowFormScreenshot(this); });
  lScreenshot->setToolTip(QStringLiteral("Take a screenshot"));
  QAction *lWallpaper = AddGuarded(lTools, this, QStringLiteral("Set as Desktop Wallpaper..."), {},
                                   [this] { ShowWallpaperWindow(*this); });
  // The wallpaper command sits in both "Tools" and "Image", so its state is worked out just before
  // either menu opens, from the item that has the focus at that moment.
  const auto lEnableWallpaper = [this, lWallpaper] { lWallpaper->setEnabled(ImageFocused()); };
  connect(lTools, &QMenu::aboutToShow, this, lEnableWallpaper);
  if (QMenu *lImage = MenuNamed(menuBar(), QStringLiteral("&Image"))) {
    lImage->insertAction(lImage->actions().value(0), lWallpaper);
    connect(lImage, &QMenu::aboutToShow, this, lEnableWallpaper);
  }
  AddGuarded(lTools, this, QStringLiteral("Data Mover"), Qt::SHIFT | Qt::Key_F6, [this] {
    // The temporary window lives to the end of the condition, long enough for DataMoved to be
    // read; the view is reread only if something moved.
    if (RunModal<TFormDataMover>(this)->DataMoved)
      RefreshView();
  });
  AddGuarded(lTools, this, QStringLiteral("Options..."), {}, [this] { ShowOptionsWindow(this, false); });
}

void TFormImageExplorer::CreateDatabaseMenu()
{
  auto *lDatabase = new QMenu(QStringLiteral("&Database"), this);
  menuBar()->insertMenu(MenuDebug->menuAction(), lDatabase);
  AddGuarded(lDatabase, this, QStringLiteral("Backup..."), {}, [] {
    if (DataModule1)
      DataModule1->BackupDatabase();
  });
  AddGuarded(lDatabase, this, QStringLiteral("Restore..."), {}, [this] {
    // An edit still pending would be written into the restored database.
    if (!DataModule1 || !ImageInfo->SettleChanges())
      return;
    DataModule1->RestoreDatabase();
    // The bookmarks and the pictures both come from the database just replaced, so both are read
    // again.
    FillBookmarksTree();
    RefreshView();
  });
  AddGuarded(lDatabase, this, QStringLiteral("Clean..."), {}, [this] {
    if (RunModal<TFormDBOptions>(this, ThumbnailCache())->DoRefreshView)
      RefreshView();
  });
  QMenu *lAdmin = lDatabase->addMenu(QStringLiteral("Administration"));
  AddGuarded(lAdmin, this, QStringLiteral("Export to Text File..."), {}, [this] { RunModal<TFormDBExport>(this); });
  AddGuarded(lAdmin, this, QStringLiteral("Import from Text File..."), {}, [this] {
    RunModal<TFormDBImport>(this);
    // Runs however the import window was closed.
    RefreshView();
  });
  AddGuarded(lAdmin, this, QStringLiteral("Empty..."), {}, [this] {
    // Anything but an accepted dialog leaves the bookmarks and the view as they are.
    if (RunModal<TFormEmptyDatabase>(this)->result() != QDialog::Accepted)
      return;
    FillBookmarksTree();
    RefreshView();
  });
}

void TFormImageExplorer::CreateHelpMenu()
{
  QMenu *lHelp = menuBar()->addMenu(QStringLiteral("&Help"));
  AddGuarded(lHelp, this, QStringLiteral("Kelno &Help..."), {}, [] { ShowKelnoHelp(0); });
  AddGuarded(lHelp, this, QStringLiteral("Kelno &Web Site..."), {}, [] { OpenKelnoWebSite(); });
  // Trimmed, so an address of blanks counts as none; the command then stays in the menu but is
  // disabled.
  const QString lForum = QString::fromLatin1(kKelnoSupportForumPage).trimmed();
  QAction *lForumCommand = AddGuarded(lHelp, this, QStringLiteral("Kelno Support Forum..."), {}, [lForum] {
    OpenOrReport(lForum, false, QStringLiteral("the Kelno support forum"), QStringLiteral("web browser"));
  });
  lForumCommand->setEnabled(!lForum.isEmpty());
  CreateUpdateCommand(lHelp);
  lHelp->addSeparator();
  AddGuarded(lHelp, this, QStringLiteral("About..."), {},
             [this] { ShowAboutBox(this, fImageExplorerCaption, QStringLiteral("Kelno Image Explorer")); });
}

// The commands here are for testing. The two that raise differ in kind: one throws a plain
// std::runtime_error, the other goes through KelnoException, so both ways an error leaves a
// command can be tried.
void TFormImageExplorer::CreateDebugMenu()
{
  AddGuarded(MenuDebug, this, QStringLiteral("Test Progressbar"), {}, [this] { TestProgressBar(this); });
  AddGuarded(MenuDebug, this, QStringLiteral("Create Memory Leak"), {}, [] {
    // Deliberately never freed: checks the leak report.
    static_cast<void>(new QByteArray(1024, 'x'));
  });
  AddGuarded(MenuDebug, this, QStringLiteral("Raise Exception (test madexcept)"), {},
             [] { throw std::runtime_error("Error Message"); });
  AddGuarded(MenuDebug, this, QStringLiteral("Raise EKelnoException"), {},
             [] { KelnoException(QStringLiteral("Kelno Exception.")); });
  AddGuarded(MenuDebug, this, QStringLiteral("SQLite version"), {}, [] {
    if (!DataModule1)
      return;
    TSQLiteQuery q = DataModule1->SQLiteDatabase->Query("SELECT sqlite_version();");
    KelnoDialog(QStringLiteral("SQLite version: ") + FieldText(q, 0), mtInformation, MsgDlgButtons({mbOK}));
  });

  // The debug panel: the memo and "Button 1".
  auto *lButton = new QPushButton(QStringLiteral("Button 1"), MemoDebug->parentWidget());
  lButton->setObjectName(QStringLiteral("ButtonDebug1"));
  // Starts hidden and is not shown by this method.
  lButton->setVisible(false);
  connect(lButton, &QPushButton::clicked, this, [this] {
    RunGuarded([this] {
      if (!fThumbnailCache)
        return;
      // The figures are read at the click; "Reduceticks: 0" is fixed text and measures nothing.
      DebugLine(QStringLiteral("Cache size: %1 | %2 images | Reduceticks: 0")
                    .arg(FormatFileSize(fThumbnailCache->CacheSize()))
                    .arg(fThumbnailCache->RecordCount()));
    });
  });
  // Places the button directly below the memo. If the panel's layout is not a vertical box, the
  // button stays a child of the panel without a place in a layout.
  if (auto *lLayout = qobject_cast<QVBoxLayout *>(MemoDebug->parentWidget()->layout()))
    lLayout->insertWidget(lLayout->indexOf(MemoDebug) + 1, lButton, 0, Qt::AlignLeft);
}
