// The designer's commands: menus, toolbar and keys; gallery and style
// files; runs; preview; the target folder tools.

#include "designer/FrmMain.h"

#include "core/DesktopHandOff.h"
#include "core/ExplorerServices.h"
#include "core/FileDialogsUI.h"
#include "core/GalleryFileService.h"
#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "core/KelnoErrors.h"
#include "core/KelnoFiles.h"
#include "core/KelnoHelp.h"
#include "core/KelnoUtils.h"
#include "core/MultiFolderServices.h"
#include "core/commandline.h"
#include "core/twshared/TwDesktopIconsUI.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwFormToolbarCustomizer.h"
#include "core/twshared/TwUtils.h"
#include "core/twshared/TwWaitCursor.h"
#include "designer/Browsers.h"
#include "designer/DesignerRules.h"
#include "designer/FrmCropToFitOptions.h"
#include "designer/FrmFileLocations.h"
#include "designer/FrmFont.h"
#include "designer/FrmHTMLPageOptions.h"
#include "designer/FrmImagePagesAdv.h"
#include "designer/FrmImageProps.h"
#include "designer/FrmIndexPageAdv.h"
#include "designer/FrmNavigation.h"
#include "designer/FrmRunOptions.h"
#include "designer/FrmThumbnailOptions.h"
#include "designer/FrmTitles.h"
#include "designer/OptionWindows.h"
#include "generator/FrmActionProgress.h"
#include "generator/FrmMultiFolders.h"
#include "generator/GalleryRun.h"
#include "generator/HTMLIndex.h"
#include "generator/MultiFolders.h"
#include "generator/PreRunChecks.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <algorithm>

namespace {

// The dialog starts on the first filter; the All files entry lets a gallery through under another
// extension.
const char kKelnoFilter[] = "Kelno files (*.kln);;All files (*)";
// A gallery file is accepted here too: OpenStyleFile hands a .kln to the same call as a .kls.
const char kStyleOpenFilter[] =
    "Kelno styles & Kelno files (*.kls *.kln);;Kelno styles (*.kls);;Kelno files (*.kln);;All files (*)";

// A folder the file dialog's side bar offers, under a name of its own.
struct TSidebarPlace {
  // Compared as a file address, so it must be spelled as the side bar has it: "/a/Gallery/" and
  // "/a/Gallery" make different addresses. StylePlaces cuts the trailing slash for that reason.
  QString Folder;
  QString Name;
};

// The side bar names a folder after its last part, so the shipped styles and
// the user's would both be "Gallery". Where the dialog is Qt's own, its side
// bar is a list whose rows hold their folder's address; it names a row again
// whenever the folder changes, and the name is put back then.
void NameSidebarPlaces(QFileDialog &aDialog, const QList<TSidebarPlace> &aPlaces)
{
  // The role under which the side bar model of Qt's own dialog keeps a row's address. It is not
  // part of Qt's public interface, so a Qt update may need it checked.
  constexpr int kUrlRole = Qt::UserRole + 1;
  // Found by the object name Qt gives the list. Where the dialog has no such child the pointer is
  // null, and the function leaves the names as they are.
  const auto *lSidebar = aDialog.findChild<QAbstractItemView *>(QStringLiteral("sidebar"));
  QAbstractItemModel *lModel = lSidebar ? lSidebar->model() : nullptr;
  if (!lModel)
    return;
  // The places are captured by value because the connection below keeps this lambda after the
  // function has returned.
  const auto lName = [lModel, aPlaces] {
    for (int r = 0; r < lModel->rowCount(); ++r) {
      const QModelIndex lRow = lModel->index(r, 0);
      // The name is written only when it differs. setData makes the model report dataChanged,
      // which runs this lambda again; the second pass finds the name in place and writes nothing,
      // and so the calls come to an end.
      for (const TSidebarPlace &p : aPlaces)
        if (lRow.data(kUrlRole).toUrl() == QUrl::fromLocalFile(p.Folder) && lRow.data().toString() != p.Name)
          lModel->setData(lRow, p.Name);
    }
  };
  lName();
  // The dialog is the context object, so the connection ends with it at the latest.
  QObject::connect(lModel, &QAbstractItemModel::dataChanged, &aDialog, lName);
  // Wide enough for the names.
  auto *lSplitter = aDialog.findChild<QSplitter *>(QStringLiteral("splitter"));
  // The widest row, the frame on both sides and 8 pixels to spare: a hint of 120 with a frame of 1
  // gives 120 + 2 + 8 = 130.
  const int lWidth = lSidebar->sizeHintForColumn(0) + 2 * lSidebar->frameWidth() + 8;
  // The side bar is only widened; one that already has the room keeps its size. The count is
  // tested before the sizes are read, so there are two of them to read.
  if (lSplitter && lSplitter->count() == 2 && lSplitter->sizes().constFirst() < lWidth) {
    const int lTotal = lSplitter->sizes().constFirst() + lSplitter->sizes().constLast();
    // The file list gives up what the side bar gains, but is asked to keep at least the side bar's
    // width. With sizes 90 and 510 and a wanted width of 130, the total of 600 becomes 130 and
    // 470; with a total of 200 both sides ask for 130.
    lSplitter->setSizes({lWidth, std::max(lTotal - lWidth, lWidth)});
  }
}

// A file dialog with the default extension the gallery files use; aPlaces
// are folders its side bar offers besides the usual ones.
QString AskFileName(QWidget *aParent, bool aSave, const QString &aTitle, const QString &aFilter, const QString &aSuffix,
                    const QString &aFolder, const QString &aProposed = QString(),
                    const QList<TSidebarPlace> &aPlaces = {})
{
  // Returns the chosen file, or an empty string when the dialog is cancelled; the callers take
  // empty as "do nothing".
  QFileDialog lDialog(aParent, aTitle, aFolder, aFilter);
  lDialog.setAcceptMode(aSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving has to accept a name that does not exist yet, while opening insists on an existing
  // file.
  lDialog.setFileMode(aSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Added to a name typed without an extension: "Unnamed style" is returned as "Unnamed style.kls"
  // when the suffix is kls.
  lDialog.setDefaultSuffix(aSuffix);
  if (!aProposed.isEmpty())
    lDialog.selectFile(aProposed);
  // The extra places are appended to what the dialog already offers. A folder that does not exist
  // is left out, and one already listed is not added a second time.
  QList<QUrl> lSidebar = lDialog.sidebarUrls();
  for (const TSidebarPlace &lPlace : aPlaces)
    if (QFileInfo(lPlace.Folder).isDir() && !lSidebar.contains(QUrl::fromLocalFile(lPlace.Folder)))
      lSidebar << QUrl::fromLocalFile(lPlace.Folder);
  lDialog.setSidebarUrls(lSidebar);
  // Must follow setSidebarUrls, since it renames rows that have to be in the list by then.
  NameSidebarPlaces(lDialog, aPlaces);
  FitFileDialog(lDialog);
  return lDialog.exec() == QDialog::Accepted && !lDialog.selectedFiles().isEmpty() ? lDialog.selectedFiles().first()
                                                                                   : QString();
}

// The style folders as the style dialogs' side bars name them: both folders
// are called "Gallery", and a file dialog keeps what one side bar offered
// for the next.
QList<TSidebarPlace> StylePlaces()
{
  // Both places are named here whether or not their folders exist; AskFileName drops a missing
  // one.
  return {{WithoutTrailingSlash(UserGalleryStylesPath()), QStringLiteral("My styles")},
          {WithoutTrailingSlash(Settings.GalleryStylesPath), QStringLiteral("Shipped styles")}};
}

} // namespace

// ---- actions, menus, toolbar

void TFormKelnoMain::CreateActions()
{
  // Builds one command: caption, hint, key and handler. The window is the parent and so owns the
  // action. The handler runs inside Guarded, whether a menu, a key or the toolbar triggers it.
  auto New = [this](const QString &aCaption, const QString &aHint, const QKeySequence &aKey,
                    const std::function<void()> &aExecute) {
    auto *a = new QAction(aCaption, this);
    // Without a hint the tool tip is the caption less its dots, so "Open..." shows "Open".
    a->setToolTip(aHint.isEmpty() ? QString(aCaption).remove(QLatin1String("...")) : aHint);
    a->setStatusTip(aHint);
    a->setShortcut(aKey);
    connect(a, &QAction::triggered, this, [this, aExecute] { Guarded(aExecute); });
    // Adding the action to the window makes its key work without a menu being open. It also puts
    // the action in the window's list, which AddLaterItems searches by caption.
    addAction(a);
    return a;
  };
  // Makes a handler with the task set stored in it, so the four create commands differ only in the
  // tasks they pass to CreateGallery.
  const auto Create = [this](TActionTypeSet aTasks) { return [this, aTasks] { CreateGallery(aTasks); }; };
  ActionCreateAll = New(QStringLiteral("All"), QStringLiteral("Create thumbnails, images and HTML pages"), Qt::Key_F9,
                        Create(TaskSetAll));
  ActionCreateThumbnails = New(QStringLiteral("Thumbnails"), QStringLiteral("Create thumbnails"),
                               Qt::SHIFT | Qt::Key_F9, Create(ActionBit(watCreateThumbnails)));
  ActionCreateImages = New(QStringLiteral("Images"), QStringLiteral("Create images"), Qt::ALT | Qt::Key_F9,
                           Create(ActionBit(watModifyImages)));
  ActionCreateHTML = New(QStringLiteral("HTML"), QStringLiteral("Create HTML pages"), Qt::CTRL | Qt::Key_F9,
                         Create(ActionBit(watCreateHTML)));
  ActionShowResults = New(QStringLiteral("Show Results..."), QStringLiteral("Preview created gallery in browser"),
                          Qt::Key_F12, [this] { ActionShowResultsExecute(); });
  ActionRefresh = New(QStringLiteral("Refresh"), QString(), Qt::Key_F5, [this] { Refresh(); });
  ActionNew = New(QStringLiteral("New"), QString(), Qt::CTRL | Qt::Key_N, [this] { ActionNewExecute(); });
  ActionOpen = New(QStringLiteral("Open..."), QString(), Qt::CTRL | Qt::Key_O, [this] { ActionOpenExecute(); });
  ActionSave = New(QStringLiteral("Save"), QString(), Qt::CTRL | Qt::Key_S, [this] { ActionSaveExecute(); });
  ActionSaveAs = New(QStringLiteral("Save As..."), QString(), QKeySequence(), [this] { ActionSaveAsExecute(); });
  ActionOpenStyle =
      New(QStringLiteral("Open Style..."), QString(), QKeySequence(), [this] { ActionOpenStyleExecute(); });
  ActionSaveStyle =
      New(QStringLiteral("Save Style..."), QString(), QKeySequence(), [this] { ActionSaveStyleExecute(); });
  ActionClose = New(QStringLiteral("Close"), QString(), Qt::CTRL | Qt::Key_W, [this] { close(); });
  // The program ends through the explorer, which asks the designer first.
  ActionQuit = New(QStringLiteral("Quit"), QString(), QKeySequence::Quit, [this] {
    // The explorer is held under a type that need not be a widget, hence the cast. If there is no
    // explorer, or it is no widget, the designer closes itself instead.
    if (QWidget *lExplorer = dynamic_cast<QWidget *>(FormImageExplorer))
      lExplorer->close();
    else
      close();
  });
  ActionViewImageExplorer =
      New(QStringLiteral("Image Explorer..."), QStringLiteral("Kelno Image Explorer - Sort images and set titles"),
          Qt::Key_F3, [this] { ShowSourceFolderInImageExplorer(true); });
  ActionBrowseTargetFolder = New(QStringLiteral("Browse Target Folder..."), QString(), QKeySequence(),
                                 [this] { ActionBrowseTargetFolderExecute(); });
  ActionEmptyTargetFolder =
      New(QStringLiteral("Empty Target Folder..."), QString(), QKeySequence(), [this] { EmptyTargetFolder(); });
  // The new mode is worked out from the flag and not from the check mark, which Qt has already
  // toggled by the time the handler runs.
  ActionAutoCreateRepeat = New(QStringLiteral("Auto create repeat"), QString(), QKeySequence(),
                               [this] { SetRepeatMode(!DebugDoGenerateRepeat); });
  ActionAutoCreateRepeat->setCheckable(true);
  ActionRunOptions = New(QStringLiteral("Run Options..."), QString(), QKeySequence(),
                         [this] { OpenOptionWindow<TFormRunOptions, FormRunOptions>(this); });
  ActionPublishFiles =
      New(QStringLiteral("Publish Files..."), QString(), Qt::Key_F10, [this] { ActionPublishFilesExecute(); });
  ActionFilesAdvanced = New(QStringLiteral("Advanced Files Options..."), QString(), QKeySequence(),
                            [this] { OpenOptionWindow<TFormFilesAdvanced, FormFilesAdvanced>(this); });
  ActionThumbnailOptions = New(QStringLiteral("Advanced Thumbnails Options..."), QString(), QKeySequence(),
                               [this] { OpenOptionWindow<TFormThumbnailOptions, FormThumbnailOptions>(this); });
  ActionImageOptions = New(QStringLiteral("Advanced Image Options..."), QString(), QKeySequence(),
                           [this] { OpenOptionWindow<TFormImageProps, FormImageProps>(this); });
  ActionEditFontAndStyleOptions = New(QStringLiteral("Font and Style Options..."), QString(), Qt::CTRL | Qt::Key_F,
                                      [this] { OpenOptionWindow<TFormFont, FormFont>(this); });
  ActionHTMLDesignOptions =
      New(QStringLiteral("HTML Design..."), QString(), QKeySequence(), [this] { ShowFormHTMLPageOptions(this, true); });
  ActionTitlesOptions = New(QStringLiteral("Advanced Titles Options..."), QString(), QKeySequence(),
                            [this] { OpenOptionWindow<TFormTitles, FormTitles>(this); });
  ActionMultiFolderProcessing = New(QStringLiteral("Multi-folder Processing..."), QString(), Qt::CTRL | Qt::Key_M,
                                    [this] { ShowFormMultiFolders(this, true); });
  ActionIndexPageOptions = New(QStringLiteral("Advanced Index Page Options..."), QString(), QKeySequence(),
                               [this] { ShowFormIndexPageAdv(this); });
  ActionImagePagesOptions = New(QStringLiteral("Advanced Image Pages Options..."), QString(), QKeySequence(),
                                [this] { ShowFormImagePagesAdv(this); });
  ActionNavigationOptions = New(QStringLiteral("Navigation Options..."), QString(), QKeySequence(),
                                [this] { ShowFormNavigation(this, false); });
  const QStyle *s = style();
  ActionViewImageExplorer->setIcon(ScalableIcon(s, {"folder", "folder-open"}, QStyle::SP_DirOpenIcon));
  ActionCreateAll->setIcon(s->standardIcon(QStyle::SP_MediaPlay));
  ActionCreateThumbnails->setIcon(s->standardIcon(QStyle::SP_FileDialogContentsView));
  ActionCreateImages->setIcon(s->standardIcon(QStyle::SP_FileDialogDetailedView));
  ActionCreateHTML->setIcon(s->standardIcon(QStyle::SP_FileIcon));
  ActionShowResults->setIcon(ScalableIcon(s, {"applications-internet", "web-browser"}, QStyle::SP_ComputerIcon));
  ActionMultiFolderProcessing->setIcon(s->standardIcon(QStyle::SP_DirLinkIcon));
  // The short name goes into the icon text, which toolbar buttons show. The full caption has to
  // stay in text(), because AddLaterItems matches on it.
  ActionMultiFolderProcessing->setIconText(QStringLiteral("Multi-folder"));
  ActionViewImageExplorer->setIconText(QStringLiteral("Browse"));
  // The desktop theme's icon is used if it has one, otherwise the style's arrow.
  ActionPublishFiles->setIcon(QIcon::fromTheme(QStringLiteral("document-send"), s->standardIcon(QStyle::SP_ArrowUp)));
}

namespace {

// Menu items in their order: the window's action of that caption where it
// has one, else a disabled item for a window still to come.
void AddLaterItems(QMenu *aMenu, std::initializer_list<const char *> aCaptions)
{
  // The menu's parent leads to the window whose actions are searched. For a menu without a parent
  // the list is empty, and its captions become disabled items.
  const QList<QAction *> lActions =
      aMenu->parentWidget() ? aMenu->parentWidget()->window()->actions() : QList<QAction *>();
  for (const char *c : aCaptions) {
    // An empty caption stands for a separator.
    if (!*c) {
      aMenu->addSeparator();
      continue;
    }
    // The whole caption must match, dots and case included. "Navigation Options..." finds the
    // action made in CreateActions; "HTML Templates..." has none there and shows as a disabled
    // item unless something else has added one. Renaming an action therefore means renaming it in
    // the menu lists as well.
    const auto lAction =
        std::find_if(lActions.begin(), lActions.end(), [c](const QAction *a) { return a->text() == QLatin1String(c); });
    if (lAction != lActions.end())
      aMenu->addAction(*lAction);
    else
      aMenu->addAction(QLatin1String(c))->setEnabled(false);
  }
}

} // namespace

// CreateActions has to run first: the menus take its action pointers directly, and AddLaterItems
// finds the others in the window's list.
void TFormKelnoMain::CreateMenus()
{
  QMenuBar *b = menuBar();
  QMenu *lFile = b->addMenu(QStringLiteral("&File"));
  lFile->addActions({ActionNew, ActionOpen, ActionSave, ActionSaveAs});
  lFile->addSeparator();
  lFile->addActions({ActionOpenStyle, ActionSaveStyle});
  lFile->addSeparator();
  // Starts empty; FillRecentFilesMenu puts the entries in and rebuilds them when the list changes.
  MenuRecentFiles = lFile->addMenu(QStringLiteral("Recent Files"));
  lFile->addSeparator();
  lFile->addAction(ActionClose);

  QMenu *lEdit = b->addMenu(QStringLiteral("&Edit"));
  AddLaterItems(lEdit, {"Font and Style Options...", "HTML Design...", "Navigation Options...", "",
                        "Advanced Files Options...", "Advanced Thumbnails Options...", "Advanced Image Options...",
                        "Advanced Index Page Options...", "Advanced Image Pages Options...",
                        "Advanced Titles Options...", "", "HTML Templates..."});
  lEdit->addAction(ActionRunOptions);

  QMenu *lCreate = b->addMenu(QStringLiteral("&Create"));
  lCreate->addActions({ActionCreateAll, ActionCreateThumbnails, ActionCreateImages, ActionCreateHTML});

  QMenu *lView = b->addMenu(QStringLiteral("&View"));
  lView->addActions({ActionViewImageExplorer, ActionShowResults});
  lView->addSeparator();
  lView->addAction(ActionRefresh);

  QMenu *lTools = b->addMenu(QStringLiteral("&Tools"));
  lTools->addAction(ActionPublishFiles);
  AddLaterItems(lTools, {"Multi-folder Processing..."});
  lTools->addSeparator();
  lTools->addActions({ActionBrowseTargetFolder, ActionEmptyTargetFolder});
  lTools->addSeparator();
  AddLaterItems(lTools, {"Options..."});
  // The folder may come or go while the program runs, so the two target folder commands are
  // brought up to date each time the menu is about to open.
  connect(lTools, &QMenu::aboutToShow, this, [this] { UpdateToolsMenu(); });

  QMenu *lHelp = b->addMenu(QStringLiteral("&Help"));
  lHelp->addAction(QStringLiteral("Kelno Help..."), this, [] { ShowKelnoHelp(0); });
  lHelp->addAction(QStringLiteral("Getting Started..."), this, [this] { ShowKelnoHelp(HelpContextOf(this)); });
  lHelp->addSeparator();
  // These entries are made by the menu and not by New in CreateActions, so they have to bring
  // their own Guarded.
  lHelp->addAction(QStringLiteral("Kelno Website..."), this, [this] { Guarded([] { OpenKelnoWebSite(); }); });
  lHelp->addAction(QStringLiteral("Kelno Online Support Forum..."), this, [this] {
    Guarded([] {
      OpenOrReport(QString::fromLatin1(kKelnoSupportForumPage), false, QStringLiteral("the Kelno support forum"),
                   QStringLiteral("web browser"));
    });
  });
  lHelp->addSeparator();
  lHelp->addAction(QStringLiteral("About..."), this, [this] { Guarded([this] { ShowAbout(); }); });

  MenuDebug = b->addMenu(QStringLiteral("&Debug"));
  MenuDebug->addAction(ActionAutoCreateRepeat);
}

// Needs the actions from CreateActions. It also creates MenuShow, which CreateBrowsers later
// fills, so it must run before the browsers are first used.
void TFormKelnoMain::CreateToolbar()
{
  QToolBar *t = addToolBar(QStringLiteral("General"));
  // Qt recognises a toolbar by its object name when a window's state is saved and restored, so the
  // name should stay the same.
  t->setObjectName(QStringLiteral("General"));
  t->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // The toolbar holds the commands themselves, so the customizer sees them there.
  t->addAction(ActionViewImageExplorer);
  t->addSeparator();
  t->addAction(ActionCreateAll);
  t->addSeparator();
  t->addActions({ActionCreateThumbnails, ActionCreateImages, ActionCreateHTML});
  t->addSeparator();
  auto *lShowMenu = new QMenu(this);
  MenuShow = lShowMenu;
  // Triggers the action instead of calling the method, so that the call goes through Guarded like
  // the button's own.
  lShowMenu->addAction(QStringLiteral("Default Browser..."), ActionShowResults, &QAction::trigger);
  lShowMenu->addSeparator();
  AddLaterItems(lShowMenu, {"Edit Browser List..."});
  // The button takes its text from the action whenever the action changes
  // (a batch disables and enables it), so the short name is the action's own.
  ActionShowResults->setIconText(QStringLiteral("Show"));
  auto *lShow = new QToolButton(t);
  lShow->setDefaultAction(ActionShowResults);
  lShow->setMenu(lShowMenu);
  // A click on the button runs Show Results; only the arrow beside it opens the menu.
  lShow->setPopupMode(QToolButton::MenuButtonPopup);
  lShow->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // The button with its browser menu stands for Show Results on the toolbar.
  fShowButton = t->addWidget(lShow);
  // The action that addWidget returns has no caption or icon of its own, so it is given those of
  // Show Results.
  fShowButton->setText(ActionShowResults->text());
  fShowButton->setIconText(QStringLiteral("Show"));
  fShowButton->setIcon(ActionShowResults->icon());
  t->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(t, &QToolBar::customContextMenuRequested, this, [this, t](const QPoint &aAt) {
    QMenu lMenu;
    lMenu.addAction(QStringLiteral("Customize..."), this, [this, t] {
      // The dialog gets this one toolbar and the commands that may be put on it.
      TtwFormToolbarCustomizer lDialog({t}, ToolbarCommands(), this);
      lDialog.exec();
    });
    // The position arrives in the toolbar's coordinates, while a menu opens at a screen position.
    lMenu.exec(t->mapToGlobal(aAt));
  });
}

void TFormKelnoMain::FillRecentFilesMenu()
{
  // Clearing also deletes the old entries, which belong to the menu, so the whole menu can be
  // rebuilt from the list at any time.
  MenuRecentFiles->clear();
  for (int i = 0; i < fRecentFiles.size(); ++i) {
    // The handler carries a copy of the name and not its index, as OpenRecentFile may take entries
    // out of the list.
    const QString lFile = fRecentFiles[i];
    // Numbers start at 1 and serve as the access key: the first entry for "/a/b.kln" reads "&1
    // /a/b.kln", with the 1 underlined.
    MenuRecentFiles->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(lFile), this,
                               [this, lFile] { Guarded([this, lFile] { OpenRecentFile(lFile); }); });
  }
  MenuRecentFiles->setEnabled(!fRecentFiles.isEmpty());
}

void TFormKelnoMain::UpdateToolsMenu()
{
  const bool lExists = QFileInfo(Settings.TargetFolder).isDir();
  ActionBrowseTargetFolder->setEnabled(lExists);
  ActionEmptyTargetFolder->setEnabled(lExists);
}

// ---- gallery and style files

void TFormKelnoMain::ActionNewExecute()
{
  // A false answer leaves the current gallery open and starts no new one.
  if (KelnoFileSaveChangesAsk())
    NewGallery(false, QString());
}

void TFormKelnoMain::ActionOpenExecute()
{
  TWaitCursor lCursor;
  const QString lFile = AskFileName(this, false, QStringLiteral("Open"), QLatin1String(kKelnoFilter),
                                    QStringLiteral("kln"), DialogStartFolder({Settings.LastOpenFileFolder}));
  if (!lFile.isEmpty())
    OpenGalleryFile(lFile);
}

void TFormKelnoMain::OpenGalleryFile(const QString &aFileName)
{
  TWaitCursor lCursor;
  // The name and the unnamed flag are kept so that a cancelled open can be told from a finished
  // one. With a.kln open and b.kln asked for, unchanged values afterwards mean cancelled, and the
  // rest is skipped. Asking for a.kln again also leaves the name as it was, so that case is let
  // through to refresh the window.
  const QString lBefore = KelnoFileName;
  const bool lWasUnnamed = KelnoFileUnnamed;
  {
    // The guard has a block of its own, so the opening flag is released before SetGUI and the
    // explorer are brought up to date.
    TFlagGuard lOpening(fOpeningFile);
    GalleryFileService().OpenKelnoFile(aFileName, false, true);
  }
  // Cancel in the save question keeps the current gallery.
  if (KelnoFileName == lBefore && lWasUnnamed == KelnoFileUnnamed && aFileName != lBefore)
    return;
  // Reached only when the open was not cancelled, so a cancelled one does not change where the
  // next Open dialog starts.
  Settings.LastOpenFileFolder = QFileInfo(aFileName).absolutePath();
  SetGUI();
  ShowSourceFolderInImageExplorer(false);
}

void TFormKelnoMain::OpenRecentFile(const QString &aFileName)
{
  if (QFileInfo(aFileName).isFile()) {
    OpenGalleryFile(aFileName);
    return;
  }
  KelnoDialog(QStringLiteral("File \"%1\" could not be found.").arg(aFileName), mtWarning, MsgDlgButtons({mbOK}));
  // A file that is gone leaves the list, the menu is rebuilt from the shortened list, and the
  // settings are saved last so that they hold the same list.
  fRecentFiles.removeAll(aFileName);
  FillRecentFilesMenu();
  SaveMRUSettings();
}

void TFormKelnoMain::ActionSaveExecute()
{
  // An unnamed gallery has no file to write to yet, so Save asks for one just as Save As does.
  if (KelnoFileUnnamed)
    SaveKelnoFileWithDialog();
  else
    GalleryFileService().SaveKelnoFile(KelnoFileName, false, false);
}

void TFormKelnoMain::ActionSaveAsExecute()
{
  TWaitCursor lCursor;
  SaveKelnoFileWithDialog();
}

void TFormKelnoMain::ActionOpenStyleExecute()
{
  TWaitCursor lCursor;
  // A new user's own styles folder is empty: the shipped styles come first then.
  const QString lOwn = WithoutTrailingSlash(UserGalleryStylesPath());
  const QString lShipped = WithoutTrailingSlash(Settings.GalleryStylesPath);
  // The empty path is ruled out first because QDir takes it to mean the current folder, whose
  // files would then be counted as the user's styles.
  const bool lOwnStyles = !lOwn.isEmpty() && !QDir(lOwn).entryList({QStringLiteral("*.kls")}, QDir::Files).isEmpty();
  // Candidates in order of preference. The user's folder stands second when it holds a .kls file;
  // otherwise that place is blank, and the folder comes last, after the shipped styles.
  const QString lFolder = DialogStartFolder({Settings.LastStyleFolder, lOwnStyles ? lOwn : QString(), lShipped, lOwn});
  const QString lFile = AskFileName(this, false, QStringLiteral("Open Kelno Style"), QLatin1String(kStyleOpenFilter),
                                    QStringLiteral("kls"), lFolder, QString(), StylePlaces());
  if (!lFile.isEmpty())
    OpenStyleFile(lFile);
}

void TFormKelnoMain::OpenStyleFile(const QString &aFileName)
{
  TWaitCursor lCursor;
  // The two flags are the reverse of those in OpenGalleryFile. An exception here leaves the
  // remembered style folder and the window's controls untouched.
  GalleryFileService().OpenKelnoFile(aFileName, true, false);
  Settings.LastStyleFolder = QFileInfo(aFileName).absolutePath();
  SetGUI();
}

void TFormKelnoMain::ActionSaveStyleExecute()
{
  // Styles saved there are the ones New Gallery and the preferences list.
  const QString lStyles = UserGalleryStylesPath();
  // The folder has to exist before the dialog is built, since AskFileName offers "My styles" only
  // for a folder it finds.
  QDir().mkpath(lStyles);
  const QString lFile = AskFileName(this, true, QStringLiteral("Save Style"), QStringLiteral("Kelno styles (*.kls)"),
                                    QStringLiteral("kls"), DialogStartFolder({WithoutTrailingSlash(lStyles)}),
                                    QStringLiteral("Unnamed style"), StylePlaces());
  if (!lFile.isEmpty())
    SaveStyleFile(lFile);
}

void TFormKelnoMain::SaveStyleFile(const QString &aFileName)
{
  GalleryFileService().SaveKelnoFile(aFileName, true, false);
  // ActionOpenStyleExecute names this folder first, so the next Open Style prefers the place of
  // the last save.
  Settings.LastStyleFolder = QFileInfo(aFileName).absolutePath();
}

// ---- runs

void TFormKelnoMain::CreateGallery(TActionTypeSet aTasks)
{
  // The result is dropped here; PerformCommandlineTasks calls PerformActions itself because it
  // needs to know whether the run was completed.
  PerformActions(aTasks);
}

// Runs the given tasks in a progress window and returns true only if the run reported back through
// OnActionsCompleted. False also covers a run that was refused before it began, so the caller
// cannot tell the two apart.
bool TFormKelnoMain::PerformActions(TActionTypeSet aTasks)
{
  // A batch's runs own the run window meanwhile.
  if (FormMultiFolders && FormMultiFolders->Busy())
    return false;
  // The run reads titles and folder data: edits still in the explorer's panels go first.
  if (FormImageExplorer && !FormImageExplorer->SaveImageInfoChanges())
    return false;
  if (!PublishAllowsRun())
    return false;
  // Zero means that both folders will do; another value stops the run before a window is made.
  if (CheckSourceAndTargetDirectories() != 0)
    return false;
  // Cleared before each run, or a stopped run would return the success of the one before it.
  // OnActionsCompleted sets it again.
  fRunCompleted = false;
  // The window is the designer's child, but its life is this frame's: what
  // frees the designer meanwhile must not free it twice.
  const QPointer<TFormKelnoMain> lSelf(this);
  const QPointer<TFormActionProgress> lProgress(new TFormActionProgress(this));
  // The tasks must be in place before the run starts, which happens in RunAndWait or inside exec.
  lProgress->Run().TaskSet = aTasks;
  // Unattended work never waits for a click: the window, when shown at
  // all, closes with the run.
  if (CommandLineProcessing) {
    if (!HasOption(CommandLineOptions, coNoGUI))
      lProgress->show();
    RunAndWait(*lProgress);
    // Events are served during the run, so the window may be gone by now; the pointer is then null
    // and nothing is read from it.
    if (lProgress) {
      // Taken over before the window is deleted. PerformCommandlineTasks reads it afterwards and
      // does not publish if it is above zero.
      fRunErrors = lProgress->Run().ErrorCount();
      lProgress->close();
    }
  } else {
    // Set before exec, which does not return until the window has closed; the window starts the
    // run itself once it is shown.
    lProgress->PerformActionsAfterShow = true;
    lProgress->exec();
  }
  // If the designer was destroyed meanwhile, its child window went with it and the pointer is
  // null, which delete accepts.
  delete lProgress.data();
  // With the designer gone no member may be touched any more, not even to return fRunCompleted.
  if (!lSelf)
    return false;
  if (DebugDoGenerateRepeat && fRunCompleted) {
    ++fDEBUGRepeatCount;
    fStatus[1]->setText(QStringLiteral("Repeats: %1").arg(fDEBUGRepeatCount));
    // The next run is queued and not called directly. A direct call would nest one run inside
    // another and clear fRunCompleted before this one has returned it. A run that is not completed
    // queues nothing, which ends the repeating.
    QMetaObject::invokeMethod(
        this, [this, aTasks] { Guarded([this, aTasks] { PerformActions(aTasks); }); }, Qt::QueuedConnection);
  }
  return fRunCompleted;
}

void TFormKelnoMain::OnActionsCompleted()
{
  // PerformActions returns this value, so a run that never gets here counts as not completed.
  fRunCompleted = true;
  TSettingGUIGuard lGuard(*this);
  CheckOverwriteButton();
}

// ---- preview, refresh, target folder

void TFormKelnoMain::CreateBrowsers()
{
  // The browsers are made on first use and kept; later calls return at once, so menu entries and
  // keys are not added twice.
  if (Browsers)
    return;
  Browsers = new TBrowsers(this);
  Browsers->AddToMenu(MenuShow, 1);
  // Their keys work wherever the designer is the active window.
  for (QAction *a : Browsers->BrowserMenuItems)
    addAction(a);
}

void TFormKelnoMain::ShowResults(const QString &aIndexFileName, int aBrowserIndex)
{
  // Makes sure the browsers exist, so callers need not create them first.
  CreateBrowsers();
  Browsers->ShowResults(aIndexFileName, aBrowserIndex);
}

void TFormKelnoMain::ActionShowResultsExecute()
{
  ShowWithDefaultBrowser(GetDefaultGalleryFullFileName());
}

void TFormKelnoMain::Refresh()
{
  TWaitCursor lCursor;
  // The check marks come with the pictures.
  GalleryFileService().LoadSourceFolderImages();
  // Comes after the reload, so that the bar is brought up to date with the newly loaded pictures.
  UpdateStatusBar();
}

void TFormKelnoMain::ActionBrowseTargetFolderExecute()
{
  // Tested again here because the menu's enabled state dates from its last opening, and the folder
  // may have gone since.
  if (QFileInfo(Settings.TargetFolder).isDir())
    OpenOrReport(Settings.TargetFolder, true, QStringLiteral("the target folder"), QStringLiteral("file manager"));
}

void TFormKelnoMain::EmptyTargetFolder()
{
  // One copy serves the check, the question and the removal, so what is removed is the folder the
  // user was asked about, even if the setting changes while the question is open.
  const QString lTarget = Settings.TargetFolder;
  // An empty text means no objection. Otherwise KelnoException has to leave the method by
  // throwing, as nothing else here keeps the code from going on to the question.
  const QString lRefusal = EmptyTargetFolderRefusal(lTarget, GalleryFileService().SourceFolder());
  if (!lRefusal.isEmpty())
    KelnoException(lRefusal);
  // Only Yes goes on; No or a closed dialog leaves the folder as it is.
  if (KelnoDialog(QStringLiteral("Are you sure you want to send all files and subfolders in the target folder \"%1\" "
                                 "to the recycle bin?")
                      .arg(lTarget),
                  mtWarning, MsgDlgButtons({mbYes, mbNo}))
      != mrYes)
    return;
  // Read after the answer, so files that appeared while the question was open are included.
  const QStringList lEntries = TargetFolderEntries(lTarget);
  // The names go over as one string parted by zero characters. These cannot occur in a path, so
  // names with spaces or commas stay whole. An empty folder is skipped, and no second confirmation
  // is requested because the user has just given one.
  if (!lEntries.isEmpty())
    FileOperation(lEntries.join(QChar(0)), QString(), foDelete, FileOperationOption(fooNoConfirmation));
}
