#pragma once
// "Frames Options": the frames gallery style, a frameset page with an index
// frame of thumbnails beside, above or below the frame of the image pages:
// frame sizes and margins, position and border, auto scrolling and the
// frame page's name and link target.

#include "designer/OptionWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;

class TFormGalleryStyle : public TOptionWindow {
  Q_OBJECT
public:
  explicit TFormGalleryStyle(QWidget *aOpener);

  QTabWidget *PageControl = nullptr;
  QLineEdit *EditMarginWidth = nullptr;
  QLineEdit *EditMarginHeight = nullptr;
  QSpinBox *SEIndexFrameWidth = nullptr;
  QCheckBox *CBIndexFrameWidthAuto = nullptr;
  QSpinBox *SEIndexFrameHeight = nullptr;
  QCheckBox *CBIndexFrameHeightAuto = nullptr;
  QComboBox *CBPosition = nullptr;
  QComboBox *CBBorder = nullptr;
  QCheckBox *CBHideScrollbar = nullptr;
  QCheckBox *CBAutoSync = nullptr;
  QCheckBox *CBAutoScroll = nullptr;
  QLabel *LabelScrollSpeed = nullptr;
  QComboBox *CBScrollSpeed = nullptr;
  QLabel *LabelAtEnd = nullptr;
  QComboBox *CBAtEnd = nullptr;
  QCheckBox *CBStopOnMouseOver = nullptr;
  QLineEdit *EditFrameFileName = nullptr;
  QComboBox *CBLinkTarget = nullptr;

protected:
  void FillControls() override;
  void showEvent(QShowEvent *aEvent) override;

private:
  QWidget *CreateGeneralTab();
  QWidget *CreateDynamicsTab();
  QWidget *CreateHTMLTab();
  void SetEnabling();

  bool fFormShown = false;
};

// Nil while the window is closed.
extern TFormGalleryStyle *FormGalleryStyle;
// The options window of the gallery style: frames or popup, opened beside
// aDesigner; nil for the styles that have none.
TOptionWindow *OpenGalleryStyleOptions(QWidget *aDesigner);
// Closes the frames and popup windows that do not belong to aStyle.
void CloseOtherGalleryStyleWindows(TGalleryStyle aStyle);
