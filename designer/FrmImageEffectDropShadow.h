#pragma once
// The option frame of a drop shadow (whether it is drawn at all is the
// effect's own switch in the editor's list).

#include "designer/OptionEffectFrame.h"

class TImageEffect_DropShadow;

class TFormImageEffectDropShadow : public TImageEffectFrame {
  Q_OBJECT
public:
  TFormImageEffectDropShadow(QWidget *aOwner, TImageEffect_DropShadow &aShadow);

  TImageEffect_DropShadow &BorderDropShadow;
  TShadowControls Shadow;
};
