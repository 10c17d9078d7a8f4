/*
 * Edits one setting, the right-click text, and stores it at every change, so there is no pending
 * text to confirm.
 */
#include "designer/FrmPageProtectionOptions.h"

#include "core/Globals.h"
#include "designer/OptionWindows.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

TFormPageProtectionOptions *FormPageProtectionOptions = nullptr;

TFormPageProtectionOptions::TFormPageProtectionOptions(QWidget *aOpener)
    : TOptionWindow(aOpener, QStringLiteral("Page Protection Options"), 0)
{
  setObjectName(QStringLiteral("FormPageProtectionOptions"));
  SetApplicationOwned();
  auto *lLayout = new QVBoxLayout(this);
  auto *lGroup = new QGroupBox(QStringLiteral("Right click options"), this);
  auto *lForm = new QFormLayout(lGroup);
  EditRightClickText = new QLineEdit(lGroup);
  // Room for about 45 average characters in the edit's own font, so the width follows the font and
  // not a fixed number of pixels.
  EditRightClickText->setMinimumWidth(EditRightClickText->fontMetrics().averageCharWidth() * 45);
  lForm->addRow(QStringLiteral("Right click text:"), EditRightClickText);
  // There is no fSettingGUI check, so FillControls triggers this too when it changes the text; the
  // value then goes back to the setting it was read from.
  connect(EditRightClickText, &QLineEdit::textChanged, this,
          [](const QString &aText) { Settings.RightClickText = aText; });
  lLayout->addWidget(lGroup);
  KeepCaptionWhole(lGroup);
  lLayout->addLayout(CreateCloseButtonRow());
}

void TFormPageProtectionOptions::FillControls()
{
  EditRightClickText->setText(Settings.RightClickText);
}

TFormPageProtectionOptions *ShowFormPageProtectionOptions()
{
  return OpenOptionWindow<TFormPageProtectionOptions, FormPageProtectionOptions>(nullptr);
}
