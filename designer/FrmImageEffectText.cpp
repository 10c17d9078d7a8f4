#include "designer/FrmImageEffectText.h"

#include "core/twshared/TwColorSpeedButton.h"
#include "core/twshared/TwUtils.h"
#include "core/twshared/twProgressBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QFormLayout *Group(const QString &aTitle, QVBoxLayout *aPage)
{
  auto *lBox = new QGroupBox(aTitle);
  auto *f = new QFormLayout(lBox);
  f->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  aPage->addWidget(lBox);
  return f;
}

QVBoxLayout *NewPage(QTabWidget *aTabs, const QString &aTitle)
{
  auto *lPage = new QWidget(aTabs);
  auto *l = new QVBoxLayout(lPage);
  aTabs->addTab(lPage, aTitle);
  return l;
}

} // namespace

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
  fFills.push_back([this] { EditText->setText(fImageText.Text); });
  connect(EditText, &QLineEdit::textChanged, this, [this](const QString &t) { ChangeProperty(fImageText.Text, t); });

  PageControl = new QTabWidget(this);
  PageControl->setUsesScrollButtons(true);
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
  if (fOnChange)
    fOnChange(fSender);
}

template <class T> void TFormImageEffectText::ChangeProperty(T &aField, const T &aValue)
{
  if (fSettingGui || aField == aValue)
    return;
  aField = aValue;
  DoChange();
}

QWidget *TFormImageEffectText::AddRow(QFormLayout *aForm, const QString &aCaption, QWidget *aControl)
{
  if (aCaption.isEmpty()) {
    aForm->addRow(aControl);
    return aControl;
  }
  auto *lLabel = new QLabel(aCaption);
  aForm->addRow(lLabel, aControl);
  fLabels.insert(aControl, lLabel);
  return aControl;
}

void TFormImageEffectText::EnableRow(QWidget *aControl, bool aEnabled)
{
  aControl->setEnabled(aEnabled);
  if (QWidget *lLabel = fLabels.value(aControl))
    lLabel->setEnabled(aEnabled);
}

QSpinBox *TFormImageEffectText::IntSpin(QFormLayout *aForm, const QString &aCaption, int32_t &aField, int aMin,
                                        int aMax, int aStep)
{
  auto *s = new QSpinBox;
  s->setRange(aMin, aMax);
  s->setSingleStep(aStep);
  AddRow(aForm, aCaption, s);
  fFills.push_back([s, &aField] { s->setValue(aField); });
  connect(s, &QSpinBox::valueChanged, this, [this, &aField](int v) { ChangeProperty(aField, int32_t(v)); });
  return s;
}

QDoubleSpinBox *TFormImageEffectText::FloatSpin(QFormLayout *aForm, const QString &aCaption, double &aField,
                                                double aMin, double aMax)
{
  auto *s = new QDoubleSpinBox;
  s->setRange(aMin, aMax);
  s->setSingleStep(0.1);
  s->setDecimals(2);
  AddRow(aForm, aCaption, s);
  fFills.push_back([s, &aField] { s->setValue(aField); });
  connect(s, &QDoubleSpinBox::valueChanged, this, [this, &aField](double v) { ChangeProperty(aField, v); });
  return s;
}

QCheckBox *TFormImageEffectText::Check(const QString &aCaption, bool &aField, QWidget *aParent)
{
  auto *c = new QCheckBox(aCaption, aParent);
  fFills.push_back([c, &aField] { c->setChecked(aField); });
  connect(c, &QCheckBox::toggled, this, [this, &aField](bool v) {
    ChangeProperty(aField, v);
    if (!fSettingGui)
      EnableGUI();
  });
  return c;
}

TTWColorSpeedButton *TFormImageEffectText::WinColor(QFormLayout *aForm, const QString &aCaption, int32_t &aField)
{
  TTWColorSpeedButton *b = CreateFrameColorButton(nullptr, false);
  AddRow(aForm, aCaption, b);
  fFills.push_back([b, &aField] { b->SetColor(aField); });
  b->OnChange = [this, b, &aField] { ChangeProperty(aField, int32_t(b->Color())); };
  return b;
}

TTWColorSpeedButton *TFormImageEffectText::ArgbColor(QFormLayout *aForm, const QString &aCaption, uint32_t &aField)
{
  TTWColorSpeedButton *b = CreateFrameColorButton(nullptr, false);
  AddRow(aForm, aCaption, b);
  fFills.push_back([b, &aField] { b->SetColor(Color32ToWinColor(aField)); });
  b->OnChange = [this, b, &aField] { ChangeProperty(aField, WinColorToColor32(b->Color()) | 0xFF000000u); };
  return b;
}

void TFormImageEffectText::CreatePositionTab()
{
  QVBoxLayout *lPage = NewPage(PageControl, QStringLiteral("Position"));
  TImageText &t = fImageText;
  QFormLayout *f = Group(QStringLiteral("Position"), lPage);
  CBPosition = new QComboBox;
  FillComboRows(CBPosition, ImageTextPositionRows());
  AddRow(f, QStringLiteral("Type:"), CBPosition);
  fFills.push_back([this] { SetComboRowValue(CBPosition, ImageTextPositionRows(), fImageText.Position); });
  connect(CBPosition, &QComboBox::activated, this, [this] {
    if (fSettingGui)
      return;
    fImageText.Position = TImageTextPosition(ComboRowValue(CBPosition, ImageTextPositionRows(), ipBottomCenter));
    fImageText.XOffSet = 0;
    fImageText.YOffSet = 0;
    SetGUI();
    DoChange();
  });
  SEXOffset = IntSpin(f, QStringLiteral("X offset:"), t.XOffSet, -100000, 100000, 1);
  SEYOffset = IntSpin(f, QStringLiteral("Y offset:"), t.YOffSet, -100000, 100000, 1);
  SERotation = new QSpinBox;
  SERotation->setRange(-360, 720);
  SERotation->setSingleStep(5);
  AddRow(f, QStringLiteral("Rotation:"), SERotation);
  fFills.push_back([this] { SERotation->setValue(fImageText.Rotation); });
  connect(SERotation, &QSpinBox::valueChanged, this, [this](int v) {
    if (fSettingGui)
      return;
    const int32_t lAngle = LimitAngleDegrees(v);
    if (lAngle != v) {
      const QSignalBlocker lBlock(SERotation);
      SERotation->setValue(lAngle);
    }
    ChangeProperty(fImageText.Rotation, lAngle);
  });

  QFormLayout *o = Group(QStringLiteral("Options"), lPage);
  SETransparency = IntSpin(o, QStringLiteral("Transparency:"), t.Transparency, 0, 100, 5);
  SETransparency->setSuffix(QStringLiteral(" %"));
  CBBackgroundOnly = Check(QStringLiteral("Background only"), t.TransparentBackgroundOnly, nullptr);
  AddRow(o, QString(), CBBackgroundOnly);
  lPage->addStretch(1);
}

void TFormImageEffectText::CreateFontTab()
{
  QVBoxLayout *lPage = NewPage(PageControl, QStringLiteral("Font"));
  TImageTextFont &lFont = fImageText.Font;
  QFormLayout *f = Group(QStringLiteral("Font"), lPage);
  CBFontName = new QFontComboBox;
  CBFontName->setFontFilters(QFontComboBox::ScalableFonts);
  CBFontName->setMaxVisibleItems(16);
  AddRow(f, QStringLiteral("Font type:"), CBFontName);
  fFills.push_back([this] { CBFontName->setCurrentFont(QFont(fImageText.Font.Name)); });
  connect(CBFontName, &QFontComboBox::currentFontChanged, this,
          [this](const QFont &aFont) { ChangeProperty(fImageText.Font.Name, aFont.family()); });
  SEFontSize = IntSpin(f, QStringLiteral("Size:"), lFont.Size, 3, 10000, 1);
  ButtonFontColor = WinColor(f, QString(), lFont.Color);
  CBBold = Check(QStringLiteral("Bold"), lFont.Bold, nullptr);
  CBItalic = Check(QStringLiteral("Italic"), lFont.Italic, nullptr);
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
  CBDropShadow = Check(QStringLiteral("Add drop shadow"), t.UseDropShadow, nullptr);
  AddRow(d, QString(), CBDropShadow);
  SEDropShadowOffset = IntSpin(d, QStringLiteral("Offset:"), t.DropShadowXOffset, -100, 100, 1);
  SEDropShadowBlur = IntSpin(d, QStringLiteral("Blur width:"), t.DropShadowRadius, 0, 100, 1);
  ButtonDropShadowColor = ArgbColor(d, QStringLiteral("Color:"), t.DropShadowColor32);

  QFormLayout *o = Group(QStringLiteral("Outline"), lPage);
  CBOutline = Check(QStringLiteral("Add outline"), t.UseOutline, nullptr);
  CBOutlineOnly = Check(QStringLiteral("Outline only"), t.UseOutlineOnly, nullptr);
  AddRow(o, QString(), CBOutline);
  AddRow(o, QString(), CBOutlineOnly);
  ButtonOutlineColor = ArgbColor(o, QStringLiteral("Color:"), t.OutlineColor32);
  SEOutlineWidth = FloatSpin(o, QStringLiteral("Width:"), t.OutlineWidth, 0.5, 10);

  QFormLayout *w = Group(QStringLiteral("Watermark"), lPage);
  CBWatermark = Check(QStringLiteral("Use watermark"), t.UseWatermark, nullptr);
  CBWatermarkReversed = Check(QStringLiteral("Reversed"), t.WatermarkReversed, nullptr);
  AddRow(w, QString(), CBWatermark);
  AddRow(w, QString(), CBWatermarkReversed);
  SEWatermarkIntensity = IntSpin(w, QStringLiteral("Intensity:"), t.WaternmarkIntensity, 0, 100000, 10);
  lPage->addStretch(1);
}

void TFormImageEffectText::CreateBackgroundTab()
{
  QVBoxLayout *lPage = NewPage(PageControl, QStringLiteral("Background"));
  TImageText &t = fImageText;
  QFormLayout *b = Group(QStringLiteral("Text background"), lPage);
  CBShowBackground = Check(QStringLiteral("Visible"), t.ShowBackground, nullptr);
  AddRow(b, QString(), CBShowBackground);
  CBFullLength = new QCheckBox(QStringLiteral("Full length"));
  AddRow(b, QString(), CBFullLength);
  fFills.push_back([this] { CBFullLength->setChecked(fImageText.BackgroundFullWidth); });
  connect(CBFullLength, &QCheckBox::toggled, this, [this](bool v) {
    if (fSettingGui)
      return;
    fImageText.BackgroundFullWidth = v;
    fImageText.BackgroundHMargin = 0;
    SetGUI();
    DoChange();
  });
  CBRounded = Check(QStringLiteral("Rounded"), t.BackgroundRounded, nullptr);
  AddRow(b, QString(), CBRounded);
  SERadius = IntSpin(b, QStringLiteral("Radius:"), t.BackgroundRoundRadius, 1, 10000, 1);
  SEHMargin = IntSpin(b, QStringLiteral("Horz margin:"), t.BackgroundHMargin, -10000, 10000, 1);
  SEVMargin = IntSpin(b, QStringLiteral("Vert margin:"), t.BackgroundVMargin, -10000, 10000, 1);
  ButtonBackgroundColor = WinColor(b, QStringLiteral("Color:"), t.BackgroundColor);

  QFormLayout *r = Group(QStringLiteral("Border"), lPage);
  CBShowBorder = Check(QStringLiteral("Visible"), t.BackgroundShowBorder, nullptr);
  AddRow(r, QString(), CBShowBorder);
  SEBorderWidth = FloatSpin(r, QStringLiteral("Width:"), t.BackgroundBorderWidth, 0.5, 50);
  ButtonBorderColor = WinColor(r, QStringLiteral("Color:"), t.BackgroundBorderColor);
  lPage->addStretch(1);
}

void TFormImageEffectText::FillControls()
{
  for (const auto &lFill : fFills)
    lFill();
  EnableGUI();
}

void TFormImageEffectText::EnableGUI()
{
  const TImageText &t = fImageText;
  const bool lBackground = t.ShowBackground;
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
  for (const auto &r : kRules)
    for (QWidget *c : r.Controls)
      EnableRow(c, r.Enabled);
}
