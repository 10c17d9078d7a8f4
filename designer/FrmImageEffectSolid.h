#pragma once
// The option frame of solid borders, buttons, inverted buttons and 3D bevels
// (a bevel has no colour).

#include "designer/OptionEffectFrame.h"

class QCheckBox;
class QSpinBox;
class TImageEffect_SolidBorder;

class TFormImageEffectSolid : public TImageEffectFrame {
  Q_OBJECT
public:
  TFormImageEffectSolid(QWidget *aOwner, TImageEffect_SolidBorder &aBorder);
  // The 3D bevel's frame shows no colour.
  void HideColor();

  TImageEffect_SolidBorder &BorderSolid;
  QSpinBox *SEWidth = nullptr;
  QSpinBox *SETransparency = nullptr;
  TTWColorSpeedButton *ButtonColor = nullptr;
  QCheckBox *CBLeft = nullptr, *CBRight = nullptr, *CBTop = nullptr, *CBBottom = nullptr;
  QCheckBox *CBOnImage = nullptr;

protected:
  void EnableGUI() override;
};
