#pragma once
// The option frame of a colour mixer; the turn of the colours applies only
// when every picture gets the same.

#include "designer/OptionEffectFrame.h"

class QComboBox;
class QSpinBox;
class TImageEffect_ColorMixer;

class TFormImageEffectColorMixer : public TImageEffectFrame {
  Q_OBJECT
public:
  TFormImageEffectColorMixer(QWidget *aOwner, TImageEffect_ColorMixer &aMixer);

  TImageEffect_ColorMixer &BorderColorMixer;
  QComboBox *CBType = nullptr;
  QSpinBox *SERotation = nullptr;
  QSpinBox *SEIntensity = nullptr;

protected:
  void EnableGUI() override;
};
