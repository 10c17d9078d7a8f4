#pragma once
// The option frame of a logo: any picture file, placed at one of nine
// places, optionally as a watermark.

#include "designer/OptionEffectFrame.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TImageEffect_Logo;

class TFormImageEffectLogo : public TImageEffectFrame {
  Q_OBJECT
public:
  TFormImageEffectLogo(QWidget *aOwner, TImageEffect_Logo &aLogo);

  TImageEffect_Logo &ImageEffectLogo;
  QLineEdit *EditFileName = nullptr;
  QPushButton *ButtonBrowse = nullptr;
  QComboBox *CBPosition = nullptr;
  QSpinBox *SEXOffset = nullptr, *SEYOffset = nullptr;
  QSpinBox *SETransparency = nullptr;
  QSpinBox *SERotation = nullptr;
  QDoubleSpinBox *SEScale = nullptr;
  QCheckBox *CBWatermark = nullptr;
  QCheckBox *CBReversed = nullptr;
  QSpinBox *SEIntensity = nullptr;

protected:
  void EnableGUI() override;

private:
  void Browse();
};
