#pragma once
// The option frame of an image overlay: the pictures of the overlay folders,
// each bringing its own default options, the frame's place and margins, and
// its drop shadow.

#include "designer/EffectPictureLists.h"
#include "designer/OptionEffectFrame.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TImageEffect_ImageOverlay;

class TFormImageEffectOverLay : public TImageEffectFrame {
  Q_OBJECT
public:
  TFormImageEffectOverLay(QWidget *aOwner, TImageEffect_ImageOverlay &aOverlay);

  // Chooses entry aIndex of the list: the effect's defaults, that picture and
  // its default options.
  void ChooseOverlay(int aIndex);
  // "Save As Default...": asks, then writes the picture's default options.
  void SaveAsDefault();

  TImageEffect_ImageOverlay &ImageOverlay;
  QComboBox *CBOverlay = nullptr;
  QTabWidget *PageControl = nullptr;
  QComboBox *CBLocation = nullptr;
  QSpinBox *SELeft = nullptr, *SETop = nullptr, *SERight = nullptr, *SEBottom = nullptr;
  QCheckBox *CBOnTop = nullptr;
  QSpinBox *SEStretchSize = nullptr;
  QPushButton *ButtonSaveAsDefault = nullptr;
  TShadowControls Shadow;

protected:
  void FillControls() override;
  void EnableGUI() override;

private:
  void CreateShadowTab();
  void CreateOptionsTab();

  TEffectPictureFiles fOverlays;
};
