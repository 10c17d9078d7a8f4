/*
 * Runs the gallery designer's main window: its life from first show to close, the copying of the
 * gallery settings into the controls, and the handling of the source and target folder. SetGUI is
 * the hub for the way from settings to controls; it fills them under a TSettingGUIGuard, so that
 * change handlers which test fSettingGUI do not take the program's writes for user input. A new
 * source folder, typed or taken from the explorer, goes through the text of EditSourceFolder,
 * whose change handler loads the pictures and calls SetGUI again. User input anywhere in the
 * application schedules one delayed check that sets the modified mark in the title. The
 * constructor builds the window without opening a gallery, which waits for the first show event.
 */
#include "designer/FrmMain.h"
#include "designer/OptionControls.h"

#include "core/ExplorerServices.h"
#include "core/FormPlace.h"
#include "core/GalleryFileService.h"
#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "core/KelnoErrors.h"
#include "core/KelnoFiles.h"
#include "core/KelnoIO.h"
#include "core/KelnoUtils.h"
#include "core/MultiFolderServices.h"
#include "core/ProgramOptions.h"
#include "core/StickForm.h"
#include "core/commandline.h"
#include "core/twshared/TwUtils.h"
#include "core/twshared/TwWaitCursor.h"
#include "designer/Browsers.h"
#include "designer/DesignerRules.h"
#include "designer/EffectPictureLists.h"
#include "designer/FrmGalleryStyle.h"
#include "designer/FrmIndexPageAdv.h"
#include "designer/FrmThumbnailOptions.h"
#include "designer/ImageOptionsRules.h"
#include "designer/OptionEffectFrame.h"
#include "designer/OptionWindows.h"
#include "generator/FrmMultiFolders.h"
#include "generator/Templates.h"
#include "imaging/twImageborders/ImageEffectChain.h"
#include "imaging/twImageborders/imageborders.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

namespace {

constexpr char kCaption[] = "Zed Ired Ozizize";
constexpr int32_t kMainHelp = 1050;
// Where the title shows that the gallery has changes to save.
constexpr char kModifiedMark[] = "[*]";

// The explorer is known here through its service pointer; the cast reaches the widget behind it
// and gives null when there is no explorer, so callers test the result.
QWidget *ExplorerWindow()
{
  return dynamic_cast<QWidget *>(FormImageExplorer);
}

QString ImagesSourceFolder()
{
  return GalleryFileService().SourceFolder();
}

// Only the position is remembered; the designer keeps its own size.
TFormPlace DesignerPlace()
{
  // Hands over the addresses of the settings, so the same place description serves showEvent to
  // restore the position and hideEvent to store it.
  return TFormPlace{&FormSettings.MainFormLeft, &FormSettings.MainFormTop};
}

} // namespace

TFormKelnoMain *FormKelnoMainWindow()
{
  return dynamic_cast<TFormKelnoMain *>(FormKelnoMain);
}

// With aShow false the window is made but stays hidden, so showEvent and FormShow have not run
// yet. The constructor registers the new window in FormKelnoMain, which is how the next call finds
// it instead of making a second one.
TFormKelnoMain *ShowFormKelnoMain(bool aShow)
{
  TFormKelnoMain *lForm = FormKelnoMainWindow();
  if (!lForm)
    lForm = new TFormKelnoMain;
  if (aShow) {
    lForm->show();
    lForm->raise();
  }
  return lForm;
}

// ---- life

TFormKelnoMain::TFormKelnoMain(QWidget *aOwner) : QMainWindow(aOwner)
{
  setObjectName(QStringLiteral("FormKelnoMain"));
  // An accepted close deletes the window, so a pointer to it must not be kept across a close;
  // FormKelnoMainWindow gives the current one or null.
  setAttribute(Qt::WA_DeleteOnClose);
  fOriginalCaption = QLatin1String(kCaption);
  // Qt replaces the "[*]" with its modified sign while setWindowModified is on and hides it
  // otherwise. The title must contain it for the mark to show.
  setWindowTitle(fOriginalCaption + QLatin1String(kModifiedMark));
  SetHelpContext(this, kMainHelp);
  PageControl = new QTabWidget(this);
  // The pages scroll on a screen too low for them (a large scale factor on
  // a small screen): the window gets as low as the screen, status bar in view.
  PageControl->addTab(new TTabScroll(CreateFilesTab()), QStringLiteral("Files"));
  PageControl->addTab(new TTabScroll(CreateThumbnailsTab()), QStringLiteral("Thumbnails"));
  PageControl->addTab(new TTabScroll(CreateImagesTab()), QStringLiteral("Images"));
  PageControl->addTab(new TTabScroll(CreateIndexPageTab()), QStringLiteral("Index Page"));
  PageControl->addTab(new TTabScroll(CreateImagePagesTab()), QStringLiteral("Image Pages"));
  PageControl->addTab(new TTabScroll(CreateTitlesTab()), QStringLiteral("Titles"));
  PageControl->setCurrentIndex(0);
  AddTabHelpButtons();
  setCentralWidget(PageControl);
  resize(640, 500);
  CreateActions();
  CreateOptionCommands();
  CreateMenus();
  CreateToolbar();
  // The loop variable is a reference to the pointer, so the new labels land in fStatus itself.
  // Equal stretch shares the width of the status bar between them.
  for (QLabel *&l : fStatus) {
    l = new QLabel(this);
    statusBar()->addWidget(l, 1);
  }
  FormKelnoMain = this;
  // Other windows snap to the designer; it does not snap itself.
  SetStickFormWindow(swFormKelnoMain, this);
  InstallImageEffectFrames();
  SetEffectPictureFolders();
  EnableDEBUGGUI();
  // Loaded here, not when shown: an unattended run never shows the window
  // and must not save a list it never read over the user's.
  LoadMRUSettings(fRecentFiles);
  FillRecentFilesMenu();
  // Settings change in every window (the option windows, the publish
  // location, the explorer's folder): the mark is looked at after each input.
  qApp->installEventFilter(this);
}

TFormKelnoMain::~TFormKelnoMain()
{
  // Clears the global pointer if it still names this window; another window registered since then
  // stays registered.
  if (FormKelnoMain == this)
    FormKelnoMain = nullptr;
}

// The position is restored at each show, but FormShow runs once. fFirstShow is cleared before the
// call, so a further show event arriving while FormShow is still at work does not start it again.
void TFormKelnoMain::showEvent(QShowEvent *aEvent)
{
  RestoreFormPlace(this, DesignerPlace());
  QMainWindow::showEvent(aEvent);
  if (!fFirstShow)
    return;
  fFirstShow = false;
  Guarded([this] { FormShow(); });
}

// Decides which gallery the designer starts with. A file named on the command line that exists is
// left to the command line work; otherwise the last used file is opened if the options want it and
// it still exists; otherwise a new gallery is begun. A named file that does not exist counts as no
// name.
void TFormKelnoMain::FormShow()
{
  LoadToolbarLayout();
  CreateBrowsers();
  const QString lNamed = CommandLineGalleryFileName;
  if (lNamed.isEmpty() || !QFileInfo(lNamed).isFile()) {
    if (Settings.OpenLastUsedFile && QFileInfo(Settings.LastUsedFile).isFile()) {
      {
        // While this guard lives, SetSourceFolder ignores the explorer's folder changes. The block
        // ends before the explorer is sent to the gallery's folder, so following works again from
        // there on.
        TFlagGuard lOpening(fOpeningFile);
        GalleryFileService().OpenKelnoFile(Settings.LastUsedFile, false, false);
      }
      SetGUI();
      ShowSourceFolderInImageExplorer(false);
    } else {
      // A new gallery starts in the folder the explorer shows, or with an empty folder name when
      // there is no explorer.
      NewGallery(true, FormImageExplorer ? FormImageExplorer->CurrentFolder().FullName : QString());
      // The explorer's folder: its pictures are shown at once.
      if (QFileInfo(ImagesSourceFolder()).isDir())
        Refresh();
    }
  }
  SetGUI();
  if (Settings.RememberVisibleWindows)
    ReopenRememberedOptionWindows(this);
  WriteMessageToLogFile(QStringLiteral("Starting Kelno"));
}

void TFormKelnoMain::hideEvent(QHideEvent *aEvent)
{
  StoreFormPlace(this, DesignerPlace());
  QMainWindow::hideEvent(aEvent);
}

void TFormKelnoMain::closeEvent(QCloseEvent *aEvent)
{
  // Starts as false, so the window stays open when FormCloseQuery ends in an exception that
  // Guarded stops.
  bool lCanClose = false;
  Guarded([&] { lCanClose = FormCloseQuery(); });
  if (!lCanClose) {
    aEvent->ignore();
    return;
  }
  WriteMessageToLogFile(QStringLiteral("Closing Kelno Image Zed Ired Ozizize"));
  QMainWindow::closeEvent(aEvent);
}

// Asks each party that can refuse the close, one after the other, and the first refusal keeps the
// window open. The remembered window visibility is written last, when nothing can refuse any more.
bool TFormKelnoMain::FormCloseQuery()
{
  // A run or a batch runs in event loops nested under this window: it must
  // outlive them, unattended work included.
  if (RefuseCloseWhileGalleryWorkRuns())
    return false;
  // An unattended run closes without questions and leaves the last used file, the toolbar layout
  // and the remembered windows as they were.
  if (CommandLineProcessing)
    return true;
  Settings.LastUsedFile = KelnoFileName;
  SaveToolbarLayout();
  if (!SaveChanges())
    return false;
  // Comes after the question about saving, so a Cancel there leaves a running publish alone.
  if (!PublishAllowsClose())
    return false;
  if (Settings.RememberVisibleWindows) {
    const QWidget *lExplorer = ExplorerWindow();
    // A missing explorer is remembered as not visible.
    Settings.FormImageExplorerVisible = lExplorer && lExplorer->isVisible();
    StoreVisibleOptionWindows();
  }
  return true;
}

bool TFormKelnoMain::SaveChanges()
{
  return KelnoFileSaveChangesAsk();
}

void TFormKelnoMain::Guarded(const std::function<void()> &aBody)
{
  RunGuarded(aBody);
}

// ---- caption, status bar, recent files

void TFormKelnoMain::AddToFormCaption(const QString &aText)
{
  // The title is built anew from fOriginalCaption each time, so names do not pile up: "a.x" and
  // then "b.x" ends as the caption, " - b.x" and the mark. The mark has to be added again because
  // setWindowTitle replaces the whole text.
  CaptionAddText = aText;
  setWindowTitle(fOriginalCaption + QStringLiteral(" - ") + aText + QLatin1String(kModifiedMark));
  if (FormMultiFolders)
    FormMultiFolders->AddToFormCaption(aText);
  ScheduleModifiedCheck();
}

// Installed on the application, so it sees the input of all its windows before the receiving
// control does. It therefore just schedules the check, and passes the event on without swallowing
// it.
bool TFormKelnoMain::eventFilter(QObject *aObject, QEvent *aEvent)
{
  switch (aEvent->type()) {
  case QEvent::KeyRelease:
  case QEvent::MouseButtonRelease:
  case QEvent::Wheel:
  case QEvent::Drop:
  case QEvent::InputMethod:
    if (isVisible())
      ScheduleModifiedCheck();
    break;
  default: break;
  }
  return QMainWindow::eventFilter(aObject, aEvent);
}

// However many events ask before the event loop gets its turn, one check runs, because
// fModifiedCheckPending turns the others away. With this as the timer's context, a check still
// waiting is dropped when the window is destroyed.
void TFormKelnoMain::ScheduleModifiedCheck()
{
  if (fModifiedCheckPending)
    return;
  fModifiedCheckPending = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before the comparison, so a request made during it, or after it failed, schedules a
    // new check.
    fModifiedCheckPending = false;
    // An unattended run saves nothing and shows no window.
    if (!CommandLineProcessing)
      setWindowModified(KelnoFileHasChangedSilently());
  });
}

void TFormKelnoMain::UpdateStatusBar()
{
  // Without an image list both counts are 0.
  const int lCount = Images ? Images->Count() : 0;
  const int lChecked = Images ? Images->SelCount : 0;
  fStatus[0]->setText(ImagesStatusText(!ImagesSourceFolder().isEmpty(), lCount, lChecked));
  // In debug mode the second item counts the repeated runs.
  if (DebugMode)
    return;
  // Own templates the gallery names but does not use are said here: the
  // pages would otherwise differ from them without a word.
  const QString lIgnored = OwnTemplatesIgnoredText();
  // The note about ignored own templates takes the second item when there is no template text to
  // show. The tool tip carries the details in either case and is emptied when nothing is ignored.
  QString lText = TemplatesStatusText(Settings.KelnoTemplatesType, Settings.TemplateName);
  if (lText.isEmpty() && !lIgnored.isEmpty())
    lText = QStringLiteral("Own templates not used: template type \"None\"");
  fStatus[1]->setText(lText);
  fStatus[1]->setToolTip(lIgnored);
}

void TFormKelnoMain::MRUAdd(const QString &aFileName)
{
  // Removing the name first moves a file opened again to the top without a duplicate: a, b, c with
  // c added becomes c, a, b. The comparison is exact, so two spellings of one path are two
  // entries.
  fRecentFiles.removeAll(aFileName);
  fRecentFiles.prepend(aFileName);
  while (fRecentFiles.size() > kMRUMaxFiles)
    fRecentFiles.removeLast();
  FillRecentFilesMenu();
}

void TFormKelnoMain::SaveMRUSettings()
{
  try {
    // The leading colons reach the free function, which this method's name hides. The list it
    // returns replaces the one in memory; if it throws, the old list stays and the failure is just
    // logged.
    fRecentFiles = ::SaveMRUSettings(fRecentFiles);
    FillRecentFilesMenu();
  } catch (const std::exception &e) {
    KelnoLogWarning(QStringLiteral("The recent files could not be saved: ") + QString::fromUtf8(e.what()));
  }
}

void TFormKelnoMain::EnableDEBUGGUI()
{
  MenuDebug->menuAction()->setVisible(DebugMode);
}

void TFormKelnoMain::SetRepeatMode(bool aOn)
{
  DebugDoGenerateRepeat = aOn;
  ActionAutoCreateRepeat->setChecked(aOn);
}

// ---- settings into controls

void TFormKelnoMain::SetGUI()
{
  // Taken before anything else, because filling the controls can itself write settings:
  // UpdateTargetFolder stores the folder it derives. Asked afterwards, an untouched gallery could
  // look changed.
  const bool lUnchanged = !KelnoFileHasChanged();
  TSettingGUIGuard lGuard(*this);
  const TKelnoSettings &s = Settings;
  UpdateStatusBar();
  // The index order, sub folder 0, source folder 1, other 2, is read back by
  // CBTargetFolderTypeChange; both must change together.
  CBTargetFolderType->setCurrentIndex(s.TargetFolderType == tftSubFolder      ? 0
                                      : s.TargetFolderType == tftSourceFolder ? 1
                                                                              : 2);
  EditTargetSubFolder->setText(s.TargetSubFolder);
  // Compared without the trailing slash, because SetGUI also runs while the user types here: a
  // typed "/pics/" is left alone when the source folder is "/pics".
  if (ImagesSourceFolder() != WithoutTrailingSlash(EditSourceFolder->text()))
    EditSourceFolder->setText(ImagesSourceFolder());
  // Must follow the source folder's text, from which UpdateTargetFolder derives the target.
  SetFileLocationsGUI();
  CheckOverwriteButton();
  SEThumbWidth->setValue(s.ThumbMaxWidth);
  SEThumbHeight->setValue(s.ThumbMaxHeight);
  CBLockAspectRatio->setChecked(s.ThumbAspectRatioLocked);
  CBCropToFit->setChecked(s.ThumbCropToFit);
  // Reads the two check boxes rather than the settings, so they have to be set first. The same
  // holds for SetResizeImagesGUI and SetSinglePageGUI below.
  SetThumbnailSizeGUI();
  SetImageEffectsLabels();
  SEImageWidth->setValue(s.ImageResizeWidth);
  SEImageHeight->setValue(s.ImageResizeHeight);
  CBResizeImages->setChecked(s.DoResizeImages);
  SetResizeImagesGUI();
  // Setting the text anew would move the cursor and drop the undo history, so an equal text is
  // left in place.
  if (MemoGalleryTitle->toPlainText() != s.GalleryTitle)
    MemoGalleryTitle->setPlainText(s.GalleryTitle);
  CBSinglePage->setChecked(s.SingleIndexPage);
  SetSinglePageGUI();
  CBIndexNavTop->setChecked(s.IndexNavTop);
  CBIndexNavBottom->setChecked(s.IndexNavBottom);
  SEColumns->setValue(s.ThumbColumnCount);
  SERows->setValue(s.ThumbRowCount);
  SECellPadding->setValue(s.TableCellPadding);
  SetGalleryStyleGUI();
  CBAddSubcategories->setChecked(s.SubcategoriesGenerate);
  CBImageNavTop->setChecked(s.ImageNavTop);
  CBImageNavBottom->setChecked(s.ImageNavBottom);
  CBAddSlideShow->setChecked(s.AddSlideShow);
  ButtonSlideShowOptions->setEnabled(s.AddSlideShow);
  SetTitleCombobox(CBThumbnailTitle, s.ThumbnailTitle);
  SetTitleCombobox(CBImageTitle, s.ImageTitle);
  SetImageQuicklistTitleCombobox();
  SetTitleLocationComboBox(CBImageTitleLocation, s.ImageTitleLocation, false);
  SetGUIOptionWindows();
  SetPublishGUI();
  SetIESourceButtonGUI(false);
  // Shown, a gallery nobody changed holds what the windows derive from it.
  if (lUnchanged)
    SaveGalleryBaseline();
  ScheduleModifiedCheck();
}

void TFormKelnoMain::SetIndexPageAdvGUI()
{
  if (FormIndexPageAdv && FormIndexPageAdv->isVisible())
    FormIndexPageAdv->SetGUI();
}

void TFormKelnoMain::CheckOverwriteButton()
{
  // A value other than the two tested selects "ask me".
  const TImageCreationType t = Settings.ImageCreationType;
  (t == icOverwriteAll ? RBOverwriteAll : t == icNewAndModifiedOnly ? RBNewAndModifiedOnly : RBAskMe)->setChecked(true);
}

void TFormKelnoMain::SetImageEffectsLabels()
{
  LabelThumbnailEffects->setText(EffectsLabelText(Settings.ThumbnailEffects));
  LabelImageEffects->setText(EffectsLabelText(Settings.ImageEffects));
  if (FormThumbnailOptions)
    FormThumbnailOptions->SetImageEffectsLabels();
}

void TFormKelnoMain::SetTitleCombobox(QComboBox *ATitleCombobox, const QString &aTitleFormat)
{
  ATitleCombobox->setCurrentIndex(TitleFormatComboIndex(aTitleFormat));
}

void TFormKelnoMain::SetImageQuicklistTitleCombobox()
{
  CBImageQuickListTitle->setCurrentIndex(QuickListComboIndex(Settings.ImageQuickListTitle));
}

// Updates the controls of one title instead of running the whole SetGUI. A title without a control
// in this window changes nothing.
void TFormKelnoMain::ShowTitleSetting(TSelectedTitle aTitle)
{
  TSettingGUIGuard lGuard(*this);
  const TKelnoSettings &s = Settings;
  switch (aTitle) {
  case stGalleryTitle:
    if (MemoGalleryTitle->toPlainText() != s.GalleryTitle)
      MemoGalleryTitle->setPlainText(s.GalleryTitle);
    break;
  case stThumbnail: SetTitleCombobox(CBThumbnailTitle, s.ThumbnailTitle); break;
  case stImage:
    SetTitleCombobox(CBImageTitle, s.ImageTitle);
    SetTitleLocationComboBox(CBImageTitleLocation, s.ImageTitleLocation, false);
    break;
  case stImageQuickList: SetImageQuicklistTitleCombobox(); break;
  default: break;
  }
}

// The numbers are upper limits when the ratio is locked and cropping is off; in the other cases
// they are labelled as plain sizes. The crop box keeps its check while disabled, so its options
// button needs both conditions: unlocked with crop checked gives "Width:" and a disabled button.
void TFormKelnoMain::SetThumbnailSizeGUI()
{
  const bool lLocked = CBLockAspectRatio->isChecked();
  const bool lCrop = CBCropToFit->isChecked();
  CBCropToFit->setEnabled(lLocked);
  ButtonCropOptions->setEnabled(lLocked && lCrop);
  const bool lMax = lLocked && !lCrop;
  LabelThumbWidth->setText(lMax ? QStringLiteral("Max width:") : QStringLiteral("Width:"));
  LabelThumbHeight->setText(lMax ? QStringLiteral("Max height:") : QStringLiteral("Height:"));
}

void TFormKelnoMain::SetResizeImagesGUI()
{
  const bool lOn = CBResizeImages->isChecked();
  for (QWidget *w : {static_cast<QWidget *>(SEImageWidth), static_cast<QWidget *>(SEImageHeight),
                     static_cast<QWidget *>(LabelImageWidth), static_cast<QWidget *>(LabelImageHeight)})
    w->setEnabled(lOn);
}

void TFormKelnoMain::SetSinglePageGUI()
{
  const bool lRows = !CBSinglePage->isChecked();
  SERows->setEnabled(lRows);
  LabelRows->setEnabled(lRows);
}

void TFormKelnoMain::SetGalleryStyleGUI()
{
  // Also called from within SetGUI. The guard puts back the value it found, so the outer call
  // stays quiet after this one returns.
  TSettingGUIGuard lGuard(*this);
  const TGalleryStyle lStyle = Settings.GalleryStyle;
  // The style is used directly as the combo box index below, so a value outside the enum's range
  // is stopped here. The combo box entries must keep the order of TGalleryStyle.
  if (lStyle < gsStandard || lStyle > gsFancybox)
    throw std::logic_error(QStringLiteral("Internal error: Unknown GalleryStyle %1 in TFormKelnoMain.SetGUI.")
                               .arg(int(lStyle))
                               .toStdString());
  CBGalleryStyle->setCurrentIndex(int(lStyle));
  // One button serves the two styles that have options, with a text for each; for the other styles
  // it is hidden.
  ButtonGalleryStyleOptions->setVisible(lStyle == gsFrames || lStyle == gsPopup);
  ButtonGalleryStyleOptions->setText(lStyle == gsPopup ? QStringLiteral("Popup Options...")
                                                       : QStringLiteral("Frames Options..."));
  CloseOtherGalleryStyleWindows(lStyle);
}

// ---- source and target folder

void TFormKelnoMain::SetFileLocationsGUI()
{
  UpdateTargetFolder();
  const TTargetFolderType lType = Settings.TargetFolderType;
  LabelTargetSubFolder->setVisible(lType == tftSubFolder);
  EditTargetSubFolder->setVisible(lType == tftSubFolder);
  const bool lOther = lType == tftOther;
  // For the other two types the target folder is derived, so the field shows it without accepting
  // input.
  EditTargetFolder->setReadOnly(!lOther);
  EditTargetFolder->setBackgroundRole(lOther ? QPalette::Base : QPalette::Button);
  ButtonTargetFolder->setVisible(lOther);
}

// Works from the text in EditSourceFolder, not from the stored source folder, so the target
// follows each typed letter. The result is also written to Settings.TargetFolder, for the derived
// types too.
void TFormKelnoMain::UpdateTargetFolder()
{
  const QString lText = TargetFolderText(Settings.TargetFolderType, EditSourceFolder->text(), Settings.TargetSubFolder,
                                         Settings.TargetFolder);
  if (EditTargetFolder->text() != lText) {
    TSettingGUIGuard lGuard(*this);
    EditTargetFolder->setText(lText);
  }
  Settings.TargetFolder = lText;
}

// Runs when the text changes, whether typed or set by the program. The colour and the target
// folder follow in both cases; the stored source folder and the pictures follow when it is not
// SetGUI writing and the folder really differs.
void TFormKelnoMain::EditSourceFolderChange()
{
  const QString lText = EditSourceFolder->text();
  const bool lExists = QFileInfo(lText).isDir();
  QPalette lPalette = EditSourceFolder->palette();
  // The colour comes from the window's palette, not from the field's own, which may already hold
  // the disabled colour from an earlier call.
  lPalette.setColor(QPalette::Text, palette().color(lExists ? QPalette::Active : QPalette::Disabled, QPalette::Text));
  EditSourceFolder->setPalette(lPalette);
  UpdateTargetFolder();
  // Adding a slash to "/pics" gives the same folder, so the pictures are not loaded again.
  if (fSettingGUI || ImagesSourceFolder() == WithoutTrailingSlash(lText))
    return;
  GalleryFileService().SetSourceFolder(lText);
  SetIESourceButtonGUI(false);
  // While a path is being typed most intermediate texts name no folder. Such a text is stored as
  // the source folder, but no pictures are loaded and the picture count is blanked.
  if (!lExists) {
    fStatus[0]->clear();
    return;
  }
  TWaitCursor lCursor;
  GalleryFileService().LoadSourceFolderImages();
  SetGUI();
}

// Setting the text is what does the work: it triggers EditSourceFolderChange, which stores the
// folder and loads its pictures.
void TFormKelnoMain::SetSourceFolder(const QString &aFolder)
{
  if (Settings.AutoSetSourceFolder && aFolder != ImagesSourceFolder() && !fOpeningFile) {
    // Must be asked before the text is set, since the new folder itself changes the gallery.
    const bool lUnnamedUnchanged = KelnoFileUnnamed && !KelnoFileHasChanged();
    EditSourceFolder->setText(WithoutTrailingSlash(aFolder));
    // Following the explorer is no change of a gallery nobody touched yet.
    if (lUnnamedUnchanged)
      GalleryFileService().SaveNewGalleryBaseline();
  }
  SetIESourceButtonGUI(false);
}

// The button offers the explorer's folder, so it shows while the explorer is visible with a folder
// other than the one in the field. aForceHide overrides all of this.
void TFormKelnoMain::SetIESourceButtonGUI(bool aForceHide)
{
  const QWidget *lExplorer = ExplorerWindow();
  const QString lFolder = FormImageExplorer ? FormImageExplorer->CurrentFolder().FullName : QString();
  ButtonIESourceFolder->setVisible(!aForceHide && lExplorer && lExplorer->isVisible() && !lFolder.isEmpty()
                                   && !SameFolder(lFolder, EditSourceFolder->text()));
}

void TFormKelnoMain::ButtonIESourceFolderClick()
{
  if (!FormImageExplorer)
    return;
  const QString lFolder = FormImageExplorer->CurrentFolder().FullName;
  if (!lFolder.isEmpty() && lFolder != ImagesSourceFolder())
    EditSourceFolder->setText(WithoutTrailingSlash(lFolder));
}

// The explorer changes to the gallery's folder in either case; aForceShow decides whether its
// window is also brought to the front.
void TFormKelnoMain::ShowSourceFolderInImageExplorer(bool aForceShow)
{
  TWaitCursor lCursor;
  if (!FormImageExplorer)
    return;
  if (QWidget *lExplorer = ExplorerWindow(); lExplorer && aForceShow) {
    // Showing a minimized window leaves it minimized, so it is restored first.
    if (lExplorer->isMinimized())
      lExplorer->showNormal();
    lExplorer->show();
    lExplorer->raise();
    lExplorer->activateWindow();
  }
  FormImageExplorer->ChangeImageFolder(ImagesSourceFolder(), true);
}

void TFormKelnoMain::CBTargetFolderTypeChange()
{
  if (fSettingGUI)
    return;
  switch (CBTargetFolderType->currentIndex()) {
  case 0:
    Settings.TargetFolderType = tftSubFolder;
    // A blank name, spaces included, is replaced by the default, and the field is filled under a
    // guard so that this does not count as typing. A name entered earlier is kept.
    if (Settings.TargetSubFolder.trimmed().isEmpty()) {
      Settings.TargetSubFolder = QLatin1String(kDefaultGallerySubFolder);
      TSettingGUIGuard lGuard(*this);
      EditTargetSubFolder->setText(Settings.TargetSubFolder);
    }
    break;
  case 1: Settings.TargetFolderType = tftSourceFolder; break;
  default: Settings.TargetFolderType = tftOther; break;
  }
  // Derives the target folder again for the new type. On a change to "other",
  // Settings.TargetFolder still holds the path last derived, and that is what goes into
  // TargetFolderText.
  SetFileLocationsGUI();
}
