#pragma once
// The option frames of image effects: small borderless widgets that the
// effect-chain editor shows beside its list. A frame edits its effect's
// fields in place; every edit fires the effect's change event, after which
// the editor redraws its example.

#include "designer/OptionControls.h"

#include <QWidget>

class TTWColorSpeedButton;

class TImageEffectFrame : public QWidget {
  Q_OBJECT
public:
  // Copies the effect's fields into the controls and runs the enabling
  // rules; handlers stay quiet meanwhile, also when a step raises.
  void SetGUI();
  bool SettingGui() const { return fSettingGui; }

protected:
  TImageEffectFrame(QWidget *aOwner, const QString &aName);
  virtual void FillControls() {}

  bool fSettingGui = false;
};

// The nine caption and logo places in the order of their lists.
const TComboRows &ImageTextPositionRows();

// A colour button of a frame: clicking drops its colour pop-up.
TTWColorSpeedButton *CreateFrameColorButton(QWidget *aParent, bool aShowClear);

// Sets the effect model's two frame hooks to the frames of this program.
void InstallImageEffectFrames();
