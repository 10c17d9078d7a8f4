/*
 * Edits an image overlay: a combo box picks the picture, and two tabs hold its shadow, place,
 * margins and other options. FillControls lists the folders anew and fills the controls, while
 * ChooseOverlay applies a picture and refills them from the list already held. Combo rows and
 * fOverlays share their indices. EnableGUI follows the effect's state, and SaveAsDefault stores
 * the present options after a question.
 */
#include "designer/FrmImageEffectOverLay.h"

#include "core/KelnoErrors.h"
#include "core/twshared/TwColorSpeedButton.h"
#include "core/twshared/TwFlagGuard.h"
#include "core/twshared/twdialogs.h"
#include "imaging/twImageborders/imageborders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The table is built on the first call and shared by later ones; each row pairs a location value
// with its caption.
const TComboRows &LocationRows()
{
  static const TComboRows kRows = {
      {islCenter, "Center"},          {islTopLeft, "Top left"},         {islTopRight, "Top right"},
      {islBottomLeft, "Bottom left"}, {islBottomRight, "Bottom right"},
  };
  return kRows;
}

} // namespace

TFormImageEffectOverLay::TFormImageEffectOverLay(QWidget *aOwner, TImageEffect_ImageOverlay &aOverlay)
    : TImageEffectFrame(aOwner, QStringLiteral("FormImageEffectOverLay"), &aOverlay), ImageOverlay(aOverlay)
{
  QVBoxLayout *l = FrameLayout();
  AddStandInNote(l);
  auto *lTop = new QHBoxLayout;
  CBOverlay = new QComboBox(this);
  CBOverlay->setMaxVisibleItems(16);
  lTop->addWidget(new QLabel(QStringLiteral("Overlay image:"), this));
  lTop->addWidget(CBOverlay, 1);
  l->addLayout(lTop);
  connect(CBOverlay, &QComboBox::activated, this, [this](int aIndex) {
    if (!fSettingGui)
      ChooseOverlay(aIndex);
  });
  // The tab widget has to exist before the two calls below, which add their pages to it in the
  // order they are shown.
  PageControl = new QTabWidget(this);
  CreateShadowTab();
  CreateOptionsTab();
  PageControl->setCurrentIndex(0);
  l->addWidget(PageControl);
  l->addStretch(1);
}

void TFormImageEffectOverLay::CreateShadowTab()
{
  auto *lPage = new QWidget(PageControl);
  auto *l = new QVBoxLayout(lPage);
  // The returned set of controls is kept because EnableGUI switches them one by one.
  Shadow = ShadowRows(Group(QStringLiteral("Dropshadow"), l), ImageOverlay.DropShadowSettings, 100, true, false);
  l->addStretch(1);
  PageControl->addTab(lPage, QStringLiteral("Drop Shadow"));
}

void TFormImageEffectOverLay::CreateOptionsTab()
{
  TImageEffect_ImageOverlay &o = ImageOverlay;
  auto *lPage = new QWidget(PageControl);
  auto *l = new QVBoxLayout(lPage);
  auto *lLocation = new QFormLayout;
  l->addLayout(lLocation);
  CBLocation = Combo(lLocation, QStringLiteral("Location:"), LocationRows(), o.Location);
  QFormLayout *m = Group(QStringLiteral("Margins"), l);
  SELeft = IntSpin(m, QStringLiteral("Left:"), o.Margins.Left, 0, 1000);
  SETop = IntSpin(m, QStringLiteral("Top:"), o.Margins.Top, 0, 1000);
  SERight = IntSpin(m, QStringLiteral("Right:"), o.Margins.Right, 0, 1000);
  SEBottom = IntSpin(m, QStringLiteral("Bottom:"), o.Margins.Bottom, 0, 1000);
  QFormLayout *p = Group(QStringLiteral("Options"), l);
  CBOnTop = Check(p, QStringLiteral("Overlay image on top"), o.BitmapOnTop);
  SEStretchSize = IntSpin(p, QStringLiteral("Stretch size:"), o.StretchSize, 0, 10000);
  ButtonSaveAsDefault = new QPushButton(QStringLiteral("Save As Default..."));
  ButtonSaveAsDefault->setAutoDefault(false);
  AddRow(p, QString(), ButtonSaveAsDefault);
  connect(ButtonSaveAsDefault, &QPushButton::clicked, this, [this] { RunGuarded([this] { SaveAsDefault(); }); });
  l->addStretch(1);
  PageControl->addTab(lPage, QStringLiteral("Options"));
}

void TFormImageEffectOverLay::FillControls()
{
  fOverlays = ListEffectPictures(OverlayPictureFolders());
  CBOverlay->clear();
  for (const TOverlayImage &o : fOverlays)
    CBOverlay->addItem(o.Name);
  const int lIndex = FindEffectPicture(fOverlays, ImageOverlay.FullFileName);
  // A negative index leaves the combo without a current row.
  CBOverlay->setCurrentIndex(lIndex);
  // This override replaces the base fill, so the controls bound to single fields are filled only
  // through this explicit call.
  TImageEffectFrame::FillControls();
  // An effect whose picture is not in the folders shows the first one.
  if (lIndex < 0 && !fOverlays.empty())
    StandInForUnlistedPicture(ImageOverlay, [this] { ChooseOverlay(0); });
}

void TFormImageEffectOverLay::EnableGUI()
{
  // The state is read from the effect, not from a control, so it holds after a fill as well as
  // after a click.
  const bool lShadow = ImageOverlay.DropShadowSettings.Enabled;
  for (QWidget *c : std::initializer_list<QWidget *>{Shadow.Offset, Shadow.Angle, Shadow.Transparency, Shadow.BlurWidth,
                                                     Shadow.Color})
    EnableRow(c, lShadow);
  // Without a current row there is no picture name to put into the question of SaveAsDefault.
  ButtonSaveAsDefault->setEnabled(CBOverlay->currentIndex() >= 0);
}

void TFormImageEffectOverLay::ChooseOverlay(int aIndex)
{
  // An index outside the list, such as -1, changes nothing and signals nothing.
  if (aIndex < 0 || aIndex >= int(fOverlays.size()))
    return;
  ChooseOverlayPicture(ImageOverlay, fOverlays[size_t(aIndex)].FullFileName);
  {
    // Refilled without listing the folders again.
    TFlagGuard lGuard(fSettingGui);
    CBOverlay->setCurrentIndex(aIndex);
    // A picture brings its own options, so the controls have to be filled anew. The qualified call
    // skips the override above, which could lead back into ChooseOverlay.
    TImageEffectFrame::FillControls();
  }
  // Signalled after the guard's block has ended, when effect and controls agree again.
  DoChange();
}

void TFormImageEffectOverLay::SaveAsDefault()
{
  // Any answer but Yes, closing the dialog included, writes nothing.
  if (MessageDlg(
          QStringLiteral("Save current options as default for the \"%1\" overlay?").arg(CBOverlay->currentText()),
          mtConfirmation, MsgDlgButtons({mbYes, mbNo}))
      != mrYes)
    return;
  SaveOverlayDefaults(ImageOverlay);
}
