/*
 * Collects the choices for an export on three wizard pages and passes them to ExportDatabaseData
 * as one TDBExportOptions. The constructor builds the pages, LeaveStep loads the field list for
 * the table chosen on the first page and asks for at least one ticked field on the second, and
 * Finish reads the widgets and runs the export. LeaveStep and Finish both use the connection of
 * DataModule1, which must exist by then.
 */
#include "database/FrmDBExport.h"

#include "core/ExplorerServices.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/twshared/TwWaitCursor.h"
#include "database/DBExport.h"
#include "database/DataModule1.h"
#include "database/FrmDBDelimiters.h"
#include "database/FrmDBWindows.h"
#include "database/sqlcall/SQLiteCall.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr int32_t kDBExportHelp = 12400;
} // namespace

TFormDBExport::TFormDBExport(QWidget *aOwner)
    : TFormDBWizard(aOwner, QStringLiteral("Export Database Data"), kDBExportHelp)
{
  // Step 1
  QVBoxLayout *lPage = AddPage(QStringLiteral("Step 1 of 3: What do you want to export?"));
  AddTableChoice(lPage);
  auto *lOptions = new QGroupBox(QStringLiteral("Database export options"), lPage->parentWidget());
  auto *lGrid = new QGridLayout(lOptions);
  RadioAllData = new QRadioButton(QStringLiteral("Export all data in database"), lOptions);
  RadioFolderData = new QRadioButton(QStringLiteral("Export data from folder:"), lOptions);
  RadioAllData->setChecked(true);
  EditFolder = new QLineEdit(FormImageExplorer ? FormImageExplorer->CurrentFolder().FullName : QString(), lOptions);
  ButtonFolder = new QPushButton(QStringLiteral("..."), lOptions);
  ButtonFolder->setMaximumWidth(32);
  CheckBoxSubfolders = new QCheckBox(QStringLiteral("Include subfolders"), lOptions);
  lGrid->addWidget(RadioAllData, 0, 0, 1, 3);
  lGrid->addWidget(RadioFolderData, 1, 0, 1, 3);
  lGrid->addWidget(EditFolder, 2, 0, 1, 2);
  lGrid->addWidget(ButtonFolder, 2, 2);
  lGrid->addWidget(CheckBoxSubfolders, 3, 0, 1, 3);
  lPage->addWidget(lOptions);
  lPage->addStretch();

  // Step 2
  lPage = AddPage(QStringLiteral("Step 2 of 3: Select fields to export"));
  ListFields = new TDBCheckList(lPage->parentWidget());
  lPage->addWidget(ListFields, 1);
  lPage->addWidget(ListFields->CreateSelectButtons(lPage->parentWidget()));

  // Step 3
  QPushButton *lBrowse =
      AddFilePage(QStringLiteral("Step 3 of 3: Specify export file name"), QStringLiteral("Escape text"));

  setFixedSize(QSize(520, 400));
  // One connection serves both radio buttons: they exclude each other, so a switch either way
  // toggles RadioFolderData.
  connect(RadioFolderData, &QRadioButton::toggled, this, [this] { EnableGUI(); });
  connect(ButtonFolder, &QPushButton::clicked, this, [this] {
    const QString lFolder = QFileDialog::getExistingDirectory(this, QStringLiteral("Select source folder"),
                                                              DialogStartFolder({EditFolder->text()}));
    if (!lFolder.isEmpty())
      EditFolder->setText(lFolder);
  });
  connect(lBrowse, &QPushButton::clicked, this, [this] {
    QString lName = QFileDialog::getSaveFileName(
        this, QString(), DialogStartFolder({EditFileName->text(), QFileInfo(EditFileName->text()).path()}),
        QStringLiteral("Text files (*.txt *.TXT)"));
    // "photos" becomes "photos.txt", while "photos.csv" keeps its own ending. A cancelled dialog
    // returns an empty name, which has to stay empty here or it would turn into ".txt".
    if (!lName.isEmpty() && QFileInfo(lName).suffix().isEmpty())
      lName += QStringLiteral(".txt");
    if (!lName.isEmpty())
      EditFileName->setText(lName);
  });
  // RadioAllData was ticked before the connection above existed, so without this call the folder
  // controls would start out enabled.
  EnableGUI();
}

void TFormDBExport::EnableGUI()
{
  const bool lFolder = RadioFolderData->isChecked();
  EditFolder->setEnabled(lFolder);
  ButtonFolder->setEnabled(lFolder);
  CheckBoxSubfolders->setEnabled(lFolder);
}

void TFormDBExport::LeaveStep(int aStep)
{
  if (aStep == 0) {
    // The list is refilled the first time and whenever the table has changed; otherwise the ticks
    // survive a trip back to the first page. fGridShowsImagesData means something only once
    // fFieldsShowTable is set, as its starting value ddtImages would otherwise pass for a list
    // already loaded.
    if (!fFieldsShowTable || fGridShowsImagesData != Table()) {
      ListFields->SetItems(ExportFieldCaptions(*DataModule1->SQLiteDatabase, Table()), false);
      fGridShowsImagesData = Table();
      fFieldsShowTable = true;
    }
  } else if (aStep == 1 && ListFields->CheckedCaptions().isEmpty()) {
    KelnoException(QStringLiteral("No fields selected."));
  }
}

void TFormDBExport::Finish()
{
  TDBExportOptions o;
  o.Table = Table();
  o.AllData = RadioAllData->isChecked();
  o.Folder = EditFolder->text();
  o.IncludeSubfolders = CheckBoxSubfolders->isChecked();
  o.Fields = ListFields->CheckedCaptions();
  o.FileName = EditFileName->text().trimmed();
  o.Format = Delimiters->Format();
  {
    // The inner block destroys lWait before the message opens. If the export raises, the success
    // message is skipped.
    TWaitCursor lWait;
    ExportDatabaseData(*DataModule1->SQLiteDatabase, o);
  }
  KelnoDialog(QStringLiteral("Database data has been successfully exported to \"%1\".").arg(o.FileName), mtInformation,
              MsgDlgButtons({mbOK}));
}
