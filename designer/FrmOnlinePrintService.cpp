/*
 * Edits how the gallery's order-print link looks and where it leads, writing each change straight
 * into the global Settings with no separate accept step. The constructor builds and connects the
 * controls, and FillControls copies Settings into them. The two lists store a choice only while
 * fSettingGUI is off, so showing a value in them is not taken for a choice by the user.
 */
#include "designer/FrmOnlinePrintService.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "designer/OptionControls.h"
#include "designer/OptionWindows.h"
#include "designer/PageOptionsRules.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormOnlinePrintService *FormOnlinePrintService = nullptr;

TFormOnlinePrintService::TFormOnlinePrintService(QWidget *aOpener)
    : TOptionWindow(aOpener, QStringLiteral("Online Printing Service Options"), 0)
{
  setObjectName(QStringLiteral("FormOnlinePrintService"));
  SetApplicationOwned();
  auto *lLayout = new QVBoxLayout(this);
  auto *lService = new QFormLayout;
  CBPrintService = new QComboBox(this);
  // Rows are turned into services by PrintServiceOfRow and back by PrintServiceRow, so the order
  // here has to agree with both.
  CBPrintService->addItems(
      {QStringLiteral("Shutterfly (United States)"), QStringLiteral("PhotoColor (Germany & Switzerland)")});
  // Connected after the rows are added, because adding the first row selects it and would report a
  // change. Row -1 means that nothing is selected and stands for no service.
  connect(CBPrintService, &QComboBox::currentIndexChanged, this, [this](int aRow) {
    if (!fSettingGUI && aRow >= 0)
      Settings.PrintService = PrintServiceOfRow(aRow);
  });
  lService->addRow(QStringLiteral("Select printing service:"), CBPrintService);
  lLayout->addLayout(lService);

  auto *lLink = new QGroupBox(QStringLiteral("Order print link"), this);
  auto *lLinkForm = new QFormLayout(lLink);
  // The two edits store at every change, also while filled.
  EditLinkText = new QLineEdit(lLink);
  connect(EditLinkText, &QLineEdit::textChanged, this,
          [](const QString &aText) { Settings.PrintServiceLinkText = aText; });
  lLinkForm->addRow(QStringLiteral("Link text:"), EditLinkText);
  // The folder is passed as a function, so ButtonsFolder is read when the function is called and
  // not fixed when the window is built.
  const TPictureField lButton =
      CreatePictureField(lLink, QStringLiteral("Select link button image"), [] { return Settings.ButtonsFolder; });
  EditLinkButton = lButton.Edit;
  ButtonLinkButton = lButton.Button;
  ButtonLinkButton->setToolTip(QStringLiteral("Browse for image"));
  connect(EditLinkButton, &QLineEdit::textChanged, this,
          [](const QString &aText) { Settings.PrintServiceLinkButton = aText; });
  auto *lButtonRow = new QHBoxLayout;
  lButtonRow->addWidget(EditLinkButton, 1);
  lButtonRow->addWidget(ButtonLinkButton);
  lLinkForm->addRow(QStringLiteral("Button:"), lButtonRow);
  CBTarget = new QComboBox(lLink);
  // The row number is cast directly to THTMLTarget below, so these rows must keep the order of
  // that type's values: choosing "New window" stores THTMLTarget(2).
  CBTarget->addItems({QStringLiteral("Current frame"), QStringLiteral("Current window"), QStringLiteral("New window")});
  // Adding the rows has selected the first one. Clearing it keeps a newly built window from
  // showing "Current frame" when the stored target turns out to have no row.
  CBTarget->setCurrentIndex(-1);
  connect(CBTarget, &QComboBox::currentIndexChanged, this, [this](int aRow) {
    if (!fSettingGUI && aRow >= 0)
      Settings.PrintServiceTarget = THTMLTarget(aRow);
  });
  lLinkForm->addRow(QStringLiteral("Open print service webpage in:"), CBTarget);
  lLayout->addWidget(lLink);
  KeepCaptionWhole(lLink);

  auto *lNote = new QLabel(QStringLiteral("To achieve optimal print quality Kelno sends the original images to the "
                                          "printing service. Due to size of the original images uploading the gallery "
                                          "to your webserver may take longer."),
                           this);
  lNote->setWordWrap(true);
  lLayout->addWidget(lNote);
  lLayout->addLayout(CreateCloseButtonRow());
}

void TFormOnlinePrintService::FillControls()
{
  const TKelnoSettings &s = Settings;
  EditLinkText->setText(s.PrintServiceLinkText);
  EditLinkButton->setText(s.PrintServiceLinkButton);
  CBPrintService->setCurrentIndex(PrintServiceRow(s.PrintService));
  // An unknown target is reported; the rest of the window still shows.
  RunGuarded([this, &s] { CBTarget->setCurrentIndex(PrintServiceTargetRow(s.PrintServiceTarget)); });
}

TFormOnlinePrintService *ShowFormOnlinePrintService()
{
  return OpenOptionWindow<TFormOnlinePrintService, FormOnlinePrintService>(nullptr);
}
