/*
 * Declares a frame with three spin boxes over one reflection effect, held by reference, so the
 * effect has to outlive its use here.
 */
#pragma once
// The option frame of a ground reflection.

#include "designer/OptionEffectFrame.h"

class QSpinBox;
class TImageEffect_GroundReflection;

class TFormImageEffectMirror : public TImageEffectFrame {
  Q_OBJECT
public:
  TFormImageEffectMirror(QWidget *aOwner, TImageEffect_GroundReflection &aMirror);

  TImageEffect_GroundReflection &BorderMirror;
  QSpinBox *SEMirrorSize = nullptr;
  QSpinBox *SESpacerHeight = nullptr;
  QSpinBox *SETransparency = nullptr;
};
