#include "designer/OptionEffectFrame.h"

#include "core/twshared/TwColorSpeedButton.h"
#include "core/twshared/TwFlagGuard.h"
#include "imaging/ImageTextPosition.h"

TImageEffectFrame::TImageEffectFrame(QWidget *aOwner, const QString &aName) : QWidget(aOwner)
{
  setObjectName(aName);
}

void TImageEffectFrame::SetGUI()
{
  TFlagGuard lGuard(fSettingGui);
  FillControls();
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
  b->OnClick = [b] { b->SetDroppedDown(true); };
  return b;
}
