/*
 * A dialog that renames the explorer's files in bulk, either by a prefix or by a recipe of name
 * pattern, string editing, case and web-safe options. The Advanced page is a view of the global
 * Settings: an edit is stored there at once, Preview builds the new names from it, and the enabled
 * states follow from both. The rows of ListReport and the entries of fFullFileNames share one
 * order, on which the pairing of old and new names rests. OK reads the names back from the rows,
 * has them checked and then renames.
 */
#include "explorer/FrmRenameFiles.h"

#include "core/ExplorerServices.h"
#include "core/FormPlace.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoHelp.h"
#include "core/KelnoUtils.h"
#include "core/StickForm.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwWaitCursor.h"
#include "database/DataModIE.h"
#include "database/DataModule1.h"
#include "explorer/FrmImageExplorer.h"
#include "explorer/RenameFiles.h"
#include "explorer/RenameNames.h"
#include "explorer/RenamePresets.h"
#include "metadata/FrmDateFormat.h"
#include "metadata/FrmSelectExifField.h"
#include "metadata/FrmSelectIPTCField.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int32_t kRenameFilesHelp = 11550;
const QString kPresetFilter = QStringLiteral("Kelno rename files (*.krn);;All files (*)");

// The last format chosen of each kind.
QString TKelnoSettings::*FormatSetting(TDateFormatType aType)
{
  switch (aType) {
  case dftTime: return &TKelnoSettings::RenameTimeFormat;
  case dftDateTime: return &TKelnoSettings::RenameDateTimeFormat;
  default: return &TKelnoSettings::RenameDateFormat;
  }
}

// The date-format picker on the last format of its kind; false when cancelled.
bool PickFormat(QWidget *aParent, TDateFormatType aType, QString &aFormat)
{
  TFormDateFormat lPicker(aParent);
  lPicker.DateFormatType = aType;
  lPicker.DateFormat = Settings.*FormatSetting(aType);
  if (lPicker.exec() != QDialog::Accepted)
    return false;
  // The choice goes back into Settings as well as to the caller, so the next picker of this kind
  // opens on it. A cancelled picker changes neither.
  aFormat = Settings.*FormatSetting(aType) = lPicker.DateFormat;
  return true;
}

// Gives an argument with its leading blank, ready to follow a tag name or field: format and yyyy
// become format="yyyy". The two-argument arg() puts both in at once, so a %1 inside the value
// stays as it is.
QString Quoted(const QString &aArgument, const QString &aValue)
{
  return QStringLiteral(" %1=\"%2\"").arg(aArgument, aValue);
}

// "<name>" or "<name format="...">" after the picker; empty when cancelled.
QString DatedTag(QWidget *aParent, const char *aName)
{
  QString lFormat;
  if (!PickFormat(aParent, dftDateTime, lFormat))
    return QString();
  const QString lName = QLatin1String(aName);
  return lFormat.isEmpty() ? QStringLiteral("<%1>").arg(lName)
                           : QStringLiteral("<") + lName + Quoted(QStringLiteral("format"), lFormat) + QLatin1Char('>');
}

// Asks for the field and, for the three date fields, for a format as well; cancelling either gives
// an empty text. The field Model is written with maxlength=20, while DateTime gets its format
// instead. A date field whose format comes back empty falls back to maxlength=20.
QString ExifTag(QWidget *aParent)
{
  QString lField, lFormat;
  if (!SelectExifField(lField))
    return QString();
  static const QStringList kDated = {QStringLiteral("DateTime"), QStringLiteral("DateTimeOriginal"),
                                     QStringLiteral("DateTimeDigitized")};
  const bool lDated = kDated.contains(lField, Qt::CaseInsensitive);
  if (lDated && !PickFormat(aParent, dftDateTime, lFormat))
    return QString();
  return QStringLiteral("<exif field=") + lField
         + (lFormat.isEmpty() ? QStringLiteral(" maxlength=20") : Quoted(QStringLiteral("format"), lFormat))
         + QLatin1Char('>');
}

QString IPTCTag(QWidget *aParent)
{
  QString lField, lFormat;
  if (!SelectIPTCField(lField))
    return QString();
  static const QStringList kDates = {QStringLiteral("ReleaseDate"), QStringLiteral("DateCreated")};
  static const QStringList kTimes = {QStringLiteral("ReleaseTime"), QStringLiteral("TimeCreated")};
  // Dates and times are separate fields here, so the kind decides both the picker shown and the
  // argument written: DateCreated gets format, TimeCreated gets timeformat. A field of neither
  // kind skips the picker and gets maxlength=20.
  const bool lDate = kDates.contains(lField, Qt::CaseInsensitive), lTime = kTimes.contains(lField, Qt::CaseInsensitive);
  if ((lDate || lTime) && !PickFormat(aParent, lDate ? dftDate : dftTime, lFormat))
    return QString();
  const QString lArgument = lFormat.isEmpty() ? QStringLiteral(" maxlength=20")
                            : lDate           ? Quoted(QStringLiteral("format"), lFormat)
                                              : Quoted(QStringLiteral("timeformat"), lFormat);
  return QStringLiteral("<iptc field=") + lField + lArgument + QLatin1Char('>');
}

// One entry of the Insert Tag menu. InsertTagMenu knows a separator by its null Caption and calls
// Tag for the others without testing it, so a captioned entry needs a Tag.
struct TTagItem {
  const char *Caption;
  std::function<QString(QWidget *)> Tag; // empty: a separator
};

QString Fixed(const char *aTag)
{
  return QLatin1String(aTag);
}

// The order here is the order in the menu. A caption that starts with Kelno/ goes into the submenu
// of that name, which stands where its first entry comes. The functions run when an entry is
// chosen, not when the list is built.
const std::vector<TTagItem> &TagItems()
{
  static const std::vector<TTagItem> kItems = {
      {"File Name (without extension)", [](QWidget *) { return Fixed("<filename>"); }},
      {"File Extension", [](QWidget *) { return Fixed("<extension>"); }},
      {"File Date", [](QWidget *w) { return DatedTag(w, "filedate"); }},
      {"Folder Name", [](QWidget *) { return Fixed("<foldername>"); }},
      {nullptr, {}},
      {"Counter", [](QWidget *) { return Fixed("<counter>"); }},
      {"Counter (Advanced)", [](QWidget *) { return Fixed("<counter start=5 digits=4>"); }},
      {"Today's Date", [](QWidget *w) { return DatedTag(w, "today"); }},
      {nullptr, {}},
      {"Kelno/Title 1", [](QWidget *) { return Fixed("<kelno field=Title1 maxlength=20>"); }},
      {"Kelno/Title 2", [](QWidget *) { return Fixed("<kelno field=Title2 maxlength=20>"); }},
      {"Kelno/Link", [](QWidget *) { return Fixed("<kelno field=Link maxlength=20>"); }},
      {"EXIF...", ExifTag},
      {"IPTC...", IPTCTag},
      {"JPEG Comment", [](QWidget *) { return Fixed("<JpegComment maxlength=20>"); }},
  };
  return kItems;
}

QLineEdit *LabelledEdit(QGridLayout *aGrid, int aRow, const QString &aCaption, QLabel *&aLabel)
{
  aLabel = new QLabel(aCaption);
  auto *lEdit = new QLineEdit;
  aLabel->setBuddy(lEdit);
  aGrid->addWidget(aLabel, aRow, 0);
  aGrid->addWidget(lEdit, aRow, 1);
  return lEdit;
}

// A row that cannot be renamed shows why, in red, and keeps an empty new
// name: the file is left as it is.
void ShowNewName(QTreeWidgetItem &aItem, const QString &aName, const QString &aError)
{
  // The name is kept apart from the text shown, since column 1 may hold an error message. NewNames
  // reads this role, so a message can't be taken for a file name.
  aItem.setData(1, Qt::UserRole, aName);
  aItem.setText(1, aError.isEmpty() ? aName : aError);
  aItem.setToolTip(1, aError);
  aItem.setData(1, Qt::ForegroundRole, aError.isEmpty() ? QVariant() : QVariant(QBrush(Qt::red)));
}

} // namespace

TFormRenameFiles::TFormRenameFiles(QWidget *aOwner, TFormImageExplorerIntf &aExplorer)
    : QDialog(aOwner), fExplorer(aExplorer)
{
  setWindowTitle(QStringLiteral("Rename Files"));
  setSizeGripEnabled(true);
  SetStickFormWindow(swFormRenameFiles, this);
  InstallStickForm(this);
  auto *lLayout = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->addTab(CreateSimplePage(), QStringLiteral("Simple"));
  PageControl->addTab(CreateAdvancedPage(), QStringLiteral("Advanced"));
  PageControl->setCurrentIndex(Settings.RenameTypeSimple ? 0 : 1);
  lLayout->addWidget(PageControl);

  ListReport = new QTreeWidget(this);
  ListReport->setRootIsDecorated(false);
  ListReport->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListReport->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListReport->setHeaderLabels({QStringLiteral("Current Name"), QStringLiteral("New Name")});
  ListReport->setColumnWidth(0, 190);
  ListReport->setMinimumHeight(160);
  lLayout->addWidget(ListReport, 1);
  StatusBar = new QLabel(this);
  lLayout->addWidget(StatusBar);

  auto *lButtons = new QHBoxLayout;
  auto *lHelp = new QPushButton(QStringLiteral("Help..."), this);
  ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
  auto *lCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  ButtonOK->setDefault(true);
  lButtons->addWidget(lHelp);
  lButtons->addStretch();
  lButtons->addWidget(ButtonOK);
  lButtons->addWidget(lCancel);
  lLayout->addLayout(lButtons);

  FitPageHeight();
  // Connected after the pages are in and the stored one is chosen: both steps can change the
  // current page, and ListFiles would then run before ListReport, StatusBar and ButtonOK exist.
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int aPage) {
    Settings.RenameTypeSimple = aPage == 0;
    FitPageHeight();
    RunGuarded([this] { ListFiles(); });
  });
  // OKClick answers whether the dialog is done. lClose starts as false, so an error on the way
  // leaves the dialog open with its list.
  connect(ButtonOK, &QPushButton::clicked, this, [this] {
    bool lClose = false;
    RunGuarded([this, &lClose] { lClose = OKClick(); });
    if (lClose)
      accept();
  });
  connect(lCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(lHelp, &QPushButton::clicked, this, [] { ShowKelnoHelp(kRenameFilesHelp); });
  SetHelpContext(this, kRenameFilesHelp);
}

QWidget *TFormRenameFiles::CreateSimplePage()
{
  auto *lPage = new QWidget;
  auto *lLayout = new QHBoxLayout(lPage);
  auto *lWhat = new QGroupBox(QStringLiteral("Rename what?"), lPage);
  auto *lWhatLayout = new QVBoxLayout(lWhat);
  RadioSimpleAll = new QRadioButton(QStringLiteral("All files"), lWhat);
  RadioSimpleSelected = new QRadioButton(QStringLiteral("Selected files"), lWhat);
  RadioSimpleAll->setChecked(true);
  lWhatLayout->addWidget(RadioSimpleAll);
  lWhatLayout->addWidget(RadioSimpleSelected);
  lWhatLayout->addStretch();
  lLayout->addWidget(lWhat);
  auto *lPrefix = new QVBoxLayout;
  auto *lLabel = new QLabel(QStringLiteral("Filename prefix:"), lPage);
  EditSimpleFilename = new QLineEdit(QStringLiteral("NewName_"), lPage);
  lLabel->setBuddy(EditSimpleFilename);
  lPrefix->addWidget(lLabel);
  lPrefix->addWidget(EditSimpleFilename);
  lPrefix->addStretch();
  lLayout->addLayout(lPrefix, 1);

  // One connection covers both radios, because they exclude each other and this one toggles with
  // either choice. The defaults are set before it, or the listing would run while the dialog is
  // still being built.
  connect(RadioSimpleAll, &QRadioButton::toggled, this, [this] { RunGuarded([this] { ListFiles(); }); });
  connect(EditSimpleFilename, &QLineEdit::textChanged, this, [this] { Changed(); });
  return lPage;
}

QWidget *TFormRenameFiles::CreateAdvancedPage()
{
  auto *lPage = new QWidget;
  auto *lGrid = new QGridLayout(lPage);

  auto *lWhat = new QGroupBox(QStringLiteral("Rename what?"), lPage);
  auto *lWhatLayout = new QVBoxLayout(lWhat);
  // The order must match the values sfAll, sfSelected and sfChecked, which SetControlsFromSettings
  // and StoreSettings use as indexes into RadioSelect.
  const char *const kWhat[] = {"All files", "Selected files", "Checked files"};
  for (int i = 0; i < 3; ++i) {
    RadioSelect[i] = new QRadioButton(QLatin1String(kWhat[i]), lWhat);
    lWhatLayout->addWidget(RadioSelect[i]);
    // A change of choice toggles two radios, and the one going off is passed over so that the
    // files are listed once. The settings must be stored first, because ListFiles reads the choice
    // from there.
    connect(RadioSelect[i], &QRadioButton::toggled, this, [this](bool aOn) {
      if (!aOn || fSettingGUI)
        return;
      StoreSettings();
      RunGuarded([this] { ListFiles(); });
    });
  }
  lWhatLayout->addStretch();
  lGrid->addWidget(lWhat, 0, 0);

  auto *lRename = new QGroupBox(QStringLiteral("Rename"), lPage);
  auto *lRenameLayout = new QGridLayout(lRename);
  CheckBoxRenameFiles = new QCheckBox(QStringLiteral("Rename files"), lRename);
  ButtonInsertTag = new QPushButton(QStringLiteral("Insert Tag"), lRename);
  lRenameLayout->addWidget(CheckBoxRenameFiles, 0, 0);
  lRenameLayout->addWidget(ButtonInsertTag, 0, 1, Qt::AlignRight);
  auto *lNameRow = new QGridLayout;
  EditFileName = LabelledEdit(lNameRow, 0, QStringLiteral("Filename:"), LabelFileName);
  EditFileName->setMinimumWidth(
      EditFileName->fontMetrics().horizontalAdvance(QStringLiteral("NewName_<counter>.<extension>")) + 24);
  lRenameLayout->addLayout(lNameRow, 1, 0, 1, 2);
  lGrid->addWidget(lRename, 0, 1);

  auto *lOptions = new QGroupBox(QStringLiteral("Options"), lPage);
  auto *lOptionsLayout = new QVBoxLayout(lOptions);
  CheckBoxSetCase = new QCheckBox(QStringLiteral("Set filename case"), lOptions);
  RadioLowerCase = new QRadioButton(QStringLiteral("lowercase"), lOptions);
  RadioTitleCase = new QRadioButton(QStringLiteral("Title case"), lOptions);
  CheckBoxWebSafe = new QCheckBox(QStringLiteral("Websafe name"), lOptions);
  lOptionsLayout->addWidget(CheckBoxSetCase);
  for (QRadioButton *r : {RadioLowerCase, RadioTitleCase}) {
    r->setContentsMargins(20, 0, 0, 0);
    lOptionsLayout->addWidget(r);
  }
  lOptionsLayout->addWidget(CheckBoxWebSafe);
  lOptionsLayout->addStretch();
  lGrid->addWidget(lOptions, 1, 0);

  auto *lEdit = new QGroupBox(QStringLiteral("String editing"), lPage);
  auto *lEditLayout = new QGridLayout(lEdit);
  CheckBoxStringEdit = new QCheckBox(QStringLiteral("String editing"), lEdit);
  lEditLayout->addWidget(CheckBoxStringEdit, 0, 0, 1, 2);
  EditStringDelete = LabelledEdit(lEditLayout, 1, QStringLiteral("Delete:"), LabelStringEdit[0]);
  EditStringReplace = LabelledEdit(lEditLayout, 2, QStringLiteral("Replace:"), LabelStringEdit[1]);
  EditStringReplaceWith = LabelledEdit(lEditLayout, 3, QStringLiteral("With:"), LabelStringEdit[2]);
  lGrid->addWidget(lEdit, 1, 1);
  lGrid->setColumnStretch(1, 1);

  auto *lPresets = new QHBoxLayout;
  const struct {
    const char *Caption;
    void (TFormRenameFiles::*Click)();
  } kPresetButtons[] = {{"Reset", nullptr},
                        {"Load...", &TFormRenameFiles::LoadPreset},
                        {"Save...", &TFormRenameFiles::SavePreset},
                        {"Delete...", &TFormRenameFiles::DeletePreset}};
  for (const auto &b : kPresetButtons) {
    auto *lButton = new QPushButton(QLatin1String(b.Caption), lPage);
    lPresets->addWidget(lButton);
    const auto lClick = b.Click;
    connect(lButton, &QPushButton::clicked, this, [this, lClick] {
      RunGuarded([this, lClick] {
        if (lClick) {
          (this->*lClick)();
          return;
        }
        // These two come before the reset: a changed prefix runs Changed, which stores the
        // Advanced controls, still with their old values, into Settings. After ResetRenameSettings
        // that would undo the reset.
        RadioSimpleAll->setChecked(true);
        EditSimpleFilename->setText(QStringLiteral("NewName_"));
        ResetRenameSettings();
        SetControlsFromSettings();
        ListFiles();
      });
    });
  }
  lPresets->addStretch();
  lGrid->addLayout(lPresets, 2, 0, 1, 2);

  for (QCheckBox *c : {CheckBoxRenameFiles, CheckBoxStringEdit, CheckBoxSetCase, CheckBoxWebSafe})
    connect(c, &QCheckBox::toggled, this, [this] { Changed(); });
  for (QRadioButton *r : {RadioLowerCase, RadioTitleCase})
    connect(r, &QRadioButton::toggled, this, [this](bool aOn) {
      if (aOn)
        Changed();
    });
  for (QLineEdit *e : {EditFileName, EditStringDelete, EditStringReplace, EditStringReplaceWith})
    connect(e, &QLineEdit::textChanged, this, [this] { Changed(); });
  connect(ButtonInsertTag, &QPushButton::clicked, this, [this] { InsertTagMenu(); });
  return lPage;
}

void TFormRenameFiles::showEvent(QShowEvent *aEvent)
{
  QDialog::showEvent(aEvent);
  // The window system also sends show events, for instance when a minimised window comes back;
  // those must not move the dialog or reload it.
  if (aEvent->spontaneous())
    return;
  RestoreFormPlace(this, TFormPlace{&FormSettings.RenameFormLeft, &FormSettings.RenameFormTop});
  SetControlsFromSettings();
  RunGuarded([this] { ListFiles(); });
  if (!Advanced()) {
    EditSimpleFilename->setFocus();
    EditSimpleFilename->selectAll();
  }
}

void TFormRenameFiles::hideEvent(QHideEvent *aEvent)
{
  StoreFormPlace(this, TFormPlace{&FormSettings.RenameFormLeft, &FormSettings.RenameFormTop});
  QDialog::hideEvent(aEvent);
}

void TFormRenameFiles::FitPageHeight()
{
  // The page control is as tall as the page shown; the list takes the rest.
  // The tab widget's own size hint counts every page, so it is capped.
  int lTallest = 0;
  // Pages not shown get the Ignored policy so that their height doesn't hold the tab widget open.
  // lTallest is taken over all pages, since the tab widget's hint is built on the tallest.
  for (int i = 0; i < PageControl->count(); ++i) {
    QWidget *lPage = PageControl->widget(i);
    lTallest = qMax(lTallest, lPage->sizeHint().height());
    lPage->setSizePolicy(QSizePolicy::Preferred,
                         i == PageControl->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored);
  }
  // The hint less the tallest page leaves the tab bar and frame, to which the current page is
  // added: with a hint of 300, a tallest page of 260 and a current one of 90, the limit is 130.
  PageControl->setMaximumHeight(PageControl->sizeHint().height() - lTallest
                                + PageControl->currentWidget()->sizeHint().height());
}

bool TFormRenameFiles::Advanced() const
{
  return PageControl->currentIndex() == 1;
}

void TFormRenameFiles::SetControlsFromSettings()
{
  // The setters below can fire Changed or a radio's handler. Without the flag the first one to do
  // so would store the controls not yet set, with their old values, over the very settings being
  // read here. The guard clears the flag on an early exit too.
  fSettingGUI = true;
  const auto lDone = qScopeGuard([this] { fSettingGUI = false; });
  const TKelnoSettings &s = Settings;
  // The value comes from the settings and is used as an array index, so one outside sfAll to
  // sfChecked is taken as all files.
  const int lSelect = s.RenameSelectFiles >= sfAll && s.RenameSelectFiles <= sfChecked ? s.RenameSelectFiles : sfAll;
  RadioSelect[lSelect]->setChecked(true);
  CheckBoxRenameFiles->setChecked(s.RenameDoRenameFiles);
  EditFileName->setText(s.RenameFileName);
  CheckBoxStringEdit->setChecked(s.RenameDoStringEdit);
  EditStringDelete->setText(s.RenameStringDelete);
  EditStringReplace->setText(s.RenameStringReplace);
  EditStringReplaceWith->setText(s.RenameStringReplaceWith);
  CheckBoxSetCase->setChecked(s.RenameDoSetCase);
  (s.RenameCaseOption == coTitle ? RadioTitleCase : RadioLowerCase)->setChecked(true);
  CheckBoxWebSafe->setChecked(s.RenameMakeWebSafe);
  SetEnabledStates();
}

// Copies the Advanced page into the global Settings. This happens while the user edits and not on
// OK, so Cancel does not bring the former values back. The file choice and prefix of the Simple
// page are not stored and start from their defaults in a new dialog.
void TFormRenameFiles::StoreSettings()
{
  TKelnoSettings &s = Settings;
  s.RenameSelectFiles = RadioSelect[sfSelected]->isChecked()  ? sfSelected
                        : RadioSelect[sfChecked]->isChecked() ? sfChecked
                                                              : sfAll;
  s.RenameDoRenameFiles = CheckBoxRenameFiles->isChecked();
  s.RenameFileName = EditFileName->text();
  s.RenameDoStringEdit = CheckBoxStringEdit->isChecked();
  s.RenameStringDelete = EditStringDelete->text();
  s.RenameStringReplace = EditStringReplace->text();
  s.RenameStringReplaceWith = EditStringReplaceWith->text();
  s.RenameDoSetCase = CheckBoxSetCase->isChecked();
  s.RenameCaseOption = RadioTitleCase->isChecked() ? coTitle : coLower;
  s.RenameMakeWebSafe = CheckBoxWebSafe->isChecked();
}

void TFormRenameFiles::Changed()
{
  if (fSettingGUI)
    return;
  // The order matters: Preview takes its recipe from Settings, and SetEnabledStates looks at the
  // names Preview left in the rows to decide about OK.
  StoreSettings();
  RunGuarded([this] { Preview(); });
  SetEnabledStates();
}

void TFormRenameFiles::SetEnabledStates()
{
  const TKelnoSettings &s = Settings;
  for (QWidget *w : {static_cast<QWidget *>(ButtonInsertTag), static_cast<QWidget *>(LabelFileName),
                     static_cast<QWidget *>(EditFileName)})
    w->setEnabled(s.RenameDoRenameFiles);
  for (QWidget *w : {static_cast<QWidget *>(EditStringDelete), static_cast<QWidget *>(EditStringReplace),
                     static_cast<QWidget *>(EditStringReplaceWith)})
    w->setEnabled(s.RenameDoStringEdit);
  for (QLabel *l : LabelStringEdit)
    l->setEnabled(s.RenameDoStringEdit);
  RadioLowerCase->setEnabled(s.RenameDoSetCase);
  RadioTitleCase->setEnabled(s.RenameDoSetCase);
  // A row whose name cannot be made does not hold up the others.
  const QStringList lNewNames = NewNames();
  // With no rows any_of is false, so an empty list disables OK.
  ButtonOK->setEnabled(std::any_of(lNewNames.begin(), lNewNames.end(), [](const QString &n) { return !n.isEmpty(); }));
}

void TFormRenameFiles::ListFiles()
{
  fFullFileNames.clear();
  if (!Advanced())
    fExplorer.GetFileList(fFullFileNames, true, RadioSimpleSelected->isChecked(), false);
  else if (Settings.RenameSelectFiles == sfChecked)
    fExplorer.GetCheckedFileList(fFullFileNames, true);
  else
    fExplorer.GetFileList(fFullFileNames, true, Settings.RenameSelectFiles == sfSelected, false);
  ListReport->clear();
  // Row i belongs to fFullFileNames[i]. Preview and OKClick rely on that, so the rows must not be
  // sorted or filtered on their own.
  QList<QTreeWidgetItem *> lItems;
  for (const QString &f : fFullFileNames)
    lItems << new QTreeWidgetItem({QFileInfo(f).fileName(), QString()});
  ListReport->addTopLevelItems(lItems);
  StatusBar->setText(QStringLiteral("%1 files").arg(fFullFileNames.size()));
  Preview();
  SetEnabledStates();
}

void TFormRenameFiles::Preview()
{
  if (fFullFileNames.isEmpty())
    return;
  TWaitCursor lWait;
  StatusBar->setText(QStringLiteral("Preparing filenames preview"));
  TRenameInput lInput;
  lInput.Simple = !Advanced();
  lInput.SimplePrefix = EditSimpleFilename->text();
  lInput.Recipe = TRenameRecipe::FromSettings();
  lInput.FolderName = QFileInfo(fExplorer.CurrentFolder().FullName).fileName();
  lInput.Titles = [](const QString &aFile, QString &aTitle1, QString &aTitle2, QString &aLink) {
    if (DataModIE)
      DataModIE->GetTitlesFromMemTable(aFile, aTitle1, aTitle2, aLink);
  };
  QStringList lNewNames, lErrors;
  // Shown from a guard so that the rows are refreshed and the status text replaced even when
  // BuildNewNames fails. value(i) gives an empty text past the end: were there one name for three
  // rows, rows two and three would get an empty new name instead of keeping a stale one. The guard
  // is declared after the two lists it reads, so it runs before they go.
  const auto lShow = qScopeGuard([&] {
    for (int i = 0; i < ListReport->topLevelItemCount(); ++i)
      ShowNewName(*ListReport->topLevelItem(i), lNewNames.value(i), lErrors.value(i));
    StatusBar->setText(QStringLiteral("%1 files").arg(fFullFileNames.size()));
  });
  BuildNewNames(lInput, fFullFileNames, lNewNames, &lErrors);
}

QStringList TFormRenameFiles::NewNames() const
{
  QStringList l;
  for (int i = 0; i < ListReport->topLevelItemCount(); ++i)
    l << ListReport->topLevelItem(i)->data(1, Qt::UserRole).toString();
  return l;
}

void TFormRenameFiles::InsertTagMenu()
{
  QMenu lMenu(this);
  QMenu *lKelno = nullptr;
  for (const TTagItem &t : TagItems()) {
    if (!t.Caption) {
      lMenu.addSeparator();
      continue;
    }
    QString lCaption = QString::fromUtf8(t.Caption);
    QMenu *lInto = &lMenu;
    // Kelno/ has six characters, so mid(6) turns Kelno/Title 1 into Title 1. The submenu is made
    // at the first such entry and reused for the next ones.
    if (lCaption.startsWith(QLatin1String("Kelno/"))) {
      if (!lKelno)
        lKelno = lMenu.addMenu(QStringLiteral("Kelno"));
      lInto = lKelno;
      lCaption = lCaption.mid(6);
    }
    const auto lTag = t.Tag;
    lInto->addAction(lCaption, this, [this, lTag] {
      RunGuarded([this, lTag] {
        // This may open a picker, and an empty text means it was cancelled. Inserting changes
        // EditFileName, so its textChanged brings the settings and the preview up to date without
        // a call here.
        const QString lText = lTag(this);
        if (!lText.isEmpty())
          InsertTextAtCursor(EditFileName, lText);
      });
    });
  }
  lMenu.exec(ButtonInsertTag->mapToGlobal(QPoint(0, ButtonInsertTag->height())));
}

void TFormRenameFiles::LoadPreset()
{
  const QString lFile = QFileDialog::getOpenFileName(
      this, QStringLiteral("Load"),
      DialogStartFolder({RenamePresetsFolder(), Settings.LayoutsPath + QStringLiteral("Rename/")}), kPresetFilter);
  if (!lFile.isEmpty()) {
    // As in Reset, the Simple page goes first, because a changed prefix stores the Advanced
    // controls into Settings and would overwrite what the preset loaded.
    RadioSimpleAll->setChecked(true);
    EditSimpleFilename->setText(QStringLiteral("NewName_"));
    LoadRenamePreset(lFile);
  }
  SetControlsFromSettings();
  ListFiles();
}

void TFormRenameFiles::SavePreset()
{
  QDir().mkpath(RenamePresetsFolder());
  // The dialog's own overwrite question is off because the name isn't final yet: Trip becomes
  // Trip.krn below, and the question must be about that file.
  QString lFile =
      QFileDialog::getSaveFileName(this, QStringLiteral("Save"), RenamePresetsFolder() + QStringLiteral("Unnamed.krn"),
                                   kPresetFilter, nullptr, QFileDialog::DontConfirmOverwrite);
  if (lFile.isEmpty())
    return;
  // A suffix of another kind is left alone, so Trip.v2 is saved under just that name.
  if (QFileInfo(lFile).suffix().isEmpty())
    lFile += QStringLiteral(".krn");
  if (QFileInfo::exists(lFile)
      && KelnoDialog(QStringLiteral("File \"%1\" already exists. Do you want to overwrite the file?").arg(lFile),
                     mtWarning, MsgDlgButtons({mbYes, mbNo}))
             != mrYes)
    return;
  SaveRenamePreset(lFile);
}

void TFormRenameFiles::DeletePreset()
{
  const QString lFile = QFileDialog::getOpenFileName(this, QStringLiteral("Delete"),
                                                     DialogStartFolder({RenamePresetsFolder()}), kPresetFilter);
  if (!lFile.isEmpty())
    FileOperation(lFile, QString(), foDelete, 0);
}

// Returns true when the dialog may close. Old and new names are paired by position, and a row that
// cannot be renamed goes along with an empty new name.
bool TFormRenameFiles::OKClick()
{
  TRenameRows lRows{fExplorer.CurrentFolder().FullName, {}, NewNames()};
  for (const QString &f : fFullFileNames)
    lRows.Names << QFileInfo(f).fileName();
  const TKelnoSettings &s = Settings;
  const bool lAnyAction = s.RenameDoRenameFiles || s.RenameDoStringEdit || s.RenameDoSetCase;
  switch (CheckNewNames(lRows, Advanced(), lAnyAction, s.RenameFileName)) {
  // The pattern in Settings is no longer the one on screen, so the controls and the preview are
  // brought in line with it. The dialog stays open for the user to see the new names before
  // pressing OK again.
  case rcPatternChanged:
    SetControlsFromSettings();
    Preview();
    SetEnabledStates();
    return false;
  case rcProceed: break;
  default: return false;
  }
  // Set before the renaming, so that ShowRenameFilesWindow refreshes the explorer even when
  // RenameFileRows stops half way and the dialog is then cancelled.
  fFilesRenamed = true;
  TRenameEvents lEvents;
  lEvents.BeforeRename = StopThreads;
  lEvents.RowRenamed = [this](int aRow, const QString &aName) {
    if (QTreeWidgetItem *lItem = ListReport->topLevelItem(aRow))
      lItem->setText(0, aName);
  };
  return RenameFileRows(lRows, DataModule1, lEvents);
}

// Pending edits of the picture information are saved before the dialog opens, while the files
// still have the names those edits belong to.
void ShowRenameFilesWindow(TFormImageExplorer &aExplorer)
{
  aExplorer.SaveImageInfoChanges();
  TFormRenameFiles lForm(&aExplorer, aExplorer);
  // The dialog knows the explorer through an interface, so the means to end its threads comes in
  // as a callback. It must be set before exec, because OKClick hands it on as BeforeRename.
  lForm.StopThreads = [&aExplorer] { aExplorer.FreeAndWaitForThreads(0); };
  lForm.exec();
  if (lForm.FilesRenamed())
    aExplorer.RefreshView();
}
