/*
 * Builds the editing controls of an image effect and binds each one directly to a field of that
 * effect. Each builder adds a row, registers a fill that copies the field into the control, and
 * connects a handler that writes changes back. SetGUI runs all fills under fSettingGui so that
 * handlers can tell filling from user input; DoChange passes a change on to the effect and
 * refreshes the note. The controls hold references to the fields, so the effect must outlive its
 * frame.
 */
#include "designer/OptionEffectFrame.h"
#include "designer/OptionSpinBox.h"

#include "core/KelnoErrors.h"
#include "core/twshared/TwColorSpeedButton.h"
#include "core/twshared/TwFlagGuard.h"
#include "core/twshared/TwUtils.h"
#include "core/twshared/twProgressBar.h"
#include "designer/EffectPictureLists.h"
#include "imaging/twDropShadow.h"
#include "imaging/twImageborders/imageborders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

TImageEffectFrame::TImageEffectFrame(QWidget *aOwner, const QString &aName, TImageEffect *aEffect)
    : QWidget(aOwner), fEffect(aEffect)
{
  setObjectName(aName);
}

void TImageEffectFrame::SetGUI()
{
  {
    // The inner block ends the guard before the note is updated, so the flag covers just the
    // filling.
    TFlagGuard lGuard(fSettingGui);
    FillControls();
  }
  ShowStandInNote();
}

void TImageEffectFrame::DoChange()
{
  // The frame may exist without an effect; then there is nobody to notify and the note is left
  // alone.
  if (fEffect)
    fEffect->DoChange();
  ShowStandInNote();
}

void TImageEffectFrame::AddStandInNote(QVBoxLayout *aLayout)
{
  fStandInNote = new QLabel(this);
  fStandInNote->setObjectName(QStringLiteral("StandInNote"));
  fStandInNote->setWordWrap(true);
  fStandInNote->setFrameShape(QFrame::StyledPanel);
  fStandInNote->setMargin(4);
  // Stays hidden until ShowStandInNote finds a text for it. Frames that never call this method
  // have no label, which is why that method tests the pointer.
  fStandInNote->hide();
  aLayout->addWidget(fStandInNote);
}

void TImageEffectFrame::ShowStandInNote()
{
  if (!fStandInNote || !fEffect)
    return;
  const QString lNote = StandInNote(*fEffect);
  fStandInNote->setText(lNote);
  fStandInNote->setVisible(!lNote.isEmpty());
}

void TImageEffectFrame::FillControls()
{
  // Fills run in the order they are stored, and EnableGUI comes last so that it can rely on
  // controls that already show their values.
  for (const auto &lFill : fFills)
    lFill();
  EnableGUI();
}

QFormLayout *TImageEffectFrame::Group(const QString &aTitle, QVBoxLayout *aPage)
{
  auto *lBox = new QGroupBox(aTitle);
  auto *f = new QFormLayout(lBox);
  f->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  // The box is created without a parent; the layout gives it one when the page is shown in a
  // widget.
  aPage->addWidget(lBox);
  return f;
}

QWidget *TImageEffectFrame::AddRow(QFormLayout *aForm, const QString &aCaption, QWidget *aControl)
{
  // A row without a caption is not entered in fLabels, so EnableRow and ShowRow find no label for
  // it and change the control alone.
  if (aCaption.isEmpty()) {
    aForm->addRow(aControl);
    return aControl;
  }
  auto *lLabel = new QLabel(aCaption);
  aForm->addRow(lLabel, aControl);
  fLabels.insert(aControl, lLabel);
  return aControl;
}

void TImageEffectFrame::EnableRow(QWidget *aControl, bool aEnabled)
{
  aControl->setEnabled(aEnabled);
  // The caption is looked up by its control, so both grey out together; enabling the control
  // directly would leave its caption behind.
  if (QWidget *lLabel = fLabels.value(aControl))
    lLabel->setEnabled(aEnabled);
}

void TImageEffectFrame::ShowRow(QWidget *aControl, bool aVisible)
{
  aControl->setVisible(aVisible);
  if (QWidget *lLabel = fLabels.value(aControl))
    lLabel->setVisible(aVisible);
}

QSpinBox *TImageEffectFrame::IntSpin(QFormLayout *aForm, const QString &aCaption, int32_t &aField, int aMin, int aMax,
                                     int aStep, int aLargeStep)
{
  auto *s = new TOptionSpinBox(ClampedTo(aMin, aMax), aLargeStep);
  // The range also limits what is shown: with PercentSpin's 0 to 100, a stored 120 appears as 100.
  s->setRange(aMin, aMax);
  s->setSingleStep(aStep);
  AddRow(aForm, aCaption, s);
  AddFill([s, &aField] { s->setValue(aField); });
  connect(s, &QSpinBox::valueChanged, this, [this, &aField](int v) { ChangeProperty(aField, int32_t(v)); });
  return s;
}

QSpinBox *TImageEffectFrame::PercentSpin(QFormLayout *aForm, const QString &aCaption, int32_t &aField)
{
  QSpinBox *s = IntSpin(aForm, aCaption, aField, 0, 100, 5);
  s->setSuffix(QStringLiteral(" %"));
  return s;
}

QSpinBox *TImageEffectFrame::AngleSpin(QFormLayout *aForm, const QString &aCaption, int32_t &aField, int aLargeStep)
{
  auto *s = new TOptionSpinBox(LimitAngleDegrees, aLargeStep);
  s->setSingleStep(5);
  AddRow(aForm, aCaption, s);
  AddFill([s, &aField] { s->setValue(aField); });
  connect(s, &QSpinBox::valueChanged, this, [this, s, &aField](int v) {
    // During filling the field is the source, so it must be neither corrected nor written back.
    if (fSettingGui)
      return;
    const int32_t lAngle = LimitAngleDegrees(v);
    if (lAngle != v) {
      // Writing the limited angle back would raise valueChanged again and run this handler a
      // second time; the blocker keeps it to one change.
      const QSignalBlocker lBlock(s);
      s->setValue(lAngle);
    }
    ChangeProperty(aField, lAngle);
  });
  return s;
}

QDoubleSpinBox *TImageEffectFrame::FloatSpin(QFormLayout *aForm, const QString &aCaption, double &aField, double aMin,
                                             double aMax, double aStep)
{
  auto *s = new QDoubleSpinBox;
  s->setRange(aMin, aMax);
  s->setSingleStep(aStep);
  // A step of 0.05 gives three decimals, a step of 0.1 or more gives two.
  s->setDecimals(aStep < 0.1 ? 3 : 2);
  AddRow(aForm, aCaption, s);
  AddFill([s, &aField] { s->setValue(aField); });
  connect(s, &QDoubleSpinBox::valueChanged, this, [this, &aField](double v) { ChangeProperty(aField, v); });
  return s;
}

QCheckBox *TImageEffectFrame::Check(QFormLayout *aForm, const QString &aCaption, bool &aField)
{
  auto *c = new QCheckBox(aCaption);
  // Without a form the check box is in no layout yet and the caller has to place it. Its caption
  // sits on the box itself, hence the empty row caption.
  if (aForm)
    AddRow(aForm, QString(), c);
  AddFill([c, &aField] { c->setChecked(aField); });
  connect(c, &QCheckBox::toggled, this, [this, &aField](bool v) { ChangeProperty(aField, v); });
  return c;
}

TTWColorSpeedButton *TImageEffectFrame::WinColor(QFormLayout *aForm, const QString &aCaption, int32_t &aField)
{
  TTWColorSpeedButton *b = CreateFrameColorButton(nullptr, false);
  AddRow(aForm, aCaption, b);
  AddFill([b, &aField] { b->SetColor(aField); });
  // OnChange holds a single handler, so assigning another one later would disconnect the button
  // from its field.
  b->OnChange = [this, b, &aField] { ChangeProperty(aField, int32_t(b->Color())); };
  return b;
}

TTWColorSpeedButton *TImageEffectFrame::ArgbColor(QFormLayout *aForm, const QString &aCaption, uint32_t &aField)
{
  TTWColorSpeedButton *b = CreateFrameColorButton(nullptr, false);
  AddRow(aForm, aCaption, b);
  AddFill([b, &aField] { b->SetColor(Color32ToWinColor(aField)); });
  // A picked colour is always stored opaque: 0x00336699 becomes 0xFF336699. Any other alpha the
  // field held is lost with the pick.
  b->OnChange = [this, b, &aField] { ChangeProperty(aField, WinColorToColor32(b->Color()) | 0xFF000000u); };
  return b;
}

QComboBox *TImageEffectFrame::RowsCombo(QFormLayout *aForm, const QString &aCaption, const TComboRows &aRows,
                                        std::function<int32_t()> aRead, std::function<void(int32_t)> aStore)
{
  auto *c = new QComboBox;
  FillComboRows(c, aRows);
  AddRow(aForm, aCaption, c);
  // The table is captured by reference, so it must live as long as the combo; the static tables in
  // this code do.
  AddFill([c, &aRows, aRead] { SetComboRowValue(c, aRows, aRead()); });
  // The activated signal comes only from the user's choice, not from SetComboRowValue. It also
  // comes when the current row is chosen again.
  connect(c, &QComboBox::activated, this, [this, c, &aRows, aRead, aStore] {
    if (!fSettingGui && c->currentIndex() >= 0)
      aStore(ComboRowValue(c, aRows, aRead()));
  });
  return c;
}

QComboBox *TImageEffectFrame::PositionCombo(QFormLayout *aForm, TImageTextPosition &aPosition, int32_t &aXOffSet,
                                            int32_t &aYOffSet)
{
  return RowsCombo(
      aForm, QStringLiteral("Type:"), ImageTextPositionRows(), [&aPosition] { return int32_t(aPosition); },
      [this, &aPosition, &aXOffSet, &aYOffSet](int32_t v) {
        aPosition = TImageTextPosition(v);
        // Offsets belong to the old position, so a new choice starts from zero. SetGUI then
        // refreshes the controls showing them under the guard, and DoChange reports all three
        // changes as one.
        aXOffSet = 0;
        aYOffSet = 0;
        SetGUI();
        DoChange();
      });
}

QComboBox *TImageEffectFrame::ResamplerCombo(QFormLayout *aForm, TG32ResamplingFilter &aField,
                                             const QString &aUnknownMessage)
{
  static const TComboRows kRows = {
      {g32rBlackman, "Blackman"}, {g32rDraft, "Draft"},
      {g32rGaussian, "Gaussian"}, {g32rLanczos3, "Lanczos 3 (recommended)"},
      {g32rLinear, "Linear"},     {g32rMitchell, "Mitchell"},
      {g32rSinsh, "Sinsh"},
  };
  QComboBox *c = Combo(aForm, QStringLiteral("Resampler:"), kRows, aField);
  // Relies on running after the combo's own fill: no selected row then means that the field holds
  // a value missing from the table.
  AddFill([c, aUnknownMessage] {
    if (c->currentIndex() < 0)
      InternalError(aUnknownMessage);
  });
  return c;
}

QVBoxLayout *TImageEffectFrame::FrameLayout()
{
  // Installs the layout on the frame itself, so call it once; a widget accepts only one layout.
  auto *l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  return l;
}

// The rows appear in the order of these calls. aMaxPixels limits both offset and blur width. The
// two check boxes are created only on request, so callers must not expect their pointers to be set
// otherwise.
TImageEffectFrame::TShadowControls TImageEffectFrame::ShadowRows(QFormLayout *aForm, TDropShadowSettings &aShadow,
                                                                 int aMaxPixels, bool aWithSwitch, bool aWithSymmetric)
{
  TShadowControls c;
  if (aWithSwitch)
    c.Enabled = Check(aForm, QStringLiteral("Add drop shadow"), aShadow.Enabled);
  c.Offset = IntSpin(aForm, QStringLiteral("Offset:"), aShadow.Offset, 0, aMaxPixels);
  c.Angle = AngleSpin(aForm, QStringLiteral("Angle [deg]:"), aShadow.AngleDeg, 15);
  c.Transparency = PercentSpin(aForm, QStringLiteral("Transparency:"), aShadow.Transparency);
  c.BlurWidth = IntSpin(aForm, QStringLiteral("Blur width:"), aShadow.BlurWidth, 0, aMaxPixels, 1, 5);
  c.Color = ArgbColor(aForm, QStringLiteral("Color:"), aShadow.Color);
  if (aWithSymmetric)
    c.Symmetric = Check(aForm, QStringLiteral("Symmetric border"), aShadow.SymmetricBorder);
  return c;
}

const TComboRows &RandomTypeRows()
{
  static const TComboRows kRows = {
      {rtAllSame, "All same"}, {rtRandom, "Random"}, {rtRandomMaxOnly, "Random (max only)"}};
  return kRows;
}

const TComboRows &ImageTextPositionRows()
{
  static const TComboRows kRows = {
      {ipTopLeft, "Top left"},
      {ipTopCenter, "Top center"},
      {ipTopRight, "Top right"},
      {ipCenterLeft, "Center left"},
      {ipCenter, "Center"},
      {ipCenterRight, "Center right"},
      {ipBottomLeft, "Bottom left"},
      {ipBottomCenter, "Bottom center"},
      {ipBottomRight, "Bottom right"},
  };
  return kRows;
}

TTWColorSpeedButton *CreateFrameColorButton(QWidget *aParent, bool aShowClear)
{
  auto *b = new TTWColorSpeedButton(aParent);
  b->SetShowClearColorButton(aShowClear);
  b->ShowPopupHint = false;
  // The lambda is stored in the button it points to, so the pointer cannot outlive the button.
  b->OnClick = [b] { b->SetDroppedDown(true); };
  return b;
}

// Makes an effect forget its frame, so that it holds no pointer to a destroyed one. For a chain
// this also reaches each member, including chains within chains; the recursion ends at effects
// that are not chains.
void ClearFrameReferences(TImageEffect &aEffect)
{
  aEffect.FormEdit = nullptr;
  if (auto *lChain = dynamic_cast<TImageEffect_Multi *>(&aEffect))
    for (const auto &lMember : lChain->Effects())
      ClearFrameReferences(*lMember);
}
