/*
 * Declares a frame with one spin box and two combo boxes over a single rotation effect, which it
 * refers to but does not own.
 */
#pragma once
// The option frame of a picture turn.

#include "designer/OptionEffectFrame.h"

class QComboBox;
class QSpinBox;
class TImageEffect_Rotate;

class TFormImageEffectRotate : public TImageEffectFrame {
  Q_OBJECT
public:
  TFormImageEffectRotate(QWidget *aOwner, TImageEffect_Rotate &aRotate);

  TImageEffect_Rotate &BorderRotate;
  QSpinBox *SERotation = nullptr;
  QComboBox *CBType = nullptr;
  QComboBox *CBResampler = nullptr;
};
