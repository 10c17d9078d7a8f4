/*
 * Supplies controls that several option windows share and ties them to stored values. In a colour
 * pair the edit is the master: typed text is stored and shown on the button, while a pick on the
 * button only writes text into the edit and takes the same path from there. Two flags stop false
 * changes, the window's while it fills its controls and the pair's own while the button is
 * recoloured. The combo helpers translate between row positions and values, so all three must be
 * given the same table.
 */
#include "designer/OptionControls.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/twshared/TwColorSpeedButton.h"
#include "core/twshared/TwUtils.h"
#include "designer/OptionWindow.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

// ---- colour edit and button

TTabScroll::TTabScroll(QWidget *aPage)
{
  setWidget(aPage);
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setAutoFillBackground(false); // the tab's own colour shows through
  // Must follow setWidget, which turns background filling on for the page it takes over.
  aPage->setAutoFillBackground(false);
}

QSize TTabScroll::sizeHint() const
{
  // QScrollArea limits its own size hint, so the page's full hint is passed on instead.
  return widget()->sizeHint();
}

namespace {

// Turns typed text to upper case before the edit reports a change, so each
// keystroke is one change.
class TUpperCaseValidator : public QValidator {
public:
  using QValidator::QValidator;
  State validate(QString &aInput, int &) const override
  {
    aInput = aInput.toUpper();
    // Any text is accepted, even one that is no colour; only the letter case is changed.
    return Acceptable;
  }
};

} // namespace

TColorEditPair::TColorEditPair(QWidget *aParent, QString TKelnoSettings::*aSetting, const bool &aSettingGUI,
                               std::function<void()> aChanged)
    : TColorEditPair(
        aParent, [aSetting] { return Settings.*aSetting; },
        [aSetting](const QString &aText) { Settings.*aSetting = aText; }, aSettingGUI, std::move(aChanged))
{
}

TColorEditPair::TColorEditPair(QWidget *aParent, std::function<QString()> aLoad,
                               std::function<void(const QString &)> aStore, const bool &aSettingGUI,
                               std::function<void()> aChanged)
    : QObject(aParent), fLoad(std::move(aLoad)), fStore(std::move(aStore)), fSettingGUI(aSettingGUI),
      fChanged(std::move(aChanged))
{
  Edit = new QLineEdit(aParent);
  Button = new TTWColorSpeedButton(aParent);
  Edit->setValidator(new TUpperCaseValidator(Edit));
  connect(Edit, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { EditChange(); }); });
  Button->OnClick = [this] { Button->SetDroppedDown(true); };
  Button->OnChange = [this] { ButtonChange(); };
}

void TColorEditPair::SetGUI()
{
  Edit->setText(fLoad());
  // Under the window's guard EditChange returns early, so the button has to be coloured here.
  ShowColorOnButton();
}

void TColorEditPair::ShowColorOnButton()
{
  // If SetColor reports a change, ButtonChange sees this flag and leaves the typed text alone.
  TFlagGuard lGuard(fSettingEditColor);
  Button->SetColor(HTMLColorToWinColor(Edit->text(), HTMLItem));
}

void TColorEditPair::EditChange()
{
  if (fSettingGUI)
    return;
  ShowColorOnButton();
  if (fStore)
    fStore(Edit->text());
  // Runs after the store, so the callback already finds the new value.
  if (fChanged)
    fChanged();
}

void TColorEditPair::ButtonChange()
{
  if (fSettingGUI || fSettingEditColor)
    return;
  // Nothing is stored here: the changed text triggers EditChange, which does that.
  Edit->setText(Button->HTMLColor());
}

// ---- picture field

QString DialogFilterToQt(const QString &aFilter)
{
  const QStringList lParts = aFilter.split(QLatin1Char('|'));
  QStringList lFilters;
  // "Web|*.gif;*.png|All|*.*" becomes "Web (*.gif *.png);;All (*.*)". A last text without patterns
  // is dropped.
  for (int i = 0; i + 1 < lParts.size(); i += 2)
    lFilters << lParts[i] + QStringLiteral(" (") + QString(lParts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '))
                    + QLatin1Char(')');
  return lFilters.join(QStringLiteral(";;"));
}

TPictureField CreatePictureField(QWidget *aParent, const QString &aDialogTitle, std::function<QString()> aDefaultFolder)
{
  TPictureField f;
  f.Edit = new QLineEdit(aParent);
  f.Button = new QPushButton(QStringLiteral("..."), aParent);
  f.Button->setAutoDefault(false);
  f.Button->setFixedWidth(32);
  QLineEdit *lEdit = f.Edit;
  // The edit's pointer is captured by value because f is gone when the button is clicked.
  QObject::connect(f.Button, &QPushButton::clicked, aParent, [aParent, lEdit, aDialogTitle, aDefaultFolder] {
    const QString lFolder = DialogStartFolder({lEdit->text(), aDefaultFolder ? aDefaultFolder() : QString()});
    const QString lFile =
        QFileDialog::getOpenFileName(aParent, aDialogTitle, lFolder, DialogFilterToQt(GetInternetImagesDialogFilter()));
    // Cancelling gives an empty name, and the edit then keeps its text.
    if (!lFile.isEmpty())
      lEdit->setText(lFile);
  });
  return f;
}

// ---- drop-down rows

void FillComboRows(QComboBox *aCombo, const TComboRows &aRows)
{
  // Adding the first row selects it, so SetComboRowValue belongs after this call.
  aCombo->clear();
  for (const TComboRow &r : aRows)
    aCombo->addItem(QString::fromUtf8(r.Caption));
}

void SetComboRowValue(QComboBox *aCombo, const TComboRows &aRows, int32_t aValue)
{
  int lRow = -1;
  for (size_t i = 0; i < aRows.size() && lRow < 0; ++i)
    if (aRows[i].Value == aValue)
      lRow = int(i);
  aCombo->setCurrentIndex(lRow);
}

int32_t ComboRowValue(const QComboBox *aCombo, const TComboRows &aRows, int32_t aDefault)
{
  const int lRow = aCombo->currentIndex();
  return lRow >= 0 && lRow < int(aRows.size()) ? aRows[size_t(lRow)].Value : aDefault;
}
