/*
 * Lets the user choose between no templates, two single page templates and a named template set,
 * and manages the files behind them. The radio buttons lead to KindClicked, which stores the kind
 * in Settings and shows the matching page of the stack. The simple page is built twice from the
 * kPages table, and its handlers write through the member pointers found there. The advanced page
 * works on Settings.TemplateName, which a click in the list sets and the set buttons then use.
 * Button actions run inside RunGuarded, and FillControls loads everything from Settings.
 */
#include "designer/FrmTemplates.h"

#include "core/DesignerServices.h"
#include "core/DesktopHandOff.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/twshared/TwFileUtils.h"
#include "designer/FrmEnvironmentOptions.h"
#include "designer/TemplateSets.h"
#include "generator/Templates.h"
#include "platform/ProcessRunner.h"
#include "platform/TextEditorOpen.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

TFormTemplates *FormTemplates = nullptr;

namespace {

using S = TKelnoSettings;

constexpr int32_t kTemplatesHelp = 6000;
const char kTemplateFilter[] = "Kelno templates (*.html *.htm *.php *.asp);;All files (*)";

// The two page templates of the simple kind.
struct TPageRow {
  const char *Group;
  const char *Use;
  const char *Label;
  bool S::*UseSetting;
  QString S::*FileSetting;
  const char *Original; // in the program's templates
  const char *SaveTitle;
  const char *Proposed;
};
// The row number is also the index into the control arrays and the aPage argument: 0 is the index
// page, 1 the image page.
const TPageRow kPages[2] = {
    {"Index page template", "Use index page template", "Index page template:", &S::UseIndexTemplate,
     &S::TemplateIndexFileName, "indexpage.html", "Save index page template", "index_page_template"},
    {"Image page template", "Use image page template", "Image page template:", &S::UseImageTemplate,
     &S::TemplateImageFileName, "imagepage.html", "Save image page template", "image_page_template"},
};

// Turns auto-default off, since in a QDialog an auto-default button can be pressed by Enter while
// the user is typing in an edit.
QPushButton *Button(const QString &aCaption, QWidget *aParent)
{
  auto *b = new QPushButton(aCaption, aParent);
  b->setAutoDefault(false);
  return b;
}

void UpdateDesignerStatusBar()
{
  if (FormKelnoMain)
    FormKelnoMain->UpdateStatusBar();
}

// The folder of the edit's file when it exists, else the last one used.
QString TemplateStartFolder(const QString &aFileName)
{
  // Only the folder has to exist, not the file: for "/data/web/page.html" the dialog starts in
  // "/data/web" even when page.html is gone.
  const QString lFolder = QFileInfo(aFileName).absolutePath();
  if (!aFileName.isEmpty() && QFileInfo(lFolder).isDir())
    return lFolder;
  return DialogStartFolder({Settings.LastTemplatesFolder});
}

// Returns false when the editor could not be started. A configured editor must be an existing
// executable file; the document goes to it as a single argument, so spaces in its path need no
// quoting.
bool StartEditor(const QString &aFullFileName)
{
  if (Settings.HTMLEditorType == hetWindowsDefault)
    return OpenWithDefaultTextEditor(aFullFileName);
  const QFileInfo lEditor(Settings.HTMLEditorFileName);
  return lEditor.isFile() && lEditor.isExecutable()
         && StartProgramDetached(lEditor.absoluteFilePath(), {aFullFileName});
}

} // namespace

void EditHTMLFile(const QString &aFullFileName, QWidget *aOwner)
{
  if (!QFileInfo(aFullFileName).isFile())
    KelnoException(QStringLiteral("Cannot edit HTML file. File ") + aFullFileName + QStringLiteral(" does not exist."));
  if (StartEditor(aFullFileName))
    return;
  KelnoDialog(QStringLiteral("Specified editor \"%1\" does not exist. Specify a valid editor in the Zed Ired Ozizize "
                             "Options window.")
                  .arg(Settings.HTMLEditorFileName),
              mtError, MsgDlgButtons({mbOK}));
  // StartEditor reads the settings afresh on the second try, so an editor changed in the meantime
  // is the one used. The result of that try is not reported.
  ShowEnvironmentOptions(aOwner, &TFormEnvironmentOptions::TabBrowsers);
  StartEditor(aFullFileName);
}

TFormTemplates::TFormTemplates(QWidget *aOpener)
    : TOptionWindow(aOpener, QStringLiteral("HTML Templates"), kTemplatesHelp)
{
  setObjectName(QStringLiteral("FormTemplates"));
  auto *lLayout = new QVBoxLayout(this);
  auto *lKinds = new QGroupBox(QStringLiteral("Select template type"), this);
  auto *lKindsLayout = new QHBoxLayout(lKinds);
  RBSimple = new QRadioButton(QStringLiteral("Simple"), lKinds);
  RBAdvanced = new QRadioButton(QStringLiteral("Advanced"), lKinds);
  RBNone = new QRadioButton(QStringLiteral("None"), lKinds);
  for (auto [lButton, lType] :
       {std::pair{RBSimple, attSimple}, std::pair{RBAdvanced, attAdvanced}, std::pair{RBNone, attNone}}) {
    lKindsLayout->addWidget(lButton);
    // Changing the kind toggles two buttons, the old one off and the new one on; only the one
    // going on counts. The init capture gives each handler its own copy of the type, as the loop's
    // binding ends with the iteration.
    connect(lButton, &QRadioButton::toggled, this, [this, lType = lType](bool aOn) {
      if (aOn && !fSettingGUI)
        RunGuarded([&] { KindClicked(lType); });
    });
  }
  lKindsLayout->addStretch(1);
  lLayout->addWidget(lKinds);
  PageControl = new QStackedWidget(this);
  PageControl->addWidget(CreateSimplePage());
  PageControl->addWidget(CreateAdvancedPage());
  lLayout->addWidget(PageControl);
  lLayout->addLayout(CreateButtonRow());
  // "None" hides the pages; the window keeps their width and its caption.
  lKinds->setMinimumWidth(PageControl->sizeHint().width());
}

QWidget *TFormTemplates::CreateSimplePage()
{
  TabSimple = new QWidget(this);
  auto *lLayout = new QVBoxLayout(TabSimple);
  lLayout->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 2; ++i) {
    // Refers to the static table, not to a local copy, so the handlers below may capture r by
    // reference and use it long after this method has returned.
    const TPageRow &r = kPages[i];
    auto *lGroup = new QGroupBox(QLatin1String(r.Group), TabSimple);
    auto *lGrid = new QGridLayout(lGroup);
    CBUseTemplate[i] = new QCheckBox(QLatin1String(r.Use), lGroup);
    LabelTemplate[i] = new QLabel(QLatin1String(r.Label), lGroup);
    EditTemplate[i] = new QLineEdit(lGroup);
    EditTemplate[i]->setMinimumWidth(300);
    ButtonBrowse[i] = Button(QStringLiteral("..."), lGroup);
    ButtonCreate[i] = Button(QStringLiteral("Create..."), lGroup);
    ButtonEdit[i] = Button(QStringLiteral("Edit..."), lGroup);
    lGrid->addWidget(CBUseTemplate[i], 0, 0, 1, 4);
    lGrid->addWidget(LabelTemplate[i], 1, 0, 1, 4);
    lGrid->addWidget(EditTemplate[i], 2, 0);
    lGrid->addWidget(ButtonBrowse[i], 2, 1);
    lGrid->addWidget(ButtonCreate[i], 2, 2);
    lGrid->addWidget(ButtonEdit[i], 2, 3);
    lGrid->setColumnStretch(0, 1);
    lLayout->addWidget(lGroup);
    connect(CBUseTemplate[i], &QCheckBox::toggled, this, [this, &r](bool aOn) {
      if (fSettingGUI)
        return;
      Settings.*r.UseSetting = aOn;
      EnableSimpleTemplatesGUI();
    });
    // This is the one place where the file name is stored. BrowseTemplate and ButtonCreateClick
    // rely on it: they only set the edit's text.
    connect(EditTemplate[i], &QLineEdit::textChanged, this, [this, &r](const QString &aText) {
      if (!fSettingGUI)
        Settings.*r.FileSetting = aText;
    });
    connect(ButtonBrowse[i], &QPushButton::clicked, this, [this, i] { RunGuarded([&] { BrowseTemplate(i); }); });
    connect(ButtonCreate[i], &QPushButton::clicked, this, [this, i] { RunGuarded([&] { ButtonCreateClick(i); }); });
    connect(ButtonEdit[i], &QPushButton::clicked, this,
            [this, i] { RunGuarded([&] { EditHTMLFile(EditTemplate[i]->text(), this); }); });
  }
  return TabSimple;
}

QWidget *TFormTemplates::CreateAdvancedPage()
{
  TabAdvanced = new QWidget(this);
  auto *lLayout = new QVBoxLayout(TabAdvanced);
  lLayout->setContentsMargins(0, 0, 0, 0);
  auto *lGroup = new QGroupBox(QStringLiteral("Advanced templates"), TabAdvanced);
  auto *lGrid = new QGridLayout(lGroup);
  ListTemplateSets = new QListWidget(lGroup);
  ButtonSetEdit = Button(QStringLiteral("Edit..."), lGroup);
  ButtonSetDelete = Button(QStringLiteral("Delete..."), lGroup);
  ButtonSetNew = Button(QStringLiteral("New..."), lGroup);
  ButtonSetRename = Button(QStringLiteral("Rename..."), lGroup);
  lGrid->addWidget(new QLabel(QStringLiteral("Select template set:"), lGroup), 0, 0);
  // The list spans rows 1 to 5 while the four buttons take rows 1 to 4 beside it; the stretch on
  // row 5 takes up the spare height, which keeps the buttons together at the top.
  lGrid->addWidget(ListTemplateSets, 1, 0, 5, 1);
  int lRow = 1;
  for (QPushButton *b : {ButtonSetEdit, ButtonSetDelete, ButtonSetNew, ButtonSetRename})
    lGrid->addWidget(b, lRow++, 1);
  lGrid->setRowStretch(5, 1);
  LabelNoSetChosen =
      new QLabel(QStringLiteral("No template set chosen: the pages are made with the default templates."), lGroup);
  LabelNoSetChosen->setWordWrap(true);
  lGrid->addWidget(LabelNoSetChosen, 6, 0, 1, 2);
  lLayout->addWidget(lGroup);
  // Reacts to itemClicked rather than to a change of the current item, so the selection made by
  // LoadTemplates does not write to Settings. The name is stored first because the calls after it
  // read it from there.
  connect(ListTemplateSets, &QListWidget::itemClicked, this, [this](QListWidgetItem *aItem) {
    if (!aItem)
      return;
    Settings.TemplateName = aItem->text();
    EnableAdvancedButtons();
    ShowNoSetChosen();
    UpdateDesignerStatusBar();
  });
  connect(ButtonSetEdit, &QPushButton::clicked, this, [this] { RunGuarded([this] { ButtonEditSetClick(); }); });
  connect(ButtonSetDelete, &QPushButton::clicked, this, [this] { RunGuarded([this] { ButtonDeleteClick(); }); });
  connect(ButtonSetNew, &QPushButton::clicked, this, [this] { RunGuarded([this] { ButtonNewClick(); }); });
  connect(ButtonSetRename, &QPushButton::clicked, this, [this] { RunGuarded([this] { ButtonRenameClick(); }); });
  return TabAdvanced;
}

void TFormTemplates::FillControls()
{
  const S &s = Settings;
  for (int i = 0; i < 2; ++i) {
    CBUseTemplate[i]->setChecked(s.*kPages[i].UseSetting);
    EditTemplate[i]->setText(s.*kPages[i].FileSetting);
  }
  (s.KelnoTemplatesType == attSimple     ? RBSimple
   : s.KelnoTemplatesType == attAdvanced ? RBAdvanced
                                         : RBNone)
      ->setChecked(true);
  LoadTemplates();
  // The enabling is worked out here explicitly because the handlers do nothing while fSettingGUI
  // is set, and a control given the value it already has emits no signal. It has to follow the
  // loop above, since it reads the check boxes.
  EnableSimpleTemplatesGUI();
  EnableAdvancedButtons();
  EnableTemplatesGUI();
}

void TFormTemplates::LoadTemplates()
{
  ListTemplateSets->clear();
  ListTemplateSets->addItems(TemplateSetNames());
  // Clearing the list loses its selection, so it is looked up again by name. A name without a
  // match selects nothing and stays in Settings.
  const QList<QListWidgetItem *> lFound = ListTemplateSets->findItems(Settings.TemplateName, Qt::MatchExactly);
  if (!lFound.isEmpty())
    ListTemplateSets->setCurrentItem(lFound.first());
  ShowNoSetChosen();
}

void TFormTemplates::ShowNoSetChosen()
{
  // A set deleted or renamed outside stays chosen by name; it is gone all the same.
  const bool lChosen = !Settings.TemplateName.isEmpty()
                       && !ListTemplateSets->findItems(Settings.TemplateName, Qt::MatchExactly).isEmpty();
  LabelNoSetChosen->setVisible(!lChosen);
}

void TFormTemplates::EnableSimpleTemplatesGUI()
{
  for (int i = 0; i < 2; ++i) {
    const bool lOn = CBUseTemplate[i]->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(LabelTemplate[i]), static_cast<QWidget *>(EditTemplate[i]),
                       static_cast<QWidget *>(ButtonBrowse[i]), static_cast<QWidget *>(ButtonCreate[i]),
                       static_cast<QWidget *>(ButtonEdit[i])})
      w->setEnabled(lOn);
  }
}

// Looks only at whether a name is stored, not at whether the list still has it; ButtonEditSetClick
// checks for the folder itself.
void TFormTemplates::EnableAdvancedButtons()
{
  const bool lSet = !Settings.TemplateName.isEmpty();
  for (QPushButton *b : {ButtonSetDelete, ButtonSetEdit, ButtonSetRename})
    b->setEnabled(lSet);
}

// For "None" the whole stack is hidden, with the simple page left as the current one.
void TFormTemplates::EnableTemplatesGUI()
{
  const TKelnoTemplatesType t = Settings.KelnoTemplatesType;
  PageControl->setVisible(t == attSimple || t == attAdvanced);
  PageControl->setCurrentWidget(t == attAdvanced ? TabAdvanced : TabSimple);
}

// The radio button has already moved when this runs, so a refusal has to move it back. Example:
// "Simple" is clicked and the question answered with No; checking RBNone calls this method again
// with attNone, which asks nothing, stores attNone and updates the window. The outer call must
// then return, or it would store attSimple over it.
void TFormTemplates::KindClicked(TKelnoTemplatesType aType)
{
  if (aType != attNone && !ConfirmTemplateUse()) {
    RBNone->setChecked(true); // which sets "None" in its turn
    return;
  }
  Settings.KelnoTemplatesType = aType;
  EnableTemplatesGUI();
  UpdateDesignerStatusBar();
}

// Asks until the answer is Yes, then no more for the life of this window object. A No is not
// remembered, so the next click on "Simple" or "Advanced" asks again.
bool TFormTemplates::ConfirmTemplateUse()
{
  if (fUseTemplateQuestionAsked)
    return true;
  if (KelnoDialog(QStringLiteral("Are you sure you want to use templates? Some Kelno features might no longer work "
                                 "with templates."),
                  mtWarning, MsgDlgButtons({mbYes, mbNo}))
      != mrYes)
    return false;
  fUseTemplateQuestionAsked = true;
  return true;
}

void TFormTemplates::BrowseTemplate(int aPage)
{
  QFileDialog lDialog(this, QStringLiteral("Open template"), TemplateStartFolder(EditTemplate[aPage]->text()),
                      QLatin1String(kTemplateFilter));
  lDialog.setFileMode(QFileDialog::ExistingFile);
  lDialog.setDefaultSuffix(QStringLiteral("html"));
  if (lDialog.exec() != QDialog::Accepted || lDialog.selectedFiles().isEmpty())
    return;
  const QString lFile = lDialog.selectedFiles().first();
  EditTemplate[aPage]->setText(lFile);
  // Becomes the start folder the next time an edit is empty or names a folder that does not exist.
  Settings.LastTemplatesFolder = QFileInfo(lFile).absolutePath();
}

void TFormTemplates::ButtonCreateClick(int aPage)
{
  const TPageRow &r = kPages[aPage];
  // Read before the file dialog opens, and from the program's own templates rather than from the
  // file now in the edit, so the new file starts as a copy of the original.
  const QString lText = ReadTemplateFile(QDir(Settings.OriginalTemplatesFolder).filePath(QLatin1String(r.Original)));
  QFileDialog lDialog(this, QLatin1String(r.SaveTitle), TemplateStartFolder(EditTemplate[aPage]->text()),
                      QLatin1String(kTemplateFilter));
  lDialog.setAcceptMode(QFileDialog::AcceptSave);
  lDialog.setDefaultSuffix(QStringLiteral("html"));
  lDialog.selectFile(QLatin1String(r.Proposed));
  if (lDialog.exec() != QDialog::Accepted || lDialog.selectedFiles().isEmpty())
    return;
  const QString lFile = lDialog.selectedFiles().first();
  SaveTextToFile(lFile, lText, true);
  // Done after saving, so the setting is pointed at the new file only once SaveTextToFile has
  // returned.
  EditTemplate[aPage]->setText(lFile);
}

// OK with nothing typed also gives an empty name, so callers cannot tell it from Cancel. They pass
// it on and reload the list only if the set operation returns true.
QString TFormTemplates::AskName(const QString &aTitle, const QString &aPrompt)
{
  bool lOk = false;
  const QString lName = QInputDialog::getText(this, aTitle, aPrompt, QLineEdit::Normal, QString(), &lOk);
  return lOk ? lName : QString();
}

void TFormTemplates::ButtonNewClick()
{
  if (NewTemplateSet(AskName(QStringLiteral("New template set"), QStringLiteral("Specify template set name"))))
    LoadTemplates();
}

void TFormTemplates::ButtonDeleteClick()
{
  // The set named here is the stored one, from the last click in the list or from an earlier
  // session; the same name is passed to DeleteTemplateSet.
  if (KelnoDialog(QStringLiteral("Are you sure you want to delete the ") + Settings.TemplateName
                      + QStringLiteral(" template set?"),
                  mtWarning, MsgDlgButtons({mbYes, mbNo}))
      != mrYes)
    return;
  if (DeleteTemplateSet(Settings.TemplateName))
    LoadTemplates();
}

void TFormTemplates::ButtonRenameClick()
{
  const QString lNew = AskName(QStringLiteral("Rename template set"), QStringLiteral("Specify new template set name"));
  if (RenameTemplateSet(Settings.TemplateName, lNew))
    LoadTemplates();
}

void TFormTemplates::ButtonEditSetClick()
{
  if (Settings.TemplateName.isEmpty())
    return;
  // An empty path means that no set of this name was found, which can happen because the buttons
  // stay enabled for a stored name that is no longer listed.
  const QString lFolder = TemplateSetPath(Settings.TemplateName);
  if (lFolder.isEmpty())
    KelnoException(QStringLiteral("Cannot edit template set. Template set ") + Settings.TemplateName
                   + QStringLiteral(" does not exist."));
  const QString lShown = QDir::cleanPath(lFolder);
  if (KelnoDialog(QStringLiteral("You can edit the template files in the \"%1\" folder. Open this folder in the file "
                                 "manager?")
                      .arg(lShown),
                  mtConfirmation, MsgDlgButtons({mbOK, mbCancel}))
      == mrOk)
    OpenOrReport(lShown, true, QStringLiteral("the template set's folder"), QStringLiteral("file manager"));
}
