/*
 * Builds the publish window in code and passes work between the user and its TPublishController.
 * Commands run through Guarded into the controller, whose signals come back to update the row
 * counts, the status bar, the progress panel and the enabled state of the actions. The choices of
 * folder, file type and view live in variables outside the class: SetGUI copies them into the
 * controls, and the change handlers write them back unless fSettingGUI is set. Row numbers
 * exchanged with the controller are those of the Files model, so an index from the sorted and
 * filtered list has to be mapped first. Closing is a state of its own, since the window must
 * outlive workers that are still ending.
 */
#include "publishing/twPublish/FrmPublish.h"

#include "core/FormPlace.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/StickForm.h"
#include "core/twshared/TwDesktopIcons.h"
#include "core/twshared/TwUtils.h"
#include "core/twshared/TwWaitCursor.h"
#include "platform/DesktopOpen.h"
#include "publishing/twPublish/FrmPublishFiles.h"
#include "publishing/twPublish/FrmPublishLocation.h"
#include "publishing/twPublish/FrmPublishLog.h"
#include "publishing/twPublish/FrmPublishOptions.h"
#include "publishing/twPublish/PublishModule.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

TFormPublish *FormPublish = nullptr;

namespace {

const TMsgDlgButtons kYesNo = MsgDlgButtons({mbYes, mbNo});
constexpr int kLogUploadResultMs = 10000;

// A web address the browser may be given: http or https only.
bool IsWebsiteAddress(const QString &aURL)
{
  const QString lURL = aURL.trimmed();
  if (lURL.isEmpty() || lURL.compare(QLatin1String("http://"), Qt::CaseInsensitive) == 0)
    return false;
  const QUrl lAddress = AddressToUrl(lURL);
  return lAddress.isValid() && !lAddress.host().isEmpty()
         && (lAddress.scheme() == QLatin1String("http") || lAddress.scheme() == QLatin1String("https"));
}

} // namespace

TFormPublish::TFormPublish(QWidget *aOwner) : QMainWindow(aOwner, Qt::Window)
{
  FormPublish = this;
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Publish Files"));
  SetHelpContext(this, kPublishHelpContext);
  // The order from here on matters. The file list is built on the controller, the menus and the
  // top panel use the actions, and ConnectController needs the log window and the progress labels.
  // Moving a step up would hand a null pointer to one of them.
  fController = new TPublishController(this);
  CreateActions();
  CreateMenus();
  CreateFileList();
  auto *lCentral = new QWidget(this);
  auto *lLayout = new QVBoxLayout(lCentral);
  lLayout->addWidget(CreateTopPanel());
  lLayout->addWidget(FileList, 1);
  lLayout->addWidget(CreateProgressPanel());
  setCentralWidget(lCentral);
  StatusFiles = new QLabel(this);
  StatusChecked = new QLabel(this);
  statusBar()->addWidget(StatusFiles, 1);
  statusBar()->addWidget(StatusChecked, 1);
  FormPublishLog = new TFormPublishLog(this);
  // Keeps the menu's tick in step when the log window is hidden by other means. setChecked does
  // not emit triggered, so this does not run the log command again.
  connect(FormPublishLog, &TFormPublishLog::Hidden, this, [this] { ActionViewLog->setChecked(false); });
  ConnectController();
  ProgressPanel->hide();
  SetStickFormWindow(swFormPublish, this);
  resize(760, 560);
  UpdateStatusBar();
  UpdateEditActions();
}

namespace {

// A remembered size counts when both sides are above 100.
TFormPlace PublishPlace()
{
  return TFormPlace{&FormPublishLeft, &FormPublishTop, &FormPublishWidth, &FormPublishHeight, 100};
}

} // namespace

TFormPublish::~TFormPublish()
{
  StoreFormPlace(this, PublishPlace());
  // The controller's pool ends its workers before the rows go; what it
  // reports on the way reaches no part of this window.
  FileList->setModel(nullptr);
  // The controller and its Actions object are separate senders, so each is disconnected by itself.
  // Slots such as OnRowChanged and OnPublishingFinished would otherwise run in a window that is
  // half taken down.
  fController->disconnect();
  fController->Actions().disconnect(this);
  // Deleted here and not left to QObject's destructor, which runs only after this class's members,
  // such as fCounts and the hooks, are gone.
  delete fController;
  fController = nullptr;
  // Clears only its own entry: a second window built while this one was still alive has already
  // put itself into FormPublish, and that must stay.
  if (FormPublish == this)
    FormPublish = nullptr;
}

void TFormPublish::Guarded(const std::function<void()> &aBody)
{
  // Qt does not support exceptions that pass from a slot into its event loop, so the actions and
  // buttons with real work come through here.
  RunGuarded(aBody);
}

// ---- construction

void TFormPublish::CreateActions()
{
  auto New = [this](const QString &aCaption, const QKeySequence &aKey, const std::function<void()> &aExecute,
                    const QString &aHint = QString()) {
    auto *a = new QAction(aCaption, this);
    a->setShortcut(aKey);
    if (!aHint.isEmpty())
      a->setToolTip(aHint);
    // The inner lambda holds its own copy of aExecute, as the parameter is gone by the time the
    // action is triggered.
    connect(a, &QAction::triggered, this, [this, aExecute] { Guarded(aExecute); });
    // Belonging to the window itself, the action answers its shortcut whether or not a menu or the
    // toolbar shows it.
    addAction(a);
    return a;
  };
  // The doubled ampersand shows as a single one; a lone one would mark a mnemonic letter.
  ActionFindAndCompare = New(
      QStringLiteral("Find && Compare"), Qt::Key_F5, [this] { FindAndCompare(); },
      QStringLiteral("Find files to publish"));
  ActionPublishNow = New(
      QStringLiteral("Publish Now"), Qt::Key_F9, [this] { Publish(); }, QStringLiteral("Publish files to server"));
  ActionShowWebsite = New(
      QStringLiteral("Show Website..."), Qt::Key_F12, [this] { ShowWebsite(); },
      QStringLiteral("Show published website in browser"));
  ActionMarkCheckbox = New(QStringLiteral("Mark Checkbox"), QKeySequence(), [this] { CheckSelected(true); });
  ActionUnmarkCheckbox = New(QStringLiteral("Unmark Checkbox"), QKeySequence(), [this] { CheckSelected(false); });
  ActionRemoveDeleteTasks = New(QStringLiteral("Remove \"Delete from server\" Tasks..."), QKeySequence(),
                                [this] { fController->RemoveDeleteTasks(SelectedRows()); });
  ActionMarkUpToDate = New(QStringLiteral("Mark Files on Server as Up-to-date..."), QKeySequence(),
                           [this] { fController->MarkServerFilesUpToDate(); });
  ActionSelectAll = New(QStringLiteral("Select All"), QKeySequence::SelectAll, [this] { FileList->selectAll(); });
  ActionViewAll = New(QStringLiteral("All Files"), QKeySequence(), [this] { SetViewType(pvtAll); });
  ActionViewModified = New(QStringLiteral("Modified Files Only"), QKeySequence(), [this] { SetViewType(pvtModified); });
  // An action group is exclusive unless told otherwise, so ticking one view unticks the other.
  // SetGUI and SetViewType rely on this and tick only the chosen one.
  fViewGroup = new QActionGroup(this);
  for (QAction *a : {ActionViewAll, ActionViewModified}) {
    a->setCheckable(true);
    fViewGroup->addAction(a);
  }
  // A checkable action changes its tick before it emits triggered, so isChecked already gives the
  // wanted visibility here.
  ActionViewLog = New(QStringLiteral("View Log..."), QKeySequence(),
                      [this] { FormPublishLog->setVisible(ActionViewLog->isChecked()); });
  ActionViewLog->setCheckable(true);
  ActionPublishLocation = New(QStringLiteral("Publish Location..."), QKeySequence(), [this] { EditPublishLocation(); });
  ActionPublishOptions = New(QStringLiteral("Publish Options..."), QKeySequence(), [this] { EditPublishOptions(); });
  ActionPublishHelp =
      New(QStringLiteral("Publish Help..."), QKeySequence(), [] { PublishShowHelp(kPublishHelpContext); });
  ActionClose = New(QStringLiteral("Close"), QKeySequence(), [this] { close(); });
  const QStyle *s = style();
  ActionFindAndCompare->setIcon(s->standardIcon(QStyle::SP_FileDialogContentsView));
  ActionPublishNow->setIcon(s->standardIcon(QStyle::SP_ArrowUp));
  // The style's computer picture has no large size: it stood small and high
  // beside the others. The web's own picture scales to the toolbar's size.
  const QIcon lWeb = DesktopIcon({"applications-internet", "web-browser"});
  ActionShowWebsite->setIcon(lWeb.isNull() ? s->standardIcon(QStyle::SP_ComputerIcon) : lWeb);
}

void TFormPublish::CreateMenus()
{
  QMenuBar *b = menuBar();
  b->addMenu(QStringLiteral("&File"))->addAction(ActionClose);
  QMenu *lEdit = b->addMenu(QStringLiteral("&Edit"));
  lEdit->addActions({ActionMarkCheckbox, ActionUnmarkCheckbox});
  lEdit->addSeparator();
  lEdit->addActions({ActionRemoveDeleteTasks, ActionMarkUpToDate});
  lEdit->addSeparator();
  lEdit->addAction(ActionSelectAll);
  // Asked again each time the menu opens, because a row can change its PublishType without any
  // change of the selection.
  connect(lEdit, &QMenu::aboutToShow, this, [this] { UpdateEditActions(); });
  b->addMenu(QStringLiteral("&Actions"))->addActions({ActionFindAndCompare, ActionPublishNow, ActionShowWebsite});
  QMenu *lView = b->addMenu(QStringLiteral("&View"));
  lView->addActions({ActionViewAll, ActionViewModified});
  lView->addSeparator();
  lView->addAction(ActionViewLog);
  b->addMenu(QStringLiteral("&Options"))->addActions({ActionPublishLocation, ActionPublishOptions});
  b->addMenu(QStringLiteral("&Help"))->addAction(ActionPublishHelp);

  QToolBar *t = addToolBar(QStringLiteral("Publish"));
  t->setObjectName(QStringLiteral("Publish"));
  t->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  t->setIconSize(QSize(32, 32));
  t->setMovable(false);
  t->addActions({ActionFindAndCompare, ActionPublishNow, ActionShowWebsite});
}

void TFormPublish::CreateFileList()
{
  // Files holds the rows in the controller's numbering, and FilesView sorts and filters them for
  // display. The two row numbers differ as soon as a sort or a filter applies.
  Files = new TPublishFilesModel(*fController, this);
  FilesView = new TPublishFilesProxy(this);
  FilesView->setSourceModel(Files);
  // Rows keep their place while a run changes them: moving one made every
  // change relayout the whole list. The list is sorted again once the
  // rows are filled anew and when the run ends.
  FilesView->setDynamicSortFilter(false);
  FileList = new QTreeView(this);
  FileList->setModel(FilesView);
  FileList->setRootIsDecorated(false);
  // Lets the tree view take one row's height for all of them, which spares it measuring each row
  // of a long list.
  FileList->setUniformRowHeights(true);
  FileList->setAllColumnsShowFocus(true);
  FileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FileList->setSelectionBehavior(QAbstractItemView::SelectRows);
  FileList->setItemDelegate(new TPublishProgressDelegate(FileList));
  QHeaderView *h = FileList->header();
  h->setSectionsClickable(true);
  // No arrow until a header has been clicked: fSortColumn starts at -1, which means unsorted.
  h->setSortIndicatorShown(false);
  h->resizeSection(pfcFile, 280);
  h->resizeSection(pfcType, 130);
  h->resizeSection(pfcSize, 80);
  h->setStretchLastSection(true);
  connect(h, &QHeaderView::sectionClicked, this, &TFormPublish::HeaderClicked);
  connect(Files, &TPublishFilesModel::CheckToggled, this, &TFormPublish::OnCheckToggled);
  // Connected after setSourceModel, so the proxy has already taken in the reset when OnRowsReset
  // sorts it; slots run in the order they were connected.
  connect(Files, &QAbstractItemModel::modelReset, this, &TFormPublish::OnRowsReset);
  // The selection model is created by setModel, so this has to come after it. Setting another
  // model later would bring a new selection model without this connection.
  connect(FileList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateEditActions(); });
  FileList->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FileList, &QWidget::customContextMenuRequested, this, [this](const QPoint &aAt) {
    UpdateEditActions();
    QMenu lMenu;
    lMenu.addActions({ActionMarkCheckbox, ActionUnmarkCheckbox});
    lMenu.addSeparator();
    // An entry of its own, because its caption differs from the action's. It only triggers the
    // action, so the enabled state has to be copied by hand.
    QAction *lRemove = lMenu.addAction(QStringLiteral("Remove \"Delete from server\" Tasks"), ActionRemoveDeleteTasks,
                                       &QAction::trigger);
    lRemove->setEnabled(ActionRemoveDeleteTasks->isEnabled());
    lMenu.addSeparator();
    lMenu.addAction(ActionSelectAll);
    lMenu.addSeparator();
    QAction *lAll = lMenu.addAction(QStringLiteral("View All Files"), ActionViewAll, &QAction::trigger);
    QAction *lModified =
        lMenu.addAction(QStringLiteral("View Modified Files Only"), ActionViewModified, &QAction::trigger);
    // These two entries are made anew for each menu and are in no group, so their ticks are taken
    // from PublishViewType.
    lAll->setCheckable(true);
    lAll->setChecked(PublishViewType == pvtAll);
    lModified->setCheckable(true);
    lModified->setChecked(PublishViewType == pvtModified);
    // exec returns only after the menu has closed, so the menu may live on the stack.
    lMenu.exec(FileList->viewport()->mapToGlobal(aAt));
  });
}

QWidget *TFormPublish::CreateTopPanel()
{
  auto *lPanel = new QWidget(this);
  auto *lLayout = new QVBoxLayout(lPanel);
  lLayout->setContentsMargins(0, 0, 0, 0);
  lLayout->setSpacing(4);

  GroupWhat = new QGroupBox(QStringLiteral("Publish what?"), lPanel);
  auto *w = new QGridLayout(GroupWhat);
  CBPublishType = new QComboBox(GroupWhat);
  CBIncludeSubfolders = new QCheckBox(QStringLiteral("Include subfolders"), GroupWhat);
  LabelFolder = new QLabel(QStringLiteral("Folder:"), GroupWhat);
  EditFolder = new QLineEdit(GroupWhat);
  ButtonBrowse = new QPushButton(QStringLiteral("..."), GroupWhat);
  ButtonBrowse->setToolTip(QStringLiteral("Browse for source folder"));
  ButtonBrowse->setFixedWidth(32);
  w->addWidget(new QLabel(QStringLiteral("Publish:"), GroupWhat), 0, 0);
  w->addWidget(CBPublishType, 0, 1);
  w->addWidget(CBIncludeSubfolders, 0, 2, 1, 2);
  w->addWidget(LabelFolder, 1, 0);
  w->addWidget(EditFolder, 1, 1, 1, 2);
  w->addWidget(ButtonBrowse, 1, 3);
  w->setColumnStretch(1, 1);
  // currentIndexChanged is also emitted while SetGUI refills the box; CBPublishTypeChange ignores
  // those calls by fSettingGUI.
  connect(CBPublishType, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { CBPublishTypeChange(); }); });
  // textEdited comes from typing only, not from setText. That is why ButtonBrowseClick calls
  // EditFolderChange itself.
  connect(EditFolder, &QLineEdit::textEdited, this, [this] { Guarded([this] { EditFolderChange(); }); });
  // toggled is emitted for setChecked as well, so the flag keeps SetGUI from writing the setting
  // back.
  connect(CBIncludeSubfolders, &QCheckBox::toggled, this, [this](bool aOn) {
    if (!fSettingGUI)
      PublishIncludeSubfolders = aOn;
  });
  connect(ButtonBrowse, &QPushButton::clicked, this, [this] { Guarded([this] { ButtonBrowseClick(); }); });

  GroupWhere = new QGroupBox(QStringLiteral("Publish where?"), lPanel);
  auto *h = new QHBoxLayout(GroupWhere);
  EditLocation = new QLineEdit(GroupWhere);
  EditLocation->setReadOnly(true);
  ButtonEditLocation = new QPushButton(QStringLiteral("Edit..."), GroupWhere);
  // Going through the action gives the button the same exception guard as the menu entry.
  connect(ButtonEditLocation, &QPushButton::clicked, ActionPublishLocation, &QAction::trigger);
  h->addWidget(new QLabel(QStringLiteral("Location:"), GroupWhere));
  h->addWidget(EditLocation, 1);
  h->addWidget(ButtonEditLocation);

  lLayout->addWidget(GroupWhat);
  lLayout->addWidget(GroupWhere);
  return lPanel;
}

QWidget *TFormPublish::CreateProgressPanel()
{
  ProgressPanel = new QWidget(this);
  auto *g = new QGridLayout(ProgressPanel);
  g->setContentsMargins(0, 0, 0, 0);
  LabelProgress = new QLabel(ProgressPanel);
  // Without this a label guesses the format, and a text that looks like markup would not be shown
  // as it is written.
  LabelProgress->setTextFormat(Qt::PlainText);
  LabelTimeRemaining = new QLabel(ProgressPanel);
  ProgressBar = new QProgressBar(ProgressPanel);
  ProgressBar->setRange(0, 100);
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), ProgressPanel);
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { Guarded([this] { CancelPublishing(); }); });
  g->addWidget(LabelProgress, 0, 0);
  g->addWidget(LabelTimeRemaining, 0, 1, Qt::AlignRight);
  g->addWidget(ProgressBar, 1, 0, 1, 2);
  g->addWidget(ButtonCancel, 1, 2);
  g->setColumnStretch(0, 1);
  return ProgressPanel;
}

void TFormPublish::ConnectController()
{
  TPublishController *c = fController;
  // False tells the controller that the user cancelled. aPassword is overwritten in either case,
  // so only the result separates a cancel from an empty password.
  c->AskPassword = [this](QString &aPassword) {
    bool lOK = false;
    aPassword = QInputDialog::getText(this, QStringLiteral("Password"), QStringLiteral("Enter password:"),
                                      QLineEdit::Password, QString(), &lOK);
    return lOK;
  };
  c->EditLocation = [this] { EditPublishLocation(); };
  connect(c, &TPublishController::LogLine, FormPublishLog, &TFormPublishLog::AddLine);
  connect(c, &TPublishController::ProgressChanged, this, &TFormPublish::ShowProgress);
  connect(c, &TPublishController::EstimateChanged, LabelTimeRemaining, &QLabel::setText);
  // A new state drops the upload result that may still stand in the status bar, then brings
  // actions and panel in line with the controller. ShowProgress is called directly because the
  // panel's visibility depends on IsPublishing as well as on the text.
  connect(c, &TPublishController::StateChanged, this, [this] {
    statusBar()->clearMessage();
    EnableActions();
    ShowProgress(fController->Progress(), fController->ProgressText());
  });
  // The panel has gone with the upload; its result stays a while.
  connect(c, &TPublishController::LogUploadEnded, this,
          [this](const QString &aResult) { statusBar()->showMessage(aResult, kLogUploadResultMs); });
  connect(c, &TPublishController::RowChanged, this, &TFormPublish::OnRowChanged);
  connect(&c->Actions(), &TPublishActions::PublishingFinished, this, &TFormPublish::OnPublishingFinished);
}

// ---- what the application calls

void TFormPublish::FindAndCompare()
{
  TWaitCursor lCursor;
  fController->FindAndCompare();
}

void TFormPublish::Publish()
{
  // Clearing a selection also emits selectionChanged, so UpdateEditActions switches off the
  // commands that work on selected rows.
  FileList->clearSelection();
  fController->Publish();
}

void TFormPublish::WaitForPublishFinish()
{
  fController->WaitForPublishFinish();
}

bool TFormPublish::IsPublishing() const
{
  return fController->IsPublishing();
}

bool TFormPublish::LastRunSucceeded() const
{
  return fController->LastRunSucceeded();
}

void TFormPublish::ClearFiles()
{
  fController->ClearFiles();
}

void TFormPublish::CancelPublishing()
{
  fController->CancelPublishing();
}

void TFormPublish::SetGUI()
{
  // Filling the controls emits their change signals. Without the flag, refilling the type box
  // would call CBPublishTypeChange, which clears the files and calls SetGUI again.
  fSettingGUI = true;
  EditLocation->setText(PublishLocationTitle);
  // With a fixed folder in force and the hook set, the hook's folder is shown; PublishLocalFolder
  // itself is not changed here.
  EditFolder->setText(PublishAlwaysUseInitRootFolder && PublishGetBrowseInitRootFolder
                          ? PublishGetBrowseInitRootFolder()
                          : PublishLocalFolder);
  CBIncludeSubfolders->setChecked(PublishIncludeSubfolders);
  EnableActions();
  (PublishViewType == pvtModified ? ActionViewModified : ActionViewAll)->setChecked(true);
  // Without user-defined files the box has only the folder entry, so a remembered ptUserDefined
  // has to give way before the entry is looked up.
  if (!PublishWindowUseUserDefinedFiles)
    PublishFilesType = ptFolder;
  const bool lFolder = PublishFilesType == ptFolder;
  // The labels are the application's: filled anew each time.
  CBPublishType->clear();
  if (PublishWindowUseUserDefinedFiles)
    CBPublishType->addItem(PublishUserDefinedLabel);
  CBPublishType->addItem(PublishWindowAllFilesLabel);
  // Found by text because the position varies: the all-files entry is at 1 when the user-defined
  // one precedes it, and at 0 when it stands alone. The two labels must differ for this and for
  // CBPublishTypeChange to work.
  const int lIndex = CBPublishType->findText(lFolder ? PublishWindowAllFilesLabel : PublishUserDefinedLabel);
  CBPublishType->setCurrentIndex(lIndex);
  // Folder and subfolders mean something only for a folder run, so user-defined files hide these
  // controls.
  for (QWidget *w : std::initializer_list<QWidget *>{LabelFolder, EditFolder, ButtonBrowse, CBIncludeSubfolders})
    w->setVisible(lFolder);
  fSettingGUI = false;
}

// ---- commands

void TFormPublish::ShowWebsite()
{
  if (IsWebsiteAddress(PublishURL)) {
    OpenURLInDefaultBrowser(PublishURL);
    return;
  }
  if (PublishDialog(QStringLiteral("Unable to show website. You need to enter the URL. Do you want to enter it now?"),
                    mtConfirmation, kYesNo)
      == mrYes)
    EditPublishLocation();
}

void TFormPublish::EditPublishLocation()
{
  TFormPublishLocation lDialog(this);
  lDialog.exec();
  // Read again whichever way the dialog was left, so the line shows the title now in force.
  EditLocation->setText(PublishLocationTitle);
}

void TFormPublish::EditPublishOptions()
{
  TFormPublishOptions lDialog(this);
  lDialog.exec();
}

void TFormPublish::SetViewType(TPublishViewType aViewType)
{
  PublishViewType = aViewType;
  (aViewType == pvtModified ? ActionViewModified : ActionViewAll)->setChecked(true);
  // The proxy does not refilter by itself, as dynamic filtering is off, so the new view type shows
  // only after this call.
  FilesView->Refilter();
  UpdateStatusBar();
}

std::vector<int> TFormPublish::SelectedRows() const
{
  // Returns numbers of the Files model, not positions on screen: if row 7 is sorted to the top,
  // selecting the top line gives 7. The numbers hold until the rows are next filled anew.
  std::vector<int> lRows;
  for (const QModelIndex &i : FileList->selectionModel()->selectedRows())
    lRows.push_back(FilesView->mapToSource(i).row());
  return lRows;
}

void TFormPublish::CheckSelected(bool aChecked)
{
  for (int r : SelectedRows())
    fController->SetChecked(r, aChecked);
  UpdateStatusBar();
}

void TFormPublish::OnCheckToggled(int aRow, bool aChecked)
{
  // A tick on a selected row applies to the whole selection. With rows 2, 5 and 9 selected,
  // ticking 5 ticks all three, while ticking 3 changes row 3 alone. The selection is read before
  // the first change.
  const std::vector<int> lSelected = SelectedRows();
  fController->SetChecked(aRow, aChecked);
  if (std::find(lSelected.begin(), lSelected.end(), aRow) != lSelected.end())
    for (int r : lSelected)
      fController->SetChecked(r, aChecked);
  UpdateStatusBar();
}

void TFormPublish::HeaderClicked(int aColumn)
{
  // False means this click leaves the sorting as it is; otherwise the chosen column and order are
  // kept in the two fields, where Resort finds them later.
  if (!NextPublishSort(aColumn, fSortColumn, fSortOrder))
    return;
  FileList->header()->setSortIndicatorShown(true);
  FileList->header()->setSortIndicator(fSortColumn, fSortOrder);
  FilesView->sort(fSortColumn, fSortOrder);
}

void TFormPublish::OnRowsReset()
{
  // A reset replaces the whole list, so the counts are built from scratch; OnRowChanged afterwards
  // adjusts them one row at a time.
  fCounts.Reset(fController->Rows());
  Resort();
  UpdateStatusBar();
}

void TFormPublish::OnRowChanged(int aRow)
{
  fCounts.RowChanged(fController->Rows(), aRow);
  UpdateStatusBar();
  // Checked before Files->Row is asked, so a number outside the model goes no further.
  if (aRow < 0 || aRow >= Files->rowCount())
    return;
  // The index is invalid when the filter hides the row, and then there is nothing to scroll to.
  const QModelIndex lIndex = FilesView->mapFromSource(Files->index(aRow, 0));
  const TFilePublishType t = Files->Row(aRow).PublishType;
  // Only a row being worked on is scrolled into view, so the list follows the run but does not
  // jump when a row is merely ticked.
  if (lIndex.isValid() && (t == fpsUploading || t == fpsDeleting))
    FileList->scrollTo(lIndex);
}

void TFormPublish::Resort()
{
  // At -1 no header has been clicked yet, and the rows stay in their own order.
  if (fSortColumn >= 0)
    FilesView->sort(fSortColumn, fSortOrder);
}

void TFormPublish::UpdateStatusBar()
{
  // With 12 rows, 3 of them ticked, the left part reads "12 files" and the right part "3 checked",
  // each followed by its size in brackets. A total size of 0 leaves out the left bracket, and no
  // ticked rows leave the right part empty.
  const int lCount = fCounts.Count(), lChecked = fCounts.Checked();
  const int64_t lSize = fCounts.Size(), lCheckedSize = fCounts.CheckedSize();
  // A cancelled look found nothing because it stopped, not for want of files.
  QString lFiles = lCount == 0 && fController->FindCancelled() ? QStringLiteral("Find & Compare cancelled")
                   : lCount == 0                               ? QStringLiteral("No files found")
                   : lCount == 1                               ? QStringLiteral("1 file")
                                                               : QString::number(lCount) + QStringLiteral(" files");
  if (lSize > 0)
    lFiles += QStringLiteral(" (") + FormatFileSize(lSize) + QLatin1Char(')');
  StatusFiles->setText(lFiles);
  StatusChecked->setText(lChecked == 0 ? QString()
                                       : QString::number(lChecked) + QStringLiteral(" checked (")
                                             + FormatFileSize(lCheckedSize) + QLatin1Char(')'));
}

void TFormPublish::EnableActions()
{
  const bool lIdle = !fController->IsPublishing();
  ActionFindAndCompare->setEnabled(lIdle);
  ActionPublishNow->setEnabled(lIdle);
  ActionMarkUpToDate->setEnabled(lIdle);
  ActionPublishLocation->setVisible(PublishWindowAllowEditLocation);
  ButtonEditLocation->setVisible(PublishWindowAllowEditLocation);
  // A fixed folder locks these four controls even when no run is going on, since the application
  // then decides what is published.
  for (QWidget *w : std::initializer_list<QWidget *>{CBPublishType, CBIncludeSubfolders, EditFolder, ButtonBrowse})
    w->setEnabled(lIdle && !PublishAlwaysUseInitRootFolder);
}

void TFormPublish::UpdateEditActions()
{
  const std::vector<int> lRows = SelectedRows();
  ActionMarkCheckbox->setEnabled(!lRows.empty());
  ActionUnmarkCheckbox->setEnabled(!lRows.empty());
  // One "delete from server" row in the selection is enough to enable the command.
  ActionRemoveDeleteTasks->setEnabled(std::any_of(
      lRows.begin(), lRows.end(), [this](int r) { return Files->Row(r).PublishType == fpsDeleteFromServer; }));
}

void TFormPublish::ShowProgress(int aPosition, const QString &aText)
{
  // QProgressBar ignores a value outside its range and would keep its old position; clamping turns
  // 130 into 100 and -5 into 0.
  ProgressBar->setValue(std::clamp(aPosition, 0, 100));
  LabelProgress->setText(aText);
  // A text alone also shows the panel, so progress reported outside a publish run can be seen.
  const bool lShow = fController->IsPublishing() || !aText.isEmpty();
  if (lShow != ProgressPanel->isVisible())
    ProgressPanel->setVisible(lShow);
  // Otherwise the last estimate would still stand there when the panel is next shown.
  if (!lShow)
    LabelTimeRemaining->clear();
}

void TFormPublish::OnPublishingFinished()
{
  EnableActions();
  // Rows kept their places while their states changed during the run, so the chosen order is
  // restored now.
  Resort();
  UpdateStatusBar();
  // Finishes the close that closeEvent put off. The window comes through closeEvent again, and
  // Actions().IsPublishing() has to be false by then, or it would go on waiting. The deletion on
  // close is deferred, so the object emitting this signal is not freed during its own call.
  if (fCloseWhenDone)
    close();
}

// ---- "Publish what?"

void TFormPublish::CBPublishTypeChange()
{
  if (fSettingGUI)
    return;
  // The listed rows belong to the old choice, so they go before the type changes.
  ClearFiles();
  // Compared by label, because the entry's index depends on whether the user-defined entry is
  // present.
  PublishFilesType = CBPublishType->currentText() == PublishUserDefinedLabel ? ptUserDefined : ptFolder;
  SetGUI();
}

void TFormPublish::EditFolderChange()
{
  if (fSettingGUI)
    return;
  // Each edit of the folder empties the list, so that rows found in one folder are not published
  // under another.
  ClearFiles();
  PublishLocalFolder = EditFolder->text();
}

void TFormPublish::ButtonBrowseClick()
{
  // The typed folder is offered first and the application's second. An empty std::function throws
  // when called, hence the test.
  const QString lStart = DialogStartFolder(
      {EditFolder->text(), PublishGetBrowseInitRootFolder ? PublishGetBrowseInitRootFolder() : QString()});
  const QString lFolder =
      QFileDialog::getExistingDirectory(this, QStringLiteral("Select folder to be published"), lStart);
  // An empty name means the dialog was cancelled, and the folder and the listed files stay as they
  // are.
  if (lFolder.isEmpty())
    return;
  EditFolder->setText(lFolder);
  EditFolderChange();
}

// ---- life cycle

void TFormPublish::showEvent(QShowEvent *aEvent)
{
  // Done at the first show and not in the constructor, because the application can set the hooks
  // only once the window exists, and both PublishStickForm and SetGUI use them. Later shows keep
  // the place and the controls as they are.
  if (fFirstShow) {
    fFirstShow = false;
    RestoreFormPlace(this, PublishPlace());
    if (PublishStickForm)
      PublishStickForm(this);
    SetGUI();
  }
  QMainWindow::showEvent(aEvent);
}

void TFormPublish::closeEvent(QCloseEvent *aEvent)
{
  // While the controller is publishing, this close is refused whatever the answer. Yes only starts
  // the cancelling, and the window stays open.
  if (fController->IsPublishing()) {
    aEvent->ignore();
    if (PublishDialog(QStringLiteral("Cannot close window. You are still publishing files. Do you want to cancel the "
                                     "publishing?"),
                      mtWarning, kYesNo)
        == mrYes)
      CancelPublishing();
    return;
  }
  // The controller counts a run as over before its Actions object does. In between, the window
  // hides and sets fCloseWhenDone, and OnPublishingFinished closes it for good.
  if (fController->Actions().IsPublishing()) {
    // Cancelled workers still end and the log is still to be written: the
    // window goes when they are done.
    aEvent->ignore();
    fCloseWhenDone = true;
    hide();
    return;
  }
  fController->Actions().CancelPublishing(false);
  QMainWindow::closeEvent(aEvent);
}
