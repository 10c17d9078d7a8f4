#pragma once
// "Crop To Fit Options": where the part of a picture that a crop to the
// thumbnail's exact size keeps lies, with an example of a landscape and a
// portrait picture whose cut-away parts are darkened.

#include "designer/OptionWindow.h"

class QSpinBox;

class TFormCropToFitOptions : public TOptionWindow {
  Q_OBJECT
public:
  explicit TFormCropToFitOptions(QWidget *aOpener);

  QSpinBox *SEXCenter = nullptr;
  QSpinBox *SEYCenter = nullptr;
  QWidget *PanelExample = nullptr;

protected:
  void FillControls() override;
};

// Nil while the window is closed.
extern TFormCropToFitOptions *FormCropToFitOptions;
