/*
 * Lists the IPTC templates of one folder and moves data between those files and the fields of the
 * IPTC window that owns it. The list holds bare names, and the file of a row is worked out from
 * its text when needed. Loading and saving both first have the IPTC window write its fields to its
 * data; loading then merges the template into that data and refills the fields. Three check boxes
 * steer the merge, and clicking another row sets them from that template.
 */
#include "explorer/FrmIPTCTemplates.h"

#include "core/FormPlace.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/StickForm.h"
#include "core/twshared/TwCloseOnEscapeUI.h"
#include "core/twshared/TwSizeGripPanel.h"
#include "explorer/FrmIPTC.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

QPointer<TFormIPTCTemplates> FormIPTCTemplates;

namespace {

TFormPlace TemplatesPlace()
{
  return TFormPlace{&FormSettings.ImageIPTCTemplatesLeft, &FormSettings.ImageIPTCTemplatesTop,
                    &FormSettings.ImageIPTCTemplatesWidth, &FormSettings.ImageIPTCTemplatesHeight, 0};
}

} // namespace

TFormIPTCTemplates::TFormIPTCTemplates(TFormIPTC *aIPTCWindow)
    : QWidget(aIPTCWindow, Qt::Window), fIPTCWindow(aIPTCWindow), fIPTCTemplatesPath(IPTCTemplatesPath())
{
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("FormIPTCTemplates"));
  setWindowTitle(QStringLiteral("IPTC Templates"));
  setMinimumSize(300, 200);
  auto *lLayout = new QGridLayout(this);
  lLayout->addWidget(new QLabel(QStringLiteral("Select a template"), this), 0, 0);
  ListBoxTemplates = new QListWidget(this);
  ListBoxTemplates->setObjectName(QStringLiteral("ListBoxTemplates"));
  lLayout->addWidget(ListBoxTemplates, 1, 0);
  auto *lButtons = new QVBoxLayout;
  const struct {
    const char *Caption, *Hint;
    QPushButton **Button;
    void (TFormIPTCTemplates::*Run)();
  } kButtons[] = {
      {"Load", "Load IPTC information from a template", &ButtonLoad, &TFormIPTCTemplates::LoadCurrentTemplate},
      {"Save", "Save IPTC information as a template", &ButtonSave, &TFormIPTCTemplates::SaveTemplate},
      {"Delete", "Delete IPTC template", &ButtonDelete, &TFormIPTCTemplates::DeleteTemplate},
  };
  for (const auto &b : kButtons) {
    auto *lButton = *b.Button = new QPushButton(QLatin1String(b.Caption), this);
    lButton->setToolTip(QLatin1String(b.Hint));
    lButton->setAutoDefault(false);
    // Copied out because b refers to a table that is gone once the constructor returns, long
    // before a click.
    const auto lRun = b.Run;
    connect(lButton, &QPushButton::clicked, this, [this, lRun] { RunGuarded([&] { (this->*lRun)(); }); });
    lButtons->addWidget(lButton);
  }
  lButtons->addStretch(1);
  lLayout->addLayout(lButtons, 1, 1);

  auto *lGroup = new QGroupBox(QStringLiteral("Load options"), this);
  auto *lGroupLayout = new QVBoxLayout(lGroup);
  const struct {
    const char *Caption, *Name;
    QCheckBox **Box;
  } kBoxes[] = {{"Clear current IPTC info", "CBClearCurrentIPTCInfo", &CBClearCurrentIPTCInfo},
                {"Add keywords instead of replace", "CBAddKeywords", &CBAddKeywords},
                {"Add sup. categories instead of replace", "CBAddCategories", &CBAddCategories}};
  for (const auto &b : kBoxes) {
    *b.Box = new QCheckBox(QLatin1String(b.Caption), lGroup);
    (*b.Box)->setObjectName(QLatin1String(b.Name));
    (*b.Box)->setChecked(true);
    lGroupLayout->addWidget(*b.Box);
  }
  lLayout->addWidget(lGroup, 2, 0, 1, 2);
  // clicked comes from the user, not from setChecked, so code that changes this box has to call
  // ClearClicked itself, as SetClearBox does.
  connect(CBClearCurrentIPTCInfo, &QCheckBox::clicked, this, [this] { ClearClicked(); });

  auto *lBottom = new TSizeGripPanel(this);
  auto *lBottomLayout = new QHBoxLayout(lBottom);
  const int lGrip = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  lBottomLayout->setContentsMargins(0, 0, lGrip, lGrip / 2);
  lBottomLayout->addStretch(1);
  ButtonClose = new QPushButton(QStringLiteral("&Close"), lBottom);
  ButtonClose->setToolTip(QStringLiteral("Close IPTC templates window"));
  ButtonClose->setDefault(true);
  connect(ButtonClose, &QPushButton::clicked, this, &QWidget::close);
  lBottomLayout->addWidget(ButtonClose);
  lLayout->addWidget(lBottom, 3, 0, 1, 2);
  CloseOnEscape(this);
  lLayout->setRowStretch(1, 1);

  // The first click of a double click arrives here, so when the row is new its options are in the
  // boxes before LoadCurrentTemplate reads them.
  connect(ListBoxTemplates, &QListWidget::itemClicked, this, [this] { RunGuarded([this] { SelectionClicked(); }); });
  connect(ListBoxTemplates, &QListWidget::itemDoubleClicked, this,
          [this] { RunGuarded([this] { LoadCurrentTemplate(); }); });
  AskSaveFileName = [this](const QString &aFolder) {
    QFileDialog lDialog(this, QStringLiteral("Save IPTC template"), aFolder, QStringLiteral("IPTC Templates (*.xml)"));
    lDialog.setAcceptMode(QFileDialog::AcceptSave);
    lDialog.setDefaultSuffix(QStringLiteral("xml"));
    lDialog.selectFile(QStringLiteral("Unnamed"));
    return lDialog.exec() == QDialog::Accepted ? lDialog.selectedFiles().value(0) : QString();
  };
  SetStickFormWindow(swFormIPTCTemplates, this);
  InstallStickForm(this);
  FormIPTCTemplates = this;
}

TFormIPTCTemplates::~TFormIPTCTemplates()
{
  if (FormIPTCTemplates == this)
    FormIPTCTemplates = nullptr;
}

void TFormIPTCTemplates::showEvent(QShowEvent *aEvent)
{
  QWidget::showEvent(aEvent);
  if (fFormShown)
    return;
  fFormShown = true;
  RestoreFormPlace(this, TemplatesPlace());
  LoadPresetsList();
  // Selecting by code sends no itemClicked, so fSelectedIndex stays -1 and the boxes keep their
  // defaults. A first click on row 0 therefore still loads its options.
  if (ListBoxTemplates->count() > 0)
    ListBoxTemplates->setCurrentRow(0);
  EnableGUI();
}

void TFormIPTCTemplates::hideEvent(QHideEvent *aEvent)
{
  // Closing hides the window before deleting it, so the place is stored on that path too.
  if (fFormShown)
    StoreFormPlace(this, TemplatesPlace());
  QWidget::hideEvent(aEvent);
}

// ---- the list

void TFormIPTCTemplates::LoadPresetsList()
{
  ListBoxTemplates->clear();
  ListBoxTemplates->addItems(IPTCTemplateNames(fIPTCTemplatesPath));
}

QString TFormIPTCTemplates::GetPresetFileName() const
{
  const QListWidgetItem *lItem = ListBoxTemplates->currentItem();
  // An item can be current without being selected, for example after Ctrl+click on it; that counts
  // as no choice.
  if (!lItem || !lItem->isSelected() || lItem->text().isEmpty())
    return QString();
  return IPTCTemplateFileName(fIPTCTemplatesPath, lItem->text());
}

void TFormIPTCTemplates::SelectionClicked()
{
  // Another click on the same row keeps the changes the user made to the boxes since its options
  // were loaded.
  if (ListBoxTemplates->currentRow() != fSelectedIndex)
    LoadCurrentTemplateOptions();
}

// ---- options

void TFormIPTCTemplates::EnableGUI()
{
  // With the current info cleared there is nothing to add to, so the two Add boxes are disabled.
  const bool lAdd = !CBClearCurrentIPTCInfo->isChecked();
  CBAddKeywords->setEnabled(lAdd);
  CBAddCategories->setEnabled(lAdd);
}

void TFormIPTCTemplates::ClearClicked()
{
  if (CBClearCurrentIPTCInfo->isChecked()) {
    CBAddKeywords->setChecked(false);
    CBAddCategories->setChecked(false);
  }
  EnableGUI();
}

void TFormIPTCTemplates::SetClearBox(bool aChecked)
{
  if (CBClearCurrentIPTCInfo->isChecked() == aChecked)
    return;
  CBClearCurrentIPTCInfo->setChecked(aChecked);
  ClearClicked();
}

TIPTCLoadOptions TFormIPTCTemplates::GetOptionsFromGUI() const
{
  // Three bools in a row: clear, keywords, categories. A swapped pair would still compile.
  return IPTCLoadOptionsOf(
      {CBClearCurrentIPTCInfo->isChecked(), CBAddKeywords->isChecked(), CBAddCategories->isChecked()});
}

void TFormIPTCTemplates::OptionsGUIToList()
{
  fOptions = IPTCOptionsToList(
      {CBClearCurrentIPTCInfo->isChecked(), CBAddKeywords->isChecked(), CBAddCategories->isChecked()});
}

void TFormIPTCTemplates::SetOptionsGUI()
{
  const TIPTCTemplateOptions o = IPTCOptionsFromList(fOptions);
  // The clear box goes first, because switching it on unchecks both Add boxes. Set last, it would
  // wipe an AddKeywords of true just taken from the template.
  SetClearBox(o.ClearCurrent);
  CBAddKeywords->setChecked(o.AddKeywords);
  CBAddCategories->setChecked(o.AddSupCategories);
}

void TFormIPTCTemplates::LoadCurrentTemplateOptions()
{
  fSelectedIndex = ListBoxTemplates->currentRow();
  const QString lFile = GetPresetFileName();
  if (lFile.isEmpty() || !QFileInfo::exists(lFile))
    return;
  OptionsGUIToList();
  if (!ReadIPTCTemplateOptions(ReadIPTCTemplateText(lFile), fOptions))
    return;
  SetOptionsGUI();
}

// ---- load, save, delete

void TFormIPTCTemplates::LoadCurrentTemplate()
{
  const QString lFile = GetPresetFileName();
  if (lFile.isEmpty() || !QFileInfo::exists(lFile))
    return;
  // Edits that are still only in the fields must reach IPTCData before the merge, or the refill
  // below would overwrite them.
  fIPTCWindow->WriteGUIToIPTC();
  const TIPTCLoadOptions lOptions = GetOptionsFromGUI();
  QStringList lNotes;
  try {
    // An EKelnoException ends the load with a message and without refilling the fields; other
    // exceptions go on to the caller.
    lNotes = ApplyIPTCTemplate(fIPTCWindow->IPTCData, ReadIPTCTemplateText(lFile), lOptions);
  } catch (const EKelnoException &e) {
    KelnoDialog(e.Message(), mtError, MsgDlgButtons({mbOK}));
    return;
  }
  fIPTCWindow->LoadIPTCToGUI(lOptions, true);
  if (!lNotes.isEmpty())
    KelnoDialog(QStringLiteral("The IPTC template \"%1\" holds what a picture's IPTC data cannot take:\n\n%2")
                    .arg(QFileInfo(lFile).completeBaseName(), lNotes.join(QLatin1Char('\n'))),
                mtWarning, MsgDlgButtons({mbOK}));
}

void TFormIPTCTemplates::SaveTemplate()
{
  fIPTCWindow->WriteGUIToIPTC();
  QDir().mkpath(fIPTCTemplatesPath);
  const QString lFile = AskSaveFileName(fIPTCTemplatesPath);
  if (lFile.isEmpty())
    return;
  // absolutePath ends without a slash and the comparison is by plain text, so fIPTCTemplatesPath
  // has to end in one: /t/iptc/a.xml gives /t/iptc/.
  const QString lFolder = QFileInfo(lFile).absolutePath() + QLatin1Char('/');
  const bool lInFolder = lFolder == fIPTCTemplatesPath;
  if (!lInFolder
      && KelnoDialog(QStringLiteral("You have to save the IPTC template in the IPTC folder otherwise the IPTC "
                                    "templates window will not show it. Proceed?"),
                     mtWarning, MsgDlgButtons({mbYes, mbNo}))
             != mrYes)
    return;
  SaveIPTCTemplate(lFile, fIPTCWindow->IPTCData, GetOptionsFromGUI());
  if (!lInFolder)
    return;
  QStringList lNames;
  for (int i = 0; i < ListBoxTemplates->count(); ++i)
    lNames.append(ListBoxTemplates->item(i)->text());
  // A result equal to the count means the name was appended: with three rows, 3 adds a row and 1
  // points at one already listed. completeBaseName drops just the last suffix, so My.set.xml is
  // listed as My.set.
  const int lRow = AddIPTCTemplateName(lNames, QFileInfo(lFile).completeBaseName());
  if (lRow == ListBoxTemplates->count())
    ListBoxTemplates->addItem(lNames.last());
  ListBoxTemplates->setCurrentRow(lRow);
}

void TFormIPTCTemplates::DeleteTemplate()
{
  QListWidgetItem *lItem = ListBoxTemplates->currentItem();
  if (!lItem || !lItem->isSelected())
    return;
  if (KelnoDialog(QStringLiteral("Are you sure you want to delete the \"%1\" preset?").arg(lItem->text()),
                  mtConfirmation, MsgDlgButtons({mbYes, mbNo}))
      != mrYes)
    return;
  const QString lFile = IPTCTemplateFileName(fIPTCTemplatesPath, lItem->text());
  // A file already gone counts as deleted. When removing fails, KelnoException throws and the row
  // stays in the list.
  if (QFileInfo::exists(lFile) && !QFile::remove(lFile))
    KelnoException(QStringLiteral("Unable to delete the IPTC template \"%1\".").arg(lFile));
  delete ListBoxTemplates->takeItem(ListBoxTemplates->row(lItem));
  // Nothing stays selected, so a second press of Delete does not hit the neighbouring template.
  ListBoxTemplates->setCurrentRow(-1);
  ListBoxTemplates->clearSelection();
  // The rows below have moved up: after deleting row 2 the old row 3 is row 2, and with
  // fSelectedIndex still 2 SelectionClicked would ignore a click on it.
  fSelectedIndex = -1;
}
