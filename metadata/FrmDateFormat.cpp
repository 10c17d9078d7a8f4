/*
 * Shows a dialog for choosing or typing a format, with the current time as its sample. The caller
 * sets DateFormatType and DateFormat before showing it; showEvent then fills the box from a static
 * table of presets. From there each change of the text passes through FormatChanged into
 * DateFormat and on to the example. DateFormat follows the box at once, not at OK, so the dialog's
 * result decides whether the caller may use it.
 */
#include "metadata/FrmDateFormat.h"

#include "core/KelnoHelp.h"
#include "core/twshared/TwDateTime.h"
#include "core/twshared/TwUtils.h"
#include "core/twshared/twdialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shared by the dialog's help context and its Help button, so both lead to the same topic.
constexpr int32_t kDateFormatHelp = 13300;

struct TDateFormatKind {
  const char *Caption;
  const char *Label;
  QStringList Formats;
};

// The enum value is the row index, so rows and enum must keep the same order. The table is static,
// which keeps the returned reference valid after the call.
const TDateFormatKind &Kind(TDateFormatType aType)
{
  // By TDateFormatType.
  static const TDateFormatKind kKinds[] = {
      {"Select Date Format",
       "Date format:",
       {"d-m-yy", "dd-mm-yy", "yyyy-mm-dd", "dd", "mm", "mmm", "mmmm", "yyyy", "dddd d MMMM yyyy", "d-mmm-yy",
        "d mmmm yyyy", "d mmm yy", "yyyymmdd", "'Week' ww iiii - 'Day of week' e"}},
      {"Select Time Format",
       "Time format:",
       {"H-nn", "H-nn-ss", "H'h' nn'm' ss's'", "HH-nn", "HH-nn-ss", "h-nn am/pm", "h-nn-ss am/pm", "hh-nn-ss am/pm",
        "H 'hours' nn 'minutes' ss 'seconds'", "H", "nn", "ss"}},
      {"Select Date/Time Format",
       "Date/Time format:",
       {"d-m-yy", "dd-mm-yy", "yyyy-mm-dd", "d mmmm yyyy", "d-m-yy H-mm", "dd-mm-yy HH-nn-ss", "dd", "mm", "mmm",
        "mmmm", "yyyy", "yyyymmddHHnnss", "dd mmmm yyyy - HH'h' nn'm' ss's'", "'Week' ww iiii - 'Day of week' e"}},
  };
  // A value outside the enum's range falls back to the date row instead of indexing past the
  // table.
  return aType >= dftDate && aType <= dftDateTime ? kKinds[aType] : kKinds[dftDate];
}

} // namespace

TFormDateFormat::TFormDateFormat(QWidget *aParent) : QDialog(aParent)
{
  setObjectName(QStringLiteral("FormDateFormat"));
  LabelFormat = new QLabel(this);
  ComboBoxFormat = new QComboBox(this);
  ComboBoxFormat->setEditable(true);
  // Pressing Enter on a typed format must not add it to the presets.
  ComboBoxFormat->setInsertPolicy(QComboBox::NoInsert);
  ComboBoxFormat->setMaxVisibleItems(14);
  ComboBoxFormat->setMinimumWidth(260);
  LabelExample = new QLabel(QStringLiteral("Example:"), this);
  EditExample = new QLineEdit(this);
  EditExample->setReadOnly(true);
  auto *lButtons = new QDialogButtonBox(this);
  ButtonOK = lButtons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ButtonCancel = lButtons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  ButtonHelp = lButtons->addButton(QStringLiteral("Help..."), QDialogButtonBox::HelpRole);
  ButtonOK->setDefault(true);

  auto *lFields = new QGridLayout;
  lFields->addWidget(LabelFormat, 0, 0);
  lFields->addWidget(ComboBoxFormat, 0, 1);
  lFields->addWidget(LabelExample, 1, 0);
  lFields->addWidget(EditExample, 1, 1);
  lFields->setColumnStretch(1, 1);
  auto *lLayout = new QVBoxLayout(this);
  lLayout->addLayout(lFields);
  lLayout->addStretch();
  lLayout->addWidget(lButtons);

  // This signal covers both picking a preset and typing, so one handler is enough.
  connect(ComboBoxFormat, &QComboBox::currentTextChanged, this, &TFormDateFormat::FormatChanged);
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ButtonHelp, &QPushButton::clicked, this, &TFormDateFormat::ButtonHelpClick);
  SetHelpContext(this, kDateFormatHelp);
}

QStringList TFormDateFormat::PresetFormats(TDateFormatType aType)
{
  return Kind(aType).Formats;
}

void TFormDateFormat::showEvent(QShowEvent *aEvent)
{
  // Read at each showing rather than in the constructor, since callers set the public fields after
  // construction.
  const TDateFormatKind &lKind = Kind(DateFormatType);
  setWindowTitle(QString::fromLatin1(lKind.Caption));
  LabelFormat->setText(QString::fromLatin1(lKind.Label));
  // Clearing and filling the box changes its text. Without the flag, FormatChanged would overwrite
  // DateFormat with an empty text or the first preset before it is shown.
  fSettingGUI = true;
  ComboBoxFormat->clear();
  ComboBoxFormat->addItems(PresetFormats(DateFormatType));
  // Comes after the filling, which selects the first preset. A format that is not among the
  // presets is shown as well.
  ComboBoxFormat->setEditText(DateFormat);
  fSettingGUI = false;
  // Called directly because the flag kept FormatChanged from refreshing the example.
  ShowExample();
  QDialog::showEvent(aEvent);
}

void TFormDateFormat::FormatChanged(const QString &aFormat)
{
  if (fSettingGUI)
    return;
  DateFormat = aFormat;
  ShowExample();
}

void TFormDateFormat::ShowExample()
{
  // The time is taken anew at each change of the format; the example does not tick in between.
  EditExample->setText(FormatDateTime(DateFormat, DateTimeToDouble(QDateTime::currentDateTime())));
}

void TFormDateFormat::ButtonHelpClick()
{
  ShowKelnoHelp(kDateFormatHelp);
}
