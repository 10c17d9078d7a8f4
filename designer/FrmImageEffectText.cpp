/*
 * Edits one TImageText in place: a text line on top and four tabs below, all built by the
 * constructor. Data runs both ways between a field and its control: closures registered with
 * AddFill copy the field out, and signal handlers store the user's input back. While fSettingGui
 * is set, input must not be stored, as filling a control emits the same signals. Changes leave
 * through DoChange, and EnableGUI greys the controls whose feature is off.
 */
#include "designer/FrmImageEffectText.h"

#include "core/twshared/TwColorSpeedButton.h"
#include "designer/OptionFontNameCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The tab widget takes over the page and the page owns its layout, so callers only add to the
// returned layout and delete nothing.
QVBoxLayout *NewPage(QTabWidget *aTabs, const QString &aTitle)
{
  auto *lPage = new QWidget(aTabs);
  auto *l = new QVBoxLayout(lPage);
  aTabs->addTab(lPage, aTitle);
  return l;
}

} // namespace

// The base class gets no effect here, only the name. Changes are reported through aOnChange
// instead, so a text can be edited that belongs to no effect. aImageText is held by reference and
// has to outlive the frame's use of it.
TFormImageEffectText::TFormImageEffectText(QWidget *aOwner, TImageText &aImageText, TImageEffectNotify aOnChange,
                                           TImageEffect *aSender)
    : TImageEffectFrame(aOwner, QStringLiteral("FormImageEffectText")), fImageText(aImageText),
      fOnChange(std::move(aOnChange)), fSender(aSender)
{
  auto *l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  auto *lTop = new QHBoxLayout;
  EditText = new QLineEdit(this);
  ButtonInsertTag = new QToolButton(this);
  ButtonInsertTag->setText(QStringLiteral("Insert Tag"));
  ButtonInsertTag->setPopupMode(QToolButton::InstantPopup);
  lTop->addWidget(new QLabel(QStringLiteral("Text:"), this));
  lTop->addWidget(EditText, 1);
  lTop->addWidget(ButtonInsertTag);
  l->addLayout(lTop);
  AddFill([this] { EditText->setText(fImageText.Text); });
  // textChanged fires for setText as well as for typing, so the fill above comes through here too
  // and relies on ChangeProperty to ignore it.
  connect(EditText, &QLineEdit::textChanged, this, [this](const QString &t) { ChangeProperty(fImageText.Text, t); });

  PageControl = new QTabWidget(this);
  PageControl->setUsesScrollButtons(true);
  // The order of these calls is the order of the tabs, and each needs PageControl to exist.
  CreatePositionTab();
  CreateFontTab();
  CreateEffectsTab();
  CreateBackgroundTab();
  PageControl->setCurrentIndex(0);
  l->addWidget(PageControl);
  l->addStretch(1);
}

void TFormImageEffectText::DoChange()
{
  // The field has been stored by the time this runs; without a callback the new value stays, and
  // nobody is told.
  if (fOnChange)
    fOnChange(fSender);
}

void TFormImageEffectText::CreatePositionTab()
{
  QVBoxLayout *lPage = NewPage(PageControl, QStringLiteral("Position"));
  TImageText &t = fImageText;
  QFormLayout *f = Group(QStringLiteral("Position"), lPage);
  CBPosition = PositionCombo(f, t.Position, t.XOffSet, t.YOffSet);
  SEXOffset = IntSpin(f, QStringLiteral("X offset:"), t.XOffSet, -100000, 100000);
  SEYOffset = IntSpin(f, QStringLiteral("Y offset:"), t.YOffSet, -100000, 100000);
  SERotation = AngleSpin(f, QStringLiteral("Rotation:"), t.Rotation);

  QFormLayout *o = Group(QStringLiteral("Options"), lPage);
  SETransparency = PercentSpin(o, QStringLiteral("Transparency:"), t.Transparency);
  CBBackgroundOnly = Check(o, QStringLiteral("Background only"), t.TransparentBackgroundOnly);
  lPage->addStretch(1);
}

void TFormImageEffectText::CreateFontTab()
{
  QVBoxLayout *lPage = NewPage(PageControl, QStringLiteral("Font"));
  TImageTextFont &lFont = fImageText.Font;
  QFormLayout *f = Group(QStringLiteral("Font"), lPage);
  CBFontName = new TFontNameComboBox;
  AddRow(f, QStringLiteral("Font type:"), CBFontName);
  AddFill([this] {
    // A negative index afterwards means that the combo has no such font. The family Qt really uses
    // is shown then, while Font.Name keeps the wanted name, since a fill writes to the combo only.
    CBFontName->SetFontName(fImageText.Font.Name);
    // A font that is not installed is drawn in the one put in its place.
    if (CBFontName->currentIndex() < 0)
      CBFontName->SetFontName(QFontInfo(ImageTextFont(fImageText)).family());
  });
  connect(CBFontName, &TFontNameComboBox::FontNameChosen, this,
          [this](const QString &aName) { ChangeProperty(fImageText.Font.Name, aName); });
  SEFontSize = IntSpin(f, QStringLiteral("Size:"), lFont.Size, 3, 10000, 1, 5);
  ButtonFontColor = WinColor(f, QString(), lFont.Color);
  // Without a form the helper adds no row of its own, so that both boxes can share one line in
  // lStyle.
  CBBold = Check(nullptr, QStringLiteral("Bold"), lFont.Bold);
  CBItalic = Check(nullptr, QStringLiteral("Italic"), lFont.Italic);
  auto *lStyle = new QHBoxLayout;
  lStyle->addWidget(CBBold);
  lStyle->addWidget(CBItalic);
  lStyle->addStretch(1);
  f->addRow(lStyle);
  lPage->addStretch(1);
}

void TFormImageEffectText::CreateEffectsTab()
{
  QVBoxLayout *lPage = NewPage(PageControl, QStringLiteral("Effects"));
  TImageText &t = fImageText;
  QFormLayout *d = Group(QStringLiteral("Dropshadow"), lPage);
  CBDropShadow = Check(d, QStringLiteral("Add drop shadow"), t.UseDropShadow);
  SEDropShadowOffset = IntSpin(d, QStringLiteral("Offset:"), t.DropShadowXOffset, -100, 100);
  SEDropShadowBlur = IntSpin(d, QStringLiteral("Blur width:"), t.DropShadowRadius, 0, 100);
  ButtonDropShadowColor = ArgbColor(d, QStringLiteral("Color:"), t.DropShadowColor32);

  QFormLayout *o = Group(QStringLiteral("Outline"), lPage);
  CBOutline = Check(o, QStringLiteral("Add outline"), t.UseOutline);
  CBOutlineOnly = Check(o, QStringLiteral("Outline only"), t.UseOutlineOnly);
  ButtonOutlineColor = ArgbColor(o, QStringLiteral("Color:"), t.OutlineColor32);
  // The width cannot go down to 0; an outline is switched off by its check box.
  SEOutlineWidth = FloatSpin(o, QStringLiteral("Width:"), t.OutlineWidth, 0.5, 10);

  QFormLayout *w = Group(QStringLiteral("Watermark"), lPage);
  CBWatermark = Check(w, QStringLiteral("Use watermark"), t.UseWatermark);
  CBWatermarkReversed = Check(w, QStringLiteral("Reversed"), t.WatermarkReversed);
  SEWatermarkIntensity = IntSpin(w, QStringLiteral("Intensity:"), t.WaternmarkIntensity, 0, 100000, 10);
  lPage->addStretch(1);
}

void TFormImageEffectText::CreateBackgroundTab()
{
  QVBoxLayout *lPage = NewPage(PageControl, QStringLiteral("Background"));
  TImageText &t = fImageText;
  QFormLayout *b = Group(QStringLiteral("Text background"), lPage);
  CBShowBackground = Check(b, QStringLiteral("Visible"), t.ShowBackground);
  // Bound by hand and not through Check, because a click has to change a second field as well.
  CBFullLength = new QCheckBox(QStringLiteral("Full length"));
  AddRow(b, QString(), CBFullLength);
  AddFill([this] { CBFullLength->setChecked(fImageText.BackgroundFullWidth); });
  connect(CBFullLength, &QCheckBox::toggled, this, [this](bool v) {
    // setChecked in the fill also emits toggled. Without this test, showing a text with full
    // length set could wipe its stored margin.
    if (fSettingGui)
      return;
    fImageText.BackgroundFullWidth = v;
    // Switching either way resets the margin: a value of 20 becomes 0 both on ticking and on
    // unticking.
    fImageText.BackgroundHMargin = 0;
    // The margin was changed behind its spin box, so the controls are refilled before the change
    // is signalled.
    SetGUI();
    DoChange();
  });
  CBRounded = Check(b, QStringLiteral("Rounded"), t.BackgroundRounded);
  SERadius = IntSpin(b, QStringLiteral("Radius:"), t.BackgroundRoundRadius, 1, 10000);
  SEHMargin = IntSpin(b, QStringLiteral("Horz margin:"), t.BackgroundHMargin, -10000, 10000);
  SEVMargin = IntSpin(b, QStringLiteral("Vert margin:"), t.BackgroundVMargin, -10000, 10000);
  ButtonBackgroundColor = WinColor(b, QStringLiteral("Color:"), t.BackgroundColor);

  QFormLayout *r = Group(QStringLiteral("Border"), lPage);
  CBShowBorder = Check(r, QStringLiteral("Visible"), t.BackgroundShowBorder);
  SEBorderWidth = FloatSpin(r, QStringLiteral("Width:"), t.BackgroundBorderWidth, 0.5, 50);
  ButtonBorderColor = WinColor(r, QStringLiteral("Color:"), t.BackgroundBorderColor);
  lPage->addStretch(1);
}

void TFormImageEffectText::EnableGUI()
{
  const TImageText &t = fImageText;
  const bool lBackground = t.ShowBackground;
  // Each control stands in exactly one rule, so the order of the rules does not matter. The
  // switches for watermark, shadow, outline and background are in none of them and stay usable.
  // Nested features need both flags: with the background hidden and BackgroundRounded still true,
  // the radius is greyed although rounding stays stored.
  const struct {
    std::vector<QWidget *> Controls;
    bool Enabled;
  } kRules[] = {
      {{CBWatermarkReversed, SEWatermarkIntensity}, t.UseWatermark},
      {{ButtonDropShadowColor, SEDropShadowBlur, SEDropShadowOffset}, t.UseDropShadow},
      {{CBOutlineOnly, ButtonOutlineColor, SEOutlineWidth}, t.UseOutline},
      {{CBFullLength, SEHMargin, SEVMargin, ButtonBackgroundColor, CBShowBorder, CBRounded}, lBackground},
      {{SERadius}, lBackground && t.BackgroundRounded},
      {{SEBorderWidth, ButtonBorderColor}, lBackground && t.BackgroundShowBorder},
  };
  // The rules hold the control pointers as they are now, so all four tabs have to be built before
  // this runs.
  for (const auto &r : kRules)
    for (QWidget *c : r.Controls)
      EnableRow(c, r.Enabled);
}
