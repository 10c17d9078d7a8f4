#pragma once
// "Advanced Image Options": how the resized images of the image pages are
// resized, sharpened, filtered and saved, whether they are always written,
// and whether their EXIF and IPTC data go along.

#include "designer/OptionWindow.h"

class QCheckBox;
class QTabWidget;
class TImageProcessingControls;

class TFormImageProps : public TOptionWindow {
  Q_OBJECT
public:
  explicit TFormImageProps(QWidget *aOpener);

  QTabWidget *PageControl = nullptr;
  TImageProcessingControls *Processing = nullptr;
  QCheckBox *CBAlwaysSave = nullptr;
  QCheckBox *CBSaveExif = nullptr;
  QCheckBox *CBSaveIPTC = nullptr;

protected:
  void FillControls() override;
};

// Nil while the window is closed.
extern TFormImageProps *FormImageProps;
