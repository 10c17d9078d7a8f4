/*
 * Builds a tabbed window that edits the shared Settings in place: the controls' handlers write a
 * value as soon as it changes, and FillControls carries the values the other way. The handlers
 * skip their work while fSettingGUI is set, so filling must happen under that flag. File names and
 * folder locations go through StoreChecked, which adds a naming check; extensions, the stylesheet
 * location and the user file lists are written directly. FileNameRows() and FolderRows() drive
 * both building and filling, so the controls are kept in table order.
 */
#include "designer/FrmFileLocations.h"

#include "core/FormPlace.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoHelp.h"
#include "core/KelnoUtils.h"
#include "designer/OptionControls.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <map>

TFormFilesAdvanced *FormFilesAdvanced = nullptr;

namespace {

using S = TKelnoSettings;

constexpr int32_t kFileLocationsHelp = 1150;
constexpr int32_t kFileNamesHelp = 13400, kFoldersHelp = 13500, kUserFilesHelp = 13550;

// Indexed by TFileLocationType: the button at position t stores TFileLocationType(t), so the
// captions must follow the order of that enumeration. A group that does not offer the last choice
// uses the first two.
const char *const kFolderButtons[] = {"Target folder", "Subfolder", "User defined"};
const char *const kStyleSheetButtons[] = {"Embedded", "In HTML folder", "User defined", "None"};

QComboBox *ExtensionCombo(QWidget *aParent)
{
  auto *c = new QComboBox(aParent);
  c->setEditable(true);
  c->addItems(PageExtensionItems());
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

} // namespace

TFormFilesAdvanced::TFormFilesAdvanced(QWidget *aOpener)
    : TOptionWindow(aOpener, QStringLiteral("Advanced Files Options"), kFileLocationsHelp)
{
  setObjectName(QStringLiteral("FormFilesAdvanced"));
  setSizeGripEnabled(true);
  PageControl = new QTabWidget(this);
  // Each page is a scroll area around the tab's own widget. CurrentHelpContext casts the current
  // page to QScrollArea and reads the help context from the widget inside, so a page added without
  // this wrapper would break that cast.
  PageControl->addTab(new TTabScroll(CreateFileNamesTab()), QStringLiteral("File Names"));
  PageControl->addTab(new TTabScroll(CreateFoldersTab()), QStringLiteral("Folders"));
  PageControl->addTab(new TTabScroll(CreateUserFilesTab()), QStringLiteral("User Files"));
  PageControl->setCurrentIndex(0);
  auto *lLayout = new QVBoxLayout(this);
  lLayout->addWidget(PageControl);
  lLayout->addLayout(CreateButtonRow());
  // Sizeable: the base fixes the size of layouts left at their default.
  lLayout->setSizeConstraint(QLayout::SetMinimumSize);
  // Drops the connections from this button's click to the window, so that one click opens one help
  // topic. It has to come before the connect below, which has the same receiver and would be
  // dropped as well. The new handler asks for the context at each click, because the tab may have
  // changed.
  disconnect(ButtonHelp, &QPushButton::clicked, this, nullptr);
  connect(ButtonHelp, &QPushButton::clicked, this, [this] { ShowKelnoHelp(CurrentHelpContext()); });
}

void TFormFilesAdvanced::showEvent(QShowEvent *aEvent)
{
  // Qt gives a new window at most two thirds of the screen; the tabs may
  // have all of it before they scroll.
  if (const QScreen *lScreen = screen(); lScreen && !fSized) {
    fSized = true;
    // The frame is taken off because resize() counts without it. With a size hint of 900 x 1000
    // and room for 1400 x 800 the window becomes 900 x 800; the minimum size hint is applied last
    // and wins even over the room on the screen.
    const QSize lRoom = lScreen->availableGeometry().size() - FormFrameSize(this);
    resize(sizeHint().boundedTo(lRoom).expandedTo(minimumSizeHint()));
  }
  TOptionWindow::showEvent(aEvent);
}

int32_t TFormFilesAdvanced::CurrentHelpContext() const
{
  const auto *lScroll = static_cast<const QScrollArea *>(PageControl->currentWidget());
  const int32_t lTab = lScroll ? HelpContextOf(lScroll->widget()) : 0;
  return lTab ? lTab : HelpContext();
}

// ---- File Names

QWidget *TFormFilesAdvanced::CreateFileNamesTab()
{
  auto *lTab = new QWidget(this);
  SetHelpContext(lTab, kFileNamesHelp);
  auto *lLayout = new QVBoxLayout(lTab);
  struct TGroup {
    QGridLayout *Grid = nullptr;
    int NextRow = 0;
  };
  std::map<QString, TGroup> lGroups;
  // Creates a group box at the first request for its name and returns the same one afterwards, so
  // the boxes stand in the order in which the rows first mention them.
  const auto Group = [&](const char *aName) -> TGroup & {
    TGroup &g = lGroups[QLatin1String(aName)];
    if (!g.Grid) {
      auto *lBox = new QGroupBox(QLatin1String(aName), lTab);
      g.Grid = new QGridLayout(lBox);
      g.Grid->setColumnStretch(1, 1);
      lLayout->addWidget(lBox);
    }
    return g;
  };
  QList<QLabel *> lLabels;
  const auto AddRow = [&](TGroup &g, const QString &aCaption, QWidget *aField) {
    auto *lLabel = new QLabel(aCaption, g.Grid->parentWidget());
    lLabels << lLabel;
    aField->setParent(g.Grid->parentWidget());
    g.Grid->addWidget(lLabel, g.NextRow, 0);
    g.Grid->addWidget(aField, g.NextRow, 1);
    ++g.NextRow;
    return lLabel;
  };
  // Created before the loop, which places them when it reaches the ImageFileNamePrefix row: there
  // they get a line of their own across both columns, right above the edit they govern.
  RBImagePageUserDefined = new QRadioButton(QStringLiteral("User defined"), lTab);
  RBImagePageImageFileName = new QRadioButton(QStringLiteral("Image file name"), lTab);
  auto *lPageNames = new QButtonGroup(lTab);
  lPageNames->addButton(RBImagePageUserDefined);
  lPageNames->addButton(RBImagePageImageFileName);
  for (const TFileNameRow &r : FileNameRows()) {
    TGroup &g = Group(r.Group);
    if (r.Setting == &S::ImageFileNamePrefix) {
      auto *lTypes = new QHBoxLayout;
      lTypes->addWidget(RBImagePageUserDefined);
      lTypes->addWidget(RBImagePageImageFileName);
      lTypes->addStretch(1);
      g.Grid->addLayout(lTypes, g.NextRow++, 0, 1, 2);
    }
    auto *lEdit = new QLineEdit;
    QLabel *lLabel = AddRow(g, QLatin1String(r.Caption), lEdit);
    FileNameEdits.push_back(lEdit);
    if (r.Setting == &S::ImageFileNamePrefix) {
      LabelImagePageFileName = lLabel;
      EditImagePageFileName = lEdit;
    }
    connect(lEdit, &QLineEdit::textChanged, this, [this, r](const QString &aText) {
      if (!fSettingGUI)
        StoreChecked(r.Setting, aText, r.Check);
    });
  }
  // The group names must equal those used in the table; a name that no row has used yet would open
  // a box of its own. The extensions are stored trimmed and without a naming check.
  for (auto [lCombo, lGroup, lSetting] :
       {std::tuple{&CBIndexFileExtension, "Index pages", &S::IndexFileNameExtension},
        std::tuple{&CBImagePageFileExtension, "Image pages", &S::ImagePageFileNameExtension}}) {
    *lCombo = ExtensionCombo(nullptr);
    AddRow(Group(lGroup), QStringLiteral("File extension:"), *lCombo);
    connect(*lCombo, &QComboBox::currentTextChanged, this, [this, lSetting = lSetting](const QString &aText) {
      if (!fSettingGUI)
        Settings.*lSetting = aText.trimmed();
    });
  }
  // One label column through all groups.
  int lLabelWidth = 0;
  for (const QLabel *l : lLabels)
    lLabelWidth = std::max(lLabelWidth, l->sizeHint().width());
  for (QLabel *l : lLabels)
    l->setMinimumWidth(lLabelWidth);
  // Listening to one button of the exclusive pair is enough: it toggles to true when it is chosen
  // and to false when the other one is.
  connect(RBImagePageImageFileName, &QRadioButton::toggled, this, [this](bool aImage) {
    if (fSettingGUI)
      return;
    Settings.ImagePageFileNameType = aImage ? ipfImage : ipfUserDefined;
    SetEnabling();
  });
  lLayout->addStretch(1);
  return lTab;
}

// ---- Folders

QWidget *TFormFilesAdvanced::CreateFoldersTab()
{
  auto *lTab = new QWidget(this);
  SetHelpContext(lTab, kFoldersHelp);
  auto *lLayout = new QVBoxLayout(lTab);
  Folders.resize(FolderRows().size());
  for (size_t i = 0; i < FolderRows().size(); ++i)
    lLayout->addWidget(CreateFolderGroup(lTab, FolderRows()[i], Folders[i]));
  lLayout->addWidget(CreateStyleSheetGroup(lTab));
  lLayout->addStretch(1);
  return lTab;
}

// aRow must be an element of FolderRows() itself, not a copy: the handlers keep a reference to it
// beyond this call, and FolderTypeClick derives the row's index from its address.
QWidget *TFormFilesAdvanced::CreateFolderGroup(QWidget *aParent, const TFolderRow &aRow, TFolderControls &aControls)
{
  auto *lBox = new QGroupBox(QLatin1String(aRow.Group), aParent);
  auto *lColumn = new QVBoxLayout(lBox);
  auto *lLayout = new QHBoxLayout;
  lColumn->addLayout(lLayout);
  auto *lGroup = new QButtonGroup(lBox);
  // With two choices Buttons[flUserDefined] stays nullptr, which FillControls tests before it
  // checks a button.
  const int lCount = aRow.OffersUserDefined ? 3 : 2;
  for (int t = 0; t < lCount; ++t) {
    auto *b = new QRadioButton(QLatin1String(kFolderButtons[t]), lBox);
    lGroup->addButton(b);
    lLayout->addWidget(b);
    aControls.Buttons[t] = b;
    // A new choice toggles two buttons, the old one off and the new one on; only the second event
    // is acted on.
    connect(b, &QRadioButton::toggled, this, [this, &aRow, t](bool aOn) {
      if (aOn && !fSettingGUI)
        RunGuarded([&] { FolderTypeClick(aRow, TFileLocationType(t)); });
    });
  }
  lLayout->addStretch(1);
  aControls.Edit = new QLineEdit(lBox);
  lColumn->addWidget(aControls.Edit);
  connect(aControls.Edit, &QLineEdit::textChanged, this, [this, &aRow](const QString &aText) {
    if (!fSettingGUI)
      StoreChecked(aRow.Location, aText, aRow.Check);
  });
  return lBox;
}

QWidget *TFormFilesAdvanced::CreateStyleSheetGroup(QWidget *aParent)
{
  auto *lBox = new QGroupBox(QStringLiteral("Stylesheets folder"), aParent);
  auto *lColumn = new QVBoxLayout(lBox);
  auto *lLayout = new QHBoxLayout;
  lColumn->addLayout(lLayout);
  auto *lGroup = new QButtonGroup(lBox);
  for (int t = sslEmbedded; t <= sslNone; ++t) {
    auto *b = new QRadioButton(QLatin1String(kStyleSheetButtons[t]), lBox);
    lGroup->addButton(b);
    lLayout->addWidget(b);
    RBStyleSheets[t] = b;
    connect(b, &QRadioButton::toggled, this, [this, t](bool aOn) {
      if (aOn && !fSettingGUI)
        RunGuarded([&] { StyleSheetTypeClick(TStyleSheetsLocationType(t)); });
    });
  }
  lLayout->addStretch(1);
  EditStyleSheetsLocation = new QLineEdit(lBox);
  lColumn->addWidget(EditStyleSheetsLocation);
  connect(EditStyleSheetsLocation, &QLineEdit::textChanged, this, [this](const QString &aText) {
    if (!fSettingGUI)
      Settings.StyleSheetsLocation = aText.trimmed();
  });
  return lBox;
}

// Stores a newly chosen folder type, after a confirmation if it is user defined. On refusal,
// checking Subfolder makes that button's handler enter this method again with flSubfolder. The
// earlier choice is not restored: from Target folder, a click on User defined answered with No
// ends at Subfolder.
void TFormFilesAdvanced::FolderTypeClick(const TFolderRow &aRow, TFileLocationType aType)
{
  if (aType == flUserDefined
      && KelnoDialog(UserDefinedFolderWarning(), mtWarning, MsgDlgButtons({mbYes, mbNo}), HelpContext()) != mrYes) {
    // The distance from the table's first row: the third row gives 2, and Folders[2] holds its
    // controls.
    const size_t lIndex = size_t(&aRow - FolderRows().data());
    Folders[lIndex].Buttons[flSubfolder]->setChecked(true); // its own click stores it
    return;
  }
  Settings.*aRow.Type = aType;
  SetEnabling();
  // The text is the one already stored; the call is made for the check, whose outcome may depend
  // on the type just set.
  StoreChecked(aRow.Location, Settings.*aRow.Location, aRow.Check);
}

void TFormFilesAdvanced::StyleSheetTypeClick(TStyleSheetsLocationType aType)
{
  // Both choices ask first. A refusal ends at the HTML folder button, whose handler enters this
  // method again with a type that needs no question.
  if ((aType == sslUserDefined || aType == sslNone)
      && KelnoDialog(StyleSheetLocationWarning(), mtWarning, MsgDlgButtons({mbYes, mbNo}), HelpContext()) != mrYes) {
    RBStyleSheets[sslHTMLFolder]->setChecked(true);
    return;
  }
  Settings.StyleSheetsLocationType = aType;
  SetEnabling();
}

void TFormFilesAdvanced::StoreChecked(QString S::*aSetting, const QString &aText, TNamingCheck aCheck)
{
  // A check can put up a message box, and text changes can arrive while it is open. Such a nested
  // call keeps the text but starts no second check; the guard below holds the flag until the outer
  // call ends.
  if (fChecking) {
    Settings.*aSetting = aText.trimmed();
    return;
  }
  TFlagGuard lGuard(fChecking);
  RunGuarded([&] { StoreNamingText(aSetting, aText, aCheck); });
}

// ---- User Files

QWidget *TFormFilesAdvanced::CreateUserFilesTab()
{
  auto *lTab = new QWidget(this);
  SetHelpContext(lTab, kUserFilesHelp);
  auto *lLayout = new QVBoxLayout(lTab);
  auto *lNote = new QLabel(
      QStringLiteral("User files are automatically copied to the index page and image pages folders when generating a "
                     "gallery."),
      lTab);
  lNote->setWordWrap(true);
  lLayout->addWidget(lNote);
  lLayout->addWidget(
      CreateUserFilesGroup(lTab, QStringLiteral("Index pages"), &S::UserFilesIndexPage, ListIndexPageFiles), 1);
  lLayout->addWidget(
      CreateUserFilesGroup(lTab, QStringLiteral("Image pages"), &S::UserFilesImagePages, ListImagePagesFiles), 1);
  return lTab;
}

QWidget *TFormFilesAdvanced::CreateUserFilesGroup(QWidget *aParent, const QString &aCaption, QString S::*aSetting,
                                                  QListWidget *&aList)
{
  auto *lBox = new QGroupBox(aCaption, aParent);
  auto *lLayout = new QHBoxLayout(lBox);
  aList = new QListWidget(lBox);
  aList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto *lButtons = new QVBoxLayout;
  auto *lAdd = new QPushButton(QStringLiteral("Add..."), lBox);
  auto *lRemove = new QPushButton(QStringLiteral("Remove..."), lBox);
  for (QPushButton *b : {lAdd, lRemove}) {
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then open
    // the file dialog or the removal question.
    b->setAutoDefault(false);
    lButtons->addWidget(b);
  }
  lButtons->addStretch(1);
  lLayout->addWidget(aList, 1);
  lLayout->addLayout(lButtons);
  QListWidget *lList = aList;
  connect(lAdd, &QPushButton::clicked, this, [this, lList, aSetting] { AddUserFiles(lList, aSetting); });
  connect(lRemove, &QPushButton::clicked, this, [this, lList, aSetting] { RemoveUserFiles(lList, aSetting); });
  return lBox;
}

namespace {

QStringList ListEntries(const QListWidget *aList)
{
  QStringList l;
  for (int i = 0; i < aList->count(); ++i)
    l << aList->item(i)->text();
  return l;
}

} // namespace

void TFormFilesAdvanced::AddUserFiles(QListWidget *aList, QString S::*aSetting)
{
  // The first list entry serves as the hint for the start folder; value(0) yields an empty string
  // for an empty list. A cancelled dialog returns no files, and the setting is then rewritten from
  // the unchanged list.
  const QStringList lFiles = QFileDialog::getOpenFileNames(this, QStringLiteral("Select user file"),
                                                           DialogStartFolder({ListEntries(aList).value(0)}));
  QStringList lRefused;
  for (const QString &f : lFiles)
    if (UserFileStorable(f))
      aList->addItem(f);
    else
      lRefused << f;
  Settings.*aSetting = JoinUserFiles(ListEntries(aList));
  if (!lRefused.isEmpty())
    KelnoDialog(QStringLiteral("These files cannot be added, because their names contain a double quote:\n")
                    + lRefused.join(QLatin1Char('\n')),
                mtError, MsgDlgButtons({mbOK}));
}

// Deleting a QListWidgetItem also takes it out of its list. selectedItems() returns a separate
// list of pointers, so the deletion does not disturb the iteration; the setting is then rebuilt
// from what remains.
void TFormFilesAdvanced::RemoveUserFiles(QListWidget *aList, QString S::*aSetting)
{
  if (!aList->selectedItems().isEmpty()
      && KelnoDialog(QStringLiteral("Remove selected files from list?"), mtWarning, MsgDlgButtons({mbOK, mbCancel}))
             == mrOk)
    qDeleteAll(aList->selectedItems());
  Settings.*aSetting = JoinUserFiles(ListEntries(aList));
}

// ---- filling and enabling

void TFormFilesAdvanced::FillControls()
{
  const TKelnoSettings &s = Settings;
  for (size_t i = 0; i < FileNameRows().size(); ++i)
    FileNameEdits[i]->setText(s.*FileNameRows()[i].Setting);
  CBIndexFileExtension->setCurrentText(s.IndexFileNameExtension);
  CBImagePageFileExtension->setCurrentText(s.ImagePageFileNameExtension);
  (s.ImagePageFileNameType == ipfImage ? RBImagePageImageFileName : RBImagePageUserDefined)->setChecked(true);
  for (size_t i = 0; i < FolderRows().size(); ++i) {
    const TFolderRow &r = FolderRows()[i];
    // A type out of range, or a user-defined one in a group without that button, checks no button
    // here, and the stored value is left alone.
    const int lType = s.*r.Type;
    if (lType >= flTargetFolder && lType <= flUserDefined && Folders[i].Buttons[lType])
      Folders[i].Buttons[lType]->setChecked(true);
    Folders[i].Edit->setText(s.*r.Location);
  }
  EditStyleSheetsLocation->setText(s.StyleSheetsLocation);
  // addItems() appends, so filling a second time without clearing would list the files twice.
  ListIndexPageFiles->clear();
  ListIndexPageFiles->addItems(SplitUserFiles(s.UserFilesIndexPage));
  ListImagePagesFiles->clear();
  ListImagePagesFiles->addItems(SplitUserFiles(s.UserFilesImagePages));
  SetEnabling();
  if (s.StyleSheetsLocationType >= sslEmbedded && s.StyleSheetsLocationType <= sslNone)
    RBStyleSheets[s.StyleSheetsLocationType]->setChecked(true);
  else // reported, and the rest of the window still works
    RunGuarded([] { InternalError(QStringLiteral("Unknown stylesheet location type in FormFileLocations.SetGUI")); });
}

// Reads Settings, not the controls, so a new type must be stored before this is called. With
// ipfImage the label and edit of the image page name are disabled; any other value enables them.
void TFormFilesAdvanced::SetEnabling()
{
  const TKelnoSettings &s = Settings;
  for (size_t i = 0; i < FolderRows().size(); ++i)
    Folders[i].Edit->setEnabled(FolderEditEnabled(s.*FolderRows()[i].Type));
  EditStyleSheetsLocation->setEnabled(StyleSheetEditEnabled(s.StyleSheetsLocationType));
  const bool lUserDefinedNames = s.ImagePageFileNameType != ipfImage;
  LabelImagePageFileName->setEnabled(lUserDefinedNames);
  EditImagePageFileName->setEnabled(lUserDefinedNames);
}
