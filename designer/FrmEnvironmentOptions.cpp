/*
 * Builds the program preferences dialog in code, one tab at a time, and moves values between its
 * controls and the global Settings. The constructor creates the controls empty; showEvent fills
 * them through SetGUI, and OK runs ButtonOKClick, which may ask about the document type, then
 * stores and saves. Plain check boxes and picture folders are driven by tables of member pointers
 * that creating, filling and storing share. fSettingGUI marks changes made by code, so that signal
 * handlers don't take them for the user's.
 */
#include "designer/FrmEnvironmentOptions.h"

#include "core/Globals.h"
#include "core/HTMLEncodings.h"
#include "core/KelnoErrors.h"
#include "core/KelnoFiles.h"
#include "core/KelnoHelp.h"
#include "core/KelnoUtils.h"
#include "core/ProgramOptions.h"
#include "core/twshared/TwFlagGuard.h"
#include "core/twshared/TwUtils.h"
#include "core/twshared/TwWaitCursor.h"
#include "designer/Browsers.h"
#include "designer/EnvironmentOptionsRules.h"
#include "designer/FrmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>
#include <memory>

namespace {

using F = TFormEnvironmentOptions;
using S = TKelnoSettings;

constexpr int32_t kEnvironmentOptionsHelp = 2500;

// One check box tied to one bool setting. Page is a pointer to a member because the table exists
// before any dialog does; it is resolved against the dialog in AddChecks.
struct TCheckRow {
  QWidget *F::*Page;
  const char *Caption;
  bool S::*Setting;
};

// The plain check boxes, page by page in the order they show.
const TCheckRow kChecks[] = {
    {&F::TabGeneral, "Show created gallery in browser after creating HTML", &S::AutoShowResults},
    {&F::TabGeneral, "Remember open option windows between sessions", &S::RememberVisibleWindows},
    {&F::TabGeneral, "Set Source folder when browsing in the Kelno Image Explorer", &S::AutoSetSourceFolder},
    {&F::TabGeneral, "Automatically close progress window if finished without warnings",
     &S::CloseProgressWindowIfNoWarnings},
    {&F::TabHTML, "Show Kelno link in gallery", &S::ShowKelnoInfo},
    {&F::TabHTML, "Convert line breaks to HTML breaks", &S::ConvertLineBreaksToHTMLBreaks},
    {&F::TabConfirmations, "Confirm before creating target folder", &S::WarnTargetFolder},
    {&F::TabConfirmations, "Warn if critical tags are missing in templates", &S::WarnIfMissingCriticalTags},
    {&F::TabConfirmations, "Confirm unselecting erroneous images", &S::ConfirmUnselectErroneousImages},
    {&F::TabConfirmations, "Show warning dialog on gallery creation errors", &S::WarnOnGalleryCreationExceptions},
    {&F::TabConfirmations, "Warn when saving images as transparent PNGs", &S::WarnSavingTransparentImages},
    {&F::TabConfirmations, "Warn when \"Overwrite thumbnails and images?\" is set to \"New and modified only\"",
     &S::WarnModifiedImageOnly},
    {&F::TabOther, "Show extensive error messages", &S::ShowExtensiveErrorMessages},
    {&F::TabOther, "Log actions, warnings and errors to file", &S::LogActions},
};

// The three picture folders: each edit stores into its own setting.
struct TFolderRow {
  const char *Caption;
  // FolderRow assigns the new edit through this member pointer; SetGUI and StoreSettings then
  // reach it the same way, so a further folder needs a row here and a member in the dialog.
  QLineEdit *F::*Edit;
  QString S::*Setting;
};
const TFolderRow kFolders[] = {
    {"Button images:", &F::EditButtonsFolder, &S::ButtonsFolder},
    {"Background images:", &F::EditBackgroundsFolder, &S::BackgroundsFolder},
    {"Banner images:", &F::EditBannersFolder, &S::BannersFolder},
};

// The default browser's combo rebuilds its entries each time it opens.
class TDefaultBrowserCombo : public QComboBox {
public:
  TDefaultBrowserCombo(QWidget *aParent, std::function<void()> aBeforePopup)
      : QComboBox(aParent), fBeforePopup(std::move(aBeforePopup))
  {
  }
  // The callback runs before the list opens, so names typed on the Browsers tab but not yet stored
  // already appear in it.
  void showPopup() override
  {
    fBeforePopup();
    QComboBox::showPopup();
  }

private:
  std::function<void()> fBeforePopup;
};

QPushButton *SmallButton(const QString &aCaption, QWidget *aParent)
{
  auto *b = new QPushButton(aCaption, aParent);
  // Push buttons in a QDialog are auto-default, so a focused one would take the Enter key from OK.
  b->setAutoDefault(false);
  return b;
}

// A program file: its dialog starts at the edit's file, else in /usr/bin.
void BrowseProgram(QWidget *aParent, QLineEdit *aEdit, const QString &aTitle)
{
  // The edit's text may name no existing file. Then the dialog opens in /usr/bin with nothing
  // selected; otherwise it opens in the file's folder with that file selected.
  const QFileInfo lCurrent(aEdit->text().trimmed());
  QFileDialog lDialog(aParent, aTitle, lCurrent.isFile() ? lCurrent.absolutePath() : QStringLiteral("/usr/bin"),
                      QStringLiteral("All files (*)"));
  lDialog.setFileMode(QFileDialog::ExistingFile);
  if (lCurrent.isFile())
    lDialog.selectFile(lCurrent.fileName());
  if (lDialog.exec() == QDialog::Accepted && !lDialog.selectedFiles().isEmpty())
    aEdit->setText(lDialog.selectedFiles().first());
}

// Null when there is no designer window. SetGUI and StoreSettings then work on a temporary
// TBrowsers of their own.
TBrowsers *DesignerBrowsers()
{
  TFormKelnoMain *lDesigner = FormKelnoMainWindow();
  return lDesigner ? lDesigner->Browsers : nullptr;
}

} // namespace

TFormEnvironmentOptions::TFormEnvironmentOptions(QWidget *aOwner) : QDialog(aOwner)
{
  setObjectName(QStringLiteral("FormEnvironmentOptions"));
  setWindowTitle(QStringLiteral("Zed Ired Ozizize Options"));
  SetHelpContext(this, kEnvironmentOptionsHelp);
  auto *lLayout = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  lLayout->addWidget(PageControl);
  // The order of these calls sets the tab order and also the order in which AddChecks fills
  // fChecks, which has to match the order of the pages in kChecks.
  CreateGeneralTab();
  CreateHTMLTab();
  CreateFileLocationsTab();
  CreateConfirmationsTab();
  CreateBrowsersTab();
  CreateOtherTab();
  auto *lButtons = new QHBoxLayout;
  auto *lHelp = SmallButton(QStringLiteral("&Help"), this);
  ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
  ButtonOK->setDefault(true);
  ButtonCancel = SmallButton(QStringLiteral("&Cancel"), this);
  lButtons->addWidget(lHelp);
  lButtons->addStretch(1);
  lButtons->addWidget(ButtonOK);
  lButtons->addWidget(ButtonCancel);
  lLayout->addLayout(lButtons);
  connect(lHelp, &QPushButton::clicked, this, [this] { ButtonHelpClick(); });
  connect(ButtonOK, &QPushButton::clicked, this, [this] {
    // Starts false and is set only by a completed ButtonOKClick, so the dialog stays open when the
    // user declines the warning or the call does not get to its end.
    bool lStored = false;
    RunGuarded([&] { lStored = ButtonOKClick(); });
    if (lStored)
      accept();
  });
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget *TFormEnvironmentOptions::AddTab(QWidget *aPage, const QString &aCaption, int aHelpContext)
{
  SetHelpContext(aPage, aHelpContext);
  PageControl->addTab(aPage, aCaption);
  return aPage;
}

void TFormEnvironmentOptions::AddChecks(QWidget *aPage, QVBoxLayout *aLayout)
{
  // fChecks has no link back to its row, only its position. With the pages created as General,
  // HTML, Confirmations, Other, the boxes land at 0-3, 4-5, 6-11 and 12-13, the same indexes as in
  // kChecks. A row placed outside its page's group would pair boxes with the wrong settings.
  for (const TCheckRow &r : kChecks) {
    if (this->*r.Page != aPage)
      continue;
    auto *lBox = new QCheckBox(QString::fromUtf8(r.Caption), aPage);
    aLayout->addWidget(lBox);
    fChecks.push_back(lBox);
  }
}

QWidget *TFormEnvironmentOptions::CreateGeneralTab()
{
  TabGeneral = new QWidget(this);
  auto *lLayout = new QVBoxLayout(TabGeneral);
  AddChecks(TabGeneral, lLayout);
  auto *lStartup = new QGroupBox(QStringLiteral("Startup"), TabGeneral);
  auto *lStartupLayout = new QVBoxLayout(lStartup);
  // The two radio buttons exclude each other because they share the group box as parent.
  RBLoadDefaultStyle = new QRadioButton(QStringLiteral("Load default gallery style"), lStartup);
  RBOpenLastUsedFile = new QRadioButton(QStringLiteral("Open most recently used Kelno file"), lStartup);
  CBDefaultGalleryStyle = new QComboBox(lStartup);
  auto *lStyleRow = new QFormLayout;
  lStyleRow->addRow(QStringLiteral("Default gallery style:"), CBDefaultGalleryStyle);
  lStartupLayout->addWidget(RBLoadDefaultStyle);
  lStartupLayout->addWidget(RBOpenLastUsedFile);
  lStartupLayout->addLayout(lStyleRow);
  lLayout->addWidget(lStartup);
  auto *lThreads = new QGroupBox(QStringLiteral("Multi-processor support"), TabGeneral);
  auto *lThreadsLayout = new QGridLayout(lThreads);
  CBThreadCountAuto = new QCheckBox(QStringLiteral("Automatic worker thread count"), lThreads);
  LabelThreadCount = new QLabel(QStringLiteral("Number of worker threads:"), lThreads);
  SEThreadCount = new QSpinBox(lThreads);
  // setValue clamps to this range, so a stored count of 0 shows as 1, and OK then stores 1.
  SEThreadCount->setRange(1, 100);
  lThreadsLayout->addWidget(CBThreadCountAuto, 0, 0, 1, 2);
  lThreadsLayout->addWidget(LabelThreadCount, 1, 0);
  lThreadsLayout->addWidget(SEThreadCount, 1, 1);
  lThreadsLayout->setColumnStretch(2, 1);
  lLayout->addWidget(lThreads);
  lLayout->addStretch(1);
  connect(CBThreadCountAuto, &QCheckBox::toggled, this, [this](bool aOn) {
    // Switching to automatic shows the machine's own count: 8 threads give 8, 128 give 100. While
    // SetGUI fills the controls this is skipped, so that the stored count is not replaced by the
    // detected one.
    if (aOn && !fSettingGUI)
      SEThreadCount->setValue(std::clamp(QThread::idealThreadCount(), 1, 100));
    EnableGUI();
  });
  return AddTab(TabGeneral, QStringLiteral("General"), 2510);
}

QWidget *TFormEnvironmentOptions::CreateHTMLTab()
{
  TabHTML = new QWidget(this);
  auto *lLayout = new QVBoxLayout(TabHTML);
  AddChecks(TabHTML, lLayout);
  // Not a row of kChecks because its meaning is reversed: a checked box stands for
  // EncodeKelnoTitles being false.
  CBAllowHTMLCode = new QCheckBox(QStringLiteral("Allow HTML code in titles"), TabHTML);
  lLayout->addWidget(CBAllowHTMLCode);
  auto *lForm = new QFormLayout;
  CBEncoding = new QComboBox(TabHTML);
  // The entries keep the order of HTMLEncodings, since the combo's index is what gets translated
  // to and from the stored encoding.
  for (const THTMLEncoding &e : HTMLEncodings)
    CBEncoding->addItem(QString::fromUtf8(e.Name));
  CBDocType = new QComboBox(TabHTML);
  // Editable, so a document type other than the two listed can be typed and is stored as typed.
  CBDocType->setEditable(true);
  CBDocType->addItems({QLatin1String(kHTML401DocType), QLatin1String(kXHTML10DocType)});
  CBDocType->setMinimumContentsLength(40);
  // Sizes the combo by the 40 characters set above. Sized by its contents, the long document types
  // would widen the whole dialog.
  CBDocType->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  lForm->addRow(QStringLiteral("Document encoding:"), CBEncoding);
  lForm->addRow(QStringLiteral("Document type:"), CBDocType);
  // Without this a user changes the setting and sees no change in the pages.
  auto *lDocTypeNote =
      new QLabel(QStringLiteral("Written only where a template asks for it ({indexpage.doctype}, "
                                "{imagepage.doctype}); the templates Kelno ships declare HTML5 themselves; "
                                "the frameset page of a frames gallery declares HTML 4.01 Frameset."),
                 TabHTML);
  lDocTypeNote->setObjectName(QStringLiteral("LabelDocTypeNote"));
  lDocTypeNote->setWordWrap(true);
  lForm->addRow(QString(), lDocTypeNote);
  lLayout->addLayout(lForm);
  CBXHTMLCompliant = new QCheckBox(QStringLiteral("Use XHTML tag endings (e.g. />)"), TabHTML);
  lLayout->addWidget(CBXHTMLCompliant);
  ButtonReset = SmallButton(QStringLiteral("Reset"), TabHTML);
  ButtonReset->setToolTip(QStringLiteral("Reset HTML encoding and document type"));
  auto *lResetRow = new QHBoxLayout;
  lResetRow->addStretch(1);
  lResetRow->addWidget(ButtonReset);
  lLayout->addLayout(lResetRow);
  lLayout->addStretch(1);
  connect(ButtonReset, &QPushButton::clicked, this, [this] { ButtonResetClick(); });
  return AddTab(TabHTML, QStringLiteral("HTML"), 2550);
}

// aEdit is a reference to the dialog's member, which is assigned here. TabFileLocations must
// already exist, as it becomes the row's parent.
QWidget *TFormEnvironmentOptions::FolderRow(const QString &aCaption, QLineEdit *&aEdit)
{
  auto *lRow = new QWidget(TabFileLocations);
  auto *lLayout = new QHBoxLayout(lRow);
  lLayout->setContentsMargins(0, 0, 0, 0);
  aEdit = new QLineEdit(lRow);
  auto *lButton = SmallButton(QStringLiteral("..."), lRow);
  lLayout->addWidget(aEdit, 1);
  lLayout->addWidget(lButton);
  QLineEdit *lEdit = aEdit;
  connect(lButton, &QPushButton::clicked, this, [this, lEdit] {
    // Only an existing folder is used as the starting point; other text gives an empty start path.
    const QString lStart = QFileInfo(lEdit->text().trimmed()).isDir() ? lEdit->text().trimmed() : QString();
    const QString lFolder = QFileDialog::getExistingDirectory(this, QStringLiteral("Select folder"), lStart);
    // An empty result means the user cancelled, and the edit keeps its text.
    if (!lFolder.isEmpty())
      lEdit->setText(lFolder);
  });
  lRow->setAccessibleName(aCaption);
  return lRow;
}

QWidget *TFormEnvironmentOptions::CreateFileLocationsTab()
{
  TabFileLocations = new QWidget(this);
  auto *lLayout = new QFormLayout(TabFileLocations);
  for (const TFolderRow &r : kFolders) {
    const QString lCaption = QString::fromUtf8(r.Caption);
    lLayout->addRow(lCaption, FolderRow(lCaption, this->*r.Edit));
  }
  return AddTab(TabFileLocations, QStringLiteral("File Locations"), 2520);
}

QWidget *TFormEnvironmentOptions::CreateConfirmationsTab()
{
  TabConfirmations = new QWidget(this);
  auto *lLayout = new QVBoxLayout(TabConfirmations);
  AddChecks(TabConfirmations, lLayout);
  lLayout->addStretch(1);
  return AddTab(TabConfirmations, QStringLiteral("Confirmations"), 9700);
}

// Builds an edit with a browse button and hands the edit back through aEdit. The button is handed
// back only if aButton is given, which callers do when EnableGUI has to grey it out. The row
// starts as a child of the dialog and moves to the tab when it is added to that tab's layout.
QWidget *TFormEnvironmentOptions::FileRow(QLineEdit *&aEdit, QPushButton **aButton,
                                          const std::function<void()> &aBrowse)
{
  auto *lRow = new QWidget(this);
  auto *lLayout = new QHBoxLayout(lRow);
  lLayout->setContentsMargins(0, 0, 0, 0);
  aEdit = new QLineEdit(lRow);
  aEdit->setMinimumWidth(260);
  auto *lButton = SmallButton(QStringLiteral("..."), lRow);
  lLayout->addWidget(aEdit, 1);
  lLayout->addWidget(lButton);
  if (aButton)
    *aButton = lButton;
  // aBrowse is captured by copy, since the caller's function object is gone by the time of a
  // click.
  connect(lButton, &QPushButton::clicked, this, [aBrowse] { RunGuarded(aBrowse); });
  return lRow;
}

QWidget *TFormEnvironmentOptions::CreateBrowsersTab()
{
  TabBrowsers = new QWidget(this);
  auto *lLayout = new QVBoxLayout(TabBrowsers);
  auto *lGrid = new QGridLayout;
  for (int i = 0; i < 4; ++i) {
    EditBrowserNames[i] = new QLineEdit(TabBrowsers);
    // A reference to the array element, so that FileRow's assignment reaches the member. The
    // browse lambda reads EditBrowserFiles[i] at the click, because the edit doesn't exist yet
    // when the lambda is made.
    QLineEdit *&lFile = EditBrowserFiles[i];
    QWidget *lRow = FileRow(
        lFile, nullptr, [this, i] { BrowseProgram(this, EditBrowserFiles[i], QStringLiteral("Select browser file")); });
    lGrid->addWidget(new QLabel(QStringLiteral("Browser %1:").arg(i + 1), TabBrowsers), i, 0);
    lGrid->addWidget(EditBrowserNames[i], i, 1);
    lGrid->addWidget(new QLabel(QStringLiteral("Filename:"), TabBrowsers), i, 2);
    lGrid->addWidget(lRow, i, 3);
  }
  lGrid->setColumnStretch(3, 1);
  lLayout->addLayout(lGrid);
  CBDefaultBrowser = new TDefaultBrowserCombo(TabBrowsers, [this] { FillDefaultBrowserCaptions(); });
  auto *lDefault = new QFormLayout;
  lDefault->addRow(QStringLiteral("Default browser:"), CBDefaultBrowser);
  lLayout->addLayout(lDefault);
  // Taken at once, and kept when the dialog is cancelled.
  connect(CBDefaultBrowser, &QComboBox::currentIndexChanged, this, [this](int aIndex) {
    // Refilling the list and SetGUI also change the index. Without the check, opening the dialog
    // could overwrite the stored choice.
    if (!fSettingGUI)
      Settings.ShowButtonBrowser = ShowButtonBrowserOfEntry(aIndex);
  });
  auto *lEditor = new QGroupBox(QStringLiteral("External HTML editor"), TabBrowsers);
  auto *lEditorLayout = new QGridLayout(lEditor);
  RBEditorDefault = new QRadioButton(QStringLiteral("Use system default editor"), lEditor);
  RBEditorOther = new QRadioButton(QStringLiteral("Other:"), lEditor);
  QWidget *lEditorRow = FileRow(EditHTMLEditor, &ButtonHTMLEditor,
                                [this] { BrowseProgram(this, EditHTMLEditor, QStringLiteral("Select HTML editor")); });
  lEditorLayout->addWidget(RBEditorDefault, 0, 0, 1, 2);
  lEditorLayout->addWidget(RBEditorOther, 1, 0);
  lEditorLayout->addWidget(lEditorRow, 1, 1);
  lLayout->addWidget(lEditor);
  lLayout->addStretch(1);
  // One connection is enough: the two radio buttons are exclusive, so choosing the default editor
  // toggles this one off.
  connect(RBEditorOther, &QRadioButton::toggled, this, [this] { EnableGUI(); });
  return AddTab(TabBrowsers, QStringLiteral("Browsers"), 2540);
}

QWidget *TFormEnvironmentOptions::CreateOtherTab()
{
  TabOther = new QWidget(this);
  auto *lLayout = new QVBoxLayout(TabOther);
  AddChecks(TabOther, lLayout);
  auto *lViewLog = SmallButton(QStringLiteral("View Log..."), TabOther);
  auto *lLogRow = new QHBoxLayout;
  lLogRow->addStretch(1);
  lLogRow->addWidget(lViewLog);
  lLayout->addLayout(lLogRow);
  connect(lViewLog, &QPushButton::clicked, this, [] { RunGuarded([] { ShowLogFile(); }); });
  CBPlaySounds =
      new QCheckBox(QStringLiteral("Play notification sound when ready generating galleries or publishing"), TabOther);
  lLayout->addWidget(CBPlaySounds);
  auto *lSoundRow = new QHBoxLayout;
  LabelSound = new QLabel(QStringLiteral("Notification sound:"), TabOther);
  lSoundRow->addWidget(LabelSound);
  lSoundRow->addWidget(FileRow(EditSound, &ButtonSound,
                               [this] {
                                 QFileDialog lDialog(this, QString(), Settings.SystemResourcesPath,
                                                     QStringLiteral("Sound files (*.wav)"));
                                 lDialog.setFileMode(QFileDialog::ExistingFile);
                                 lDialog.setDefaultSuffix(QStringLiteral("wav"));
                                 if (lDialog.exec() == QDialog::Accepted && !lDialog.selectedFiles().isEmpty())
                                   EditSound->setText(lDialog.selectedFiles().first());
                               }),
                       1);
  lLayout->addLayout(lSoundRow);
  auto *lToleranceRow = new QHBoxLayout;
  SETolerance = new QSpinBox(TabOther);
  SETolerance->setRange(0, 100);
  lToleranceRow->addWidget(SETolerance);
  lToleranceRow->addWidget(new QLabel(QStringLiteral("seconds tolerance on file modification time"), TabOther), 1);
  lLayout->addLayout(lToleranceRow);
  lLayout->addStretch(1);
  // EnableGUI touches controls of several tabs, so a box or radio button connected to it must not
  // be toggled before every tab is built.
  connect(CBPlaySounds, &QCheckBox::toggled, this, [this] { EnableGUI(); });
  return AddTab(TabOther, QStringLiteral("Other"), 9800);
}

void TFormEnvironmentOptions::showEvent(QShowEvent *aEvent)
{
  // Filled on showing and not in the constructor, so the controls take the settings as they are at
  // that moment.
  SetGUI();
  PageControl->setCurrentWidget(ShowTab ? ShowTab : PageControl->widget(0));
  QDialog::showEvent(aEvent);
  SetValidFormPosition(this);
}

void TFormEnvironmentOptions::done(int aResult)
{
  // accept() and reject() both pass through here, so a page asked for once does not carry over to
  // the next showing.
  ShowTab = nullptr;
  QDialog::done(aResult);
}

void TFormEnvironmentOptions::SetGUI()
{
  TFlagGuard lGuard(fSettingGUI);
  const S &s = Settings;
  for (size_t i = 0; i < fChecks.size(); ++i)
    fChecks[i]->setChecked(s.*kChecks[i].Setting);
  (s.OpenLastUsedFile ? RBOpenLastUsedFile : RBLoadDefaultStyle)->setChecked(true);
  QStringList lStyles;
  GetGalleryStyleList(lStyles);
  CBDefaultGalleryStyle->clear();
  CBDefaultGalleryStyle->addItems(lStyles);
  // A stored style missing from the list gives indexOf -1 and selects entry 0, which OK then
  // stores. With no styles the index is -1, and StoreSettings leaves the setting alone.
  CBDefaultGalleryStyle->setCurrentIndex(lStyles.isEmpty() ? -1
                                                           : std::max(0, int(lStyles.indexOf(s.DefaultGalleryStyle))));
  CBThreadCountAuto->setChecked(s.ThreadCountAuto);
  // Set even when the count is automatic, so the stored number shows greyed out and OK keeps it.
  SEThreadCount->setValue(s.ThreadCount);
  CBAllowHTMLCode->setChecked(!s.EncodeKelnoTitles);
  CBEncoding->setCurrentIndex(0);
  CBEncoding->setCurrentIndex(HTMLEncodingIndex(s.HTMLEncoding));
  CBDocType->setCurrentText(s.HTMLDocType);
  CBXHTMLCompliant->setChecked(s.XHTMLCompliant);
  for (const TFolderRow &r : kFolders)
    (this->*r.Edit)->setText(s.*r.Setting);
  // Declared outside the if, so that a temporary TBrowsers lives until the edits below have been
  // filled from it.
  std::unique_ptr<TBrowsers> lOwn;
  const TBrowsers *lBrowsers = DesignerBrowsers();
  if (!lBrowsers)
    lBrowsers = (lOwn = std::make_unique<TBrowsers>(nullptr)).get();
  for (int i = 0; i < 4; ++i) {
    EditBrowserNames[i]->setText(lBrowsers->Items(i));
    EditBrowserFiles[i]->setText(lBrowsers->FileName(i));
  }
  // The captions come from the name edits, so those are filled first. The index can be set only
  // once the entries exist, because a rebuilt list drops its selection.
  FillDefaultBrowserCaptions();
  CBDefaultBrowser->setCurrentIndex(DefaultBrowserEntry(s.ShowButtonBrowser));
  (s.HTMLEditorType == hetOther ? RBEditorOther : RBEditorDefault)->setChecked(true);
  EditHTMLEditor->setText(s.HTMLEditorFileName);
  CBPlaySounds->setChecked(s.PlayNotificationSounds);
  EditSound->setText(s.SoundNotificationFullFileName);
  SETolerance->setValue(s.FileModifiedSecondsTolerance);
  // The toggled signals fire only on a change, so the enabled states are set once more for boxes
  // that already had the right value.
  EnableGUI();
}

// Derives the enabled states from the check boxes and radio button alone, so it can be called at
// any time after construction and as often as needed.
void TFormEnvironmentOptions::EnableGUI()
{
  const bool lManual = !CBThreadCountAuto->isChecked();
  LabelThreadCount->setEnabled(lManual);
  SEThreadCount->setEnabled(lManual);
  const bool lOther = RBEditorOther->isChecked();
  EditHTMLEditor->setEnabled(lOther);
  ButtonHTMLEditor->setEnabled(lOther);
  const bool lSound = CBPlaySounds->isChecked();
  for (QWidget *w :
       {static_cast<QWidget *>(LabelSound), static_cast<QWidget *>(EditSound), static_cast<QWidget *>(ButtonSound)})
    w->setEnabled(lSound);
}

void TFormEnvironmentOptions::FillDefaultBrowserCaptions()
{
  std::array<QString, 4> lNames;
  for (int i = 0; i < 4; ++i)
    lNames[i] = EditBrowserNames[i]->text();
  const QStringList lCaptions = DefaultBrowserCaptions(lNames);
  // clear() and addItems() emit currentIndexChanged, which would otherwise be stored as the user's
  // choice of browser.
  TFlagGuard lGuard(fSettingGUI);
  // With the same number of entries the texts are replaced in place, which keeps the selected
  // index while the list is opening. The first call finds an empty combo and builds it.
  if (CBDefaultBrowser->count() != lCaptions.size()) {
    CBDefaultBrowser->clear();
    CBDefaultBrowser->addItems(lCaptions);
    return;
  }
  for (int i = 0; i < lCaptions.size(); ++i)
    CBDefaultBrowser->setItemText(i, lCaptions[i]);
}

void TFormEnvironmentOptions::ButtonResetClick()
{
  // Reset changes just the controls, so Cancel still undoes it. Unchecked here means that titles
  // are encoded again.
  CBAllowHTMLCode->setChecked(false);
  CBEncoding->setCurrentIndex(HTMLEncodingIndex(QStringLiteral("utf-8")));
  CBDocType->setCurrentText(QLatin1String(kHTML401DocType));
  CBXHTMLCompliant->setChecked(false);
}

bool TFormEnvironmentOptions::ButtonOKClick()
{
  // An empty text means the document type and tag endings agree, and no question is asked.
  // Declining returns before anything is stored, so the user can correct the choice.
  const QString lWarning = DocTypeConsistencyWarning(CBDocType->currentText(), CBXHTMLCompliant->isChecked());
  if (!lWarning.isEmpty() && KelnoDialog(lWarning, mtWarning, MsgDlgButtons({mbOK, mbCancel})) != mrOk)
    return false;
  {
    // The block limits the wait cursor to storing, after the question has been answered.
    TWaitCursor lCursor;
    StoreSettings();
  }
  SaveEnvironmentOptions();
  return true;
}

// Counterpart of SetGUI: a control filled there needs its line here. The default browser is absent
// because its handler has already stored it.
void TFormEnvironmentOptions::StoreSettings()
{
  S &s = Settings;
  for (size_t i = 0; i < fChecks.size(); ++i)
    s.*kChecks[i].Setting = fChecks[i]->isChecked();
  s.OpenLastUsedFile = RBOpenLastUsedFile->isChecked();
  // Without a selected style there is no text worth storing, and the previous default stays.
  if (CBDefaultGalleryStyle->currentIndex() >= 0)
    s.DefaultGalleryStyle = CBDefaultGalleryStyle->currentText();
  s.ThreadCountAuto = CBThreadCountAuto->isChecked();
  s.ThreadCount = SEThreadCount->value();
  s.EncodeKelnoTitles = !CBAllowHTMLCode->isChecked();
  s.HTMLEncoding = HTMLEncodingValue(CBEncoding->currentIndex());
  s.HTMLDocType = CBDocType->currentText();
  s.XHTMLCompliant = CBXHTMLCompliant->isChecked();
  for (const TFolderRow &r : kFolders)
    s.*r.Setting = (this->*r.Edit)->text().trimmed();
  // Any type other than hetOther is shown as the system default by SetGUI and so comes back as
  // hetWindowsDefault.
  s.HTMLEditorType = RBEditorDefault->isChecked() ? hetWindowsDefault : hetOther;
  s.HTMLEditorFileName = EditHTMLEditor->text();
  s.PlayNotificationSounds = CBPlaySounds->isChecked();
  s.SoundNotificationFullFileName = EditSound->text();
  s.FileModifiedSecondsTolerance = SETolerance->value();
  std::unique_ptr<TBrowsers> lOwn;
  TBrowsers *lBrowsers = DesignerBrowsers();
  // Without a designer window the names go into a temporary object, and SaveToRegistry below has
  // to run before it is destroyed at the end of the method.
  if (!lBrowsers)
    lBrowsers = (lOwn = std::make_unique<TBrowsers>(nullptr)).get();
  // All four slots are written, blank ones too, so clearing both edits clears that browser's
  // entry.
  for (int i = 0; i < 4; ++i)
    lBrowsers->SetBrowser(EditBrowserNames[i]->text(), EditBrowserFiles[i]->text(), i);
  lBrowsers->SaveToRegistry();
}

void TFormEnvironmentOptions::ButtonHelpClick()
{
  // A page without a context of its own takes the dialog's.
  ShowKelnoHelp(HelpContextOf(PageControl->currentWidget()));
}

bool ShowEnvironmentOptions(QWidget *aOwner, QWidget *TFormEnvironmentOptions::*aShowTab)
{
  TFormEnvironmentOptions lDialog(aOwner);
  // The pages exist only once the dialog is constructed, so the caller passes a pointer to a
  // member and it is resolved here, before exec() triggers showEvent.
  if (aShowTab)
    lDialog.ShowTab = lDialog.*aShowTab;
  return lDialog.exec() == QDialog::Accepted;
}
